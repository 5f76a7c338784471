/*
 * Offers debug tools for the home base: starting a made-up expedition, toggling the dialogue
 * tester and setting a room's level. The expedition tool is a chain in which each popup's answer
 * starts the next step: biome, then beast, then the details menu. The level tool chains two popups
 * in the same way, room and then level. Choices arrive as indexes, so a list of labels must keep
 * the order of the data it stands for.
 */
#include "game/homebase/HomeBaseDebugTools.h"

#include <algorithm>
#include <array>

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/SoundController.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/HomeBaseRoom.h"
#include "game/homebase/ExpeditionDetailsMenuController.h"
#include "game/homebase/HomeBaseMenuController.h"
#include "game/homebase/HomeBaseRoomsController.h"
#include "game/state/GlobalGameData.h"

namespace DM {

ENGINE_DEFINE_TYPE(HomeBaseDebugTools, "DM") {
    type.Field("dialogueTester", &HomeBaseDebugTools::dialogueTester);
}

namespace {

// The rooms in the order the room choice lists them, with their music parameters.
struct RoomEntry {
    HomeBaseRoom room;
    const char* label;
    MusicParameter parameter;
};
// The chosen index is used directly on this array, so 2 picks the workshop. The labels are built
// from the same array, which keeps the two in step when a room is added.
constexpr std::array<RoomEntry, 4> Rooms = {{
    {HomeBaseRoom::Hearth, "Hearth", MusicParameter::Hearth},
    {HomeBaseRoom::Kitchen, "Kitchen", MusicParameter::Kitchen},
    {HomeBaseRoom::Workshop, "Workshop", MusicParameter::Workshop},
    {HomeBaseRoom::Cellar, "Cellar", MusicParameter::Cellar},
}};

// Sorted by asset name, ordinal.
template <class T>
void SortByName(std::vector<Engine::Ref<T>>& assets) {
    // Gives the popup the same order however the assets were loaded; assets with equal names keep
    // their load order.
    std::stable_sort(assets.begin(), assets.end(),
                     [](const Engine::Ref<T>& a, const Engine::Ref<T>& b) { return a->name().str() < b->name().str(); });
}

template <class T>
std::vector<Engine::String> Names(const std::vector<Engine::Ref<T>>& assets) {
    std::vector<Engine::String> names;
    for (const Engine::Ref<T>& asset : assets) names.push_back(asset->name());
    return names;
}

} // namespace

std::vector<std::shared_ptr<DebugTool>> HomeBaseDebugTools::MakeTools(const Engine::Ref<DebugToolViewController>& menu) {
    return {std::make_shared<PlayExpedition>(menu), std::make_shared<ToggleDialogueOverlayTester>(menu, dialogueTester),
            std::make_shared<SetMusicLevel>(menu)};
}

// ---------------------------------------------------------------- PlayExpedition

void HomeBaseDebugTools::PlayExpedition::Execute() {
    // Each run makes a new expedition, so it does not change the one an earlier run put into the
    // game state.
    expedition = std::make_shared<ExpeditionData>();
    expedition->locationName = "";
    expedition->description("");
    Engine::FireAndForget(ChooseBiome());
}

Engine::Task<> HomeBaseDebugTools::PlayExpedition::ChooseBiome() {
    // Holds the tool through the load, since the code after co_await still uses its members.
    auto keepAlive = SharedFrom(this);
    auto handle = Engine::Addressables::LoadAssetsAsync<BiomeData>(BiomeLabel);
    std::vector<Engine::Ref<BiomeData>> biomes = co_await handle;
    SortByName(biomes);
    // The answer holds the tool only weakly: if the tool is gone by then, the choice is dropped.
    // The sorted assets are captured by value because this coroutine does not wait for the answer.
    std::weak_ptr<PlayExpedition> self = keepAlive;
    controller->ShowChoicePopup(Names(biomes))->Done([self, biomes](const int32_t& index) {
        auto tool = self.lock();
        if (!tool) return;
        tool->expedition->biome(biomes.at(static_cast<size_t>(index)));
        Engine::FireAndForget(tool->ChooseBeastSpecies());
    });
}

Engine::Task<> HomeBaseDebugTools::PlayExpedition::ChooseBeastSpecies() {
    auto keepAlive = SharedFrom(this);
    auto handle = Engine::Addressables::LoadAssetsAsync<BeastIdentity>(BeastLabel);
    std::vector<Engine::Ref<BeastIdentity>> species = co_await handle;
    SortByName(species);
    std::weak_ptr<PlayExpedition> self = keepAlive;
    controller->ShowChoicePopup(Names(species))->Done([self, species](const int32_t& index) {
        auto tool = self.lock();
        if (!tool) return;
        Engine::Ref<GlobalGameData> game = GlobalGameData::I();
        tool->expedition->beast(
            std::make_shared<BeastData>(species.at(static_cast<size_t>(index)), game->avatarData()->renownLevel));
        // The selection is in place before the menu opens, and it stays even when no menu
        // controller is found.
        game->selectedExpedition(tool->expedition);
        Engine::Ref<HomeBaseMenuController> menus = Engine::Object::FindObjectOfType<HomeBaseMenuController>();
        if (menus) menus->NavigateToMenu<ExpeditionDetailsMenuController>();
    });
}

// ---------------------------------------------------------------- ToggleDialogueOverlayTester

void HomeBaseDebugTools::ToggleDialogueOverlayTester::Execute() {
    if (!tester) return;
    Engine::Ref<Engine::GameObject> object = tester->gameObject();
    // Flips the object's own flag, so a second run undoes the first.
    object->SetActive(!object->activeSelf());
}

// ---------------------------------------------------------------- SetMusicLevel

void HomeBaseDebugTools::SetMusicLevel::Execute() {
    std::vector<Engine::String> labels;
    for (const RoomEntry& entry : Rooms) labels.push_back(entry.label);
    // A copy of the handle lets the first answer open the second popup without reaching back to
    // the tool.
    Engine::Ref<DebugToolViewController> menu = controller;
    menu->ShowChoicePopup(labels)->Done([menu](const int32_t& index) {
        const RoomEntry entry = Rooms.at(static_cast<size_t>(index));
        menu->ShowValuePopup()->Done([entry](const int32_t& level) {
            // This changes the room level stored in the avatar data, not just the music, and it
            // does so whether or not the room is the current one.
            GlobalGameData::I()->avatarData()->roomLevels[entry.room] = level;
            Engine::Ref<HomeBaseRoomsController> rooms = Engine::Object::FindObjectOfType<HomeBaseRoomsController>();
            // Another room's music follows at the next room change.
            if (rooms && rooms->currentRoom() == entry.room)
                SoundController::I().SetMusicParameter(MusicTrack::HomeBase, entry.parameter, static_cast<float>(level));
        });
    });
}

} // namespace DM
