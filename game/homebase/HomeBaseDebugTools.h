#pragma once
// HomeBaseDebugTools: the home base's debug menu (on its debug key): make up
// an expedition from a chosen biome and beast species and open its details;
// show or hide the dialogue overlay tester; set a room's level and hear it.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/String.h"
#include "game/core/DebugTool.h"
#include "game/core/DebugToolsOwner.h"

namespace DM {

class ExpeditionData;

class HomeBaseDebugTools : public DebugToolsOwner {
    ENGINE_TYPE(HomeBaseDebugTools, DebugToolsOwner)
public:
    // The labels of the biome and beast species assets.
    static constexpr const char* BiomeLabel = "biome";
    static constexpr const char* BeastLabel = "beast";

    HomeBaseDebugTools() = default;

    // The dialogue overlay tester placed in the scene.
    Engine::Ref<Engine::Component> dialogueTester;

    class PlayExpedition : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Play Expedition"; }
        bool isToggle() const override { return false; }
        void Execute() override;
        Engine::Task<> ChooseBiome();
        Engine::Task<> ChooseBeastSpecies();

        // The expedition being made up.
        std::shared_ptr<ExpeditionData> expedition;
    };

    class ToggleDialogueOverlayTester : public DebugTool {
    public:
        ToggleDialogueOverlayTester(Engine::Ref<DebugToolViewController> controller, Engine::Ref<Engine::Component> tester)
            : DebugTool(std::move(controller)), tester(std::move(tester)) {}
        Engine::String name() const override { return "Toggle Dialogue Tester"; }
        bool isToggle() const override { return false; }
        void Execute() override;

        Engine::Ref<Engine::Component> tester;
    };

    class SetMusicLevel : public DebugTool {
    public:
        using DebugTool::DebugTool;
        Engine::String name() const override { return "Set Music Level"; }
        bool isToggle() const override { return false; }
        void Execute() override;
    };

protected:
    std::vector<std::shared_ptr<DebugTool>> MakeTools(const Engine::Ref<DebugToolViewController>& menu) override;
};

} // namespace DM
