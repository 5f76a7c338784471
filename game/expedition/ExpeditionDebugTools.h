#pragma once
// ExpeditionDebugTools: the region map's debug menu (on its debug key): set
// the materials, reveal the map, swap a chosen companion for any companion,
// make a used companion usable again. Needs the generated region and the
// companion bar.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/String.h"
#include "game/core/DebugTool.h"
#include "game/core/DebugToolsOwner.h"

namespace DM {

class CompanionData;

class ExpeditionDebugTools : public DebugToolsOwner {
    ENGINE_TYPE(ExpeditionDebugTools, DebugToolsOwner)
public:
    // The label of every companion data asset.
    static constexpr const char* CompanionLabel = "companion";

    ExpeditionDebugTools() = default;

    // The open menu, or none.
    const Engine::Ref<DebugToolViewController>& panel() const noexcept { return viewController; }

    class SetMaterials : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Materials"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class RevealMap : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Reveal Map"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SwitchCompanion : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Switch Companion"; }
        bool isToggle() const override { return false; }
        void Execute() override;
        // Lists every companion data asset for the slot's replacement.
        Engine::Task<> OnCompanionChosen(int32_t slot);
        // Makes the companion of `data` as region entry does and puts it in the slot.
        Engine::Task<> ReplaceCompanion(int32_t slot, Engine::Ref<CompanionData> data);
    };

    class ReactivateCompanion : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Reactivate Companion"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

protected:
    std::vector<std::shared_ptr<DebugTool>> MakeTools(const Engine::Ref<DebugToolViewController>& menu) override;
};

} // namespace DM
