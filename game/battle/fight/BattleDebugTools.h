#pragma once
// BattleDebugTools: the battle scene's debug menu (on its debug key), with
// fourteen commands that change the fight directly: move the avatar, set its
// resources, give it an essence or a status effect, kill or heal beast tiles
// under the cursor, build up beast conditions, set the rampage counter and
// the frame rate, and hide or show the beast's attack zones. Resources are set
// through Resource::SetAmount (its events fire, its limits hold) without
// awaiting. A command's work after a popup runs only when the popup answers.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/DebugTool.h"
#include "game/core/DebugToolsOwner.h"
#include "game/data/BeastConditionType.h"

namespace DM {

class BattleDebugTools : public DebugToolsOwner {
    ENGINE_TYPE(BattleDebugTools, DebugToolsOwner)
public:
    // Asset addresses of the essences and status effects the menu offers:
    // prefix, the entry's label, suffix.
    static constexpr const char* EssenceAddressPrefix = "Battle/Essences/";
    static constexpr const char* StatusEffectAddressPrefix = "Battle/StatusEffects/";
    static constexpr const char* AddressSuffix = "";

    // Entry 0 removes the essence; the others name essence prefabs.
    static const std::vector<Engine::String>& EssenceChoices();
    static const std::vector<Engine::String>& StatusEffectChoices();
    // The five beast conditions in type order, with their labels.
    static const std::vector<BeastConditionType>& ConditionChoices();
    static std::vector<Engine::String> ConditionLabels();

    BattleDebugTools() = default;

    // Toggle: a click away from the menu puts the avatar at the cursor.
    class MoveAvatar : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Move Avatar"; }
        bool isToggle() const override { return true; }
        void Update() override;
    };

    class SetAvatarHealth : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Avatar Health"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SetAvatarCharge : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Avatar Charge"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SetAvatarBlock : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Avatar Block"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SetAvatarActions : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Avatar Actions"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SetAvatarAmmo : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Avatar Ammo"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SetAvatarEssence : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Avatar Essence"; }
        bool isToggle() const override { return false; }
        void Execute() override;
        // Entry 0 removes the essence; any other makes that essence and sets it.
        Engine::Task<> OnEssenceChosen(int32_t index);
    };

    class AddAvatarStatusEffect : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Add Avatar Status Effect"; }
        bool isToggle() const override { return false; }
        void Execute() override;
        // Makes the chosen status effect and adds it with the amount.
        Engine::Task<> AddChosen(int32_t index, int32_t amount);
    };

    // Toggle: a click kills every beast part under the cursor, invulnerable or not.
    class KillBeastTile : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Kill Beast Tile"; }
        bool isToggle() const override { return true; }
        void Update() override;
    };

    class SetBeastCondition : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Beast Condition"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    // Toggle: asks a number; then a click sets the health of every beast part
    // under the cursor to it. Clicks do nothing before a number is given.
    class SetBeastTileHealth : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Beast Tile Health"; }
        bool isToggle() const override { return true; }
        void Execute() override;
        void Update() override;

        std::optional<int32_t> healthToSet;
    };

    class SetBeastRampage : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Beast Rampage"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    class SetFrameRate : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Frame Rate"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

    // Shows or hides the common parent of the beast's attacks; the first use hides.
    class ToggleAttackZoneVisibility : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Toggle Attack Zones"; }
        bool isToggle() const override { return false; }
        void Execute() override;

        bool isVisible = true;
    };

protected:
    std::vector<std::shared_ptr<DebugTool>> MakeTools(const Engine::Ref<DebugToolViewController>& menu) override;
};

} // namespace DM
