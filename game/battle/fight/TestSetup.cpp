/*
 * Draws a configuration grid and a row of opening buttons, then turns the choice into a running
 * fight. A button press goes from OnGUI through Execute to Run, which resets the global game data,
 * builds the beast, tracking and expedition records from the chosen configuration and hands them
 * to BattleSetup as SceneData. The grid and Run share selectedIndex, which counts in the order of
 * SortedConfigs.
 */
#include "game/battle/fight/TestSetup.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/text/Number.h"
#include "engine/ui/GUI.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BeastModifier.h"
#include "game/data/ExpeditionData.h"
#include "game/state/BeastStats.h"
#include "game/state/GlobalGameData.h"
#include "game/state/TrackingData.h"

namespace DM::Battle {

using Engine::GUILayout;
using Engine::Rect;
using Engine::Ref;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(TestSetup, "DM.Battle") {
    type.Field("battleSetup", &TestSetup::battleSetup);
    type.Field("configs", &TestSetup::configs);
    type.Receiver("OnGUI", &TestSetup::OnGUI);
}

namespace {
constexpr IntroMode kModes[] = {IntroMode::None, IntroMode::Standard, IntroMode::Advantage};

// Compares bytes, not letters of a language: "Zeta" comes before "alpha".
bool ByName(const Ref<BattleConfig>& a, const Ref<BattleConfig>& b) {
    return std::string_view(a->name().c_str()) < std::string_view(b->name().c_str());
}
} // namespace

String TestSetup::Label(IntroMode mode) {
    switch (mode) {
        case IntroMode::None: return "None";
        case IntroMode::Standard: return "Standard";
        case IntroMode::Advantage: return "Advantage";
    }
    // Reached only by a value outside the three named openings, which is shown as its number.
    return Engine::ToString(static_cast<int32_t>(mode));
}

std::vector<Ref<BattleConfig>> TestSetup::SortedConfigs() const {
    std::vector<Ref<BattleConfig>> sorted;
    for (const Ref<BattleConfig>& config : configs) {
        if (!config) throw Engine::NullReferenceException("A test battle configuration is missing.");
        sorted.push_back(config);
    }
    // Stable, so configurations of equal name keep their order in configs, and the grid and Run
    // agree on what an index means.
    std::stable_sort(sorted.begin(), sorted.end(), ByName);
    return sorted;
}

void TestSetup::OnGUI() {
    if (!isShowing) return;
    // Centres the panel of width 600: on a screen 1920 wide, x is 960 - 300 = 660.
    const float x = static_cast<float>(Engine::Screen::width() / 2 - 300);
    const float height = static_cast<float>(Engine::Screen::height());

    // On a screen 1080 high the grid area spans 230 to 830, and the button area below it 880 to
    // 1030.
    GUILayout::BeginArea(Rect(x, height - 850.0f, 600.0f, 600.0f));
    GUILayout::BeginVertical();
    GUILayout::FlexibleSpace();
    if (!configNames) {
        configNames = std::make_shared<std::vector<String>>();
        for (const Ref<BattleConfig>& config : SortedConfigs()) configNames->push_back(config->name());
    }
    selectedIndex = GUILayout::SelectionGrid(selectedIndex, *configNames, 3);
    GUILayout::EndVertical();
    GUILayout::EndArea();

    GUILayout::BeginArea(Rect(x, height - 200.0f, 600.0f, 150.0f));
    GUILayout::BeginHorizontal();
    for (IntroMode mode : kModes) {
        if (GUILayout::Button(Label(mode), GUILayout::ExpandHeight(true))) {
            // Hidden before the fight starts, so later draws return at the top and offer no second
            // start.
            isShowing = false;
            Execute(mode);
        }
    }
    GUILayout::EndHorizontal();
    GUILayout::EndArea();
}

void TestSetup::Execute(IntroMode mode) { Engine::FireAndForget(Run(mode)); }

Task<> TestSetup::Run(IntroMode mode) {
    std::vector<Ref<BattleConfig>> sorted = SortedConfigs();
    // Both checks come before NewGame, so a bad index or an absent set-up leaves the game data
    // untouched. With no configurations, index 0 already fails here.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(sorted.size()))
        throw Engine::InvalidOperationException("No test battle configuration at the selected index.");
    if (!battleSetup) throw Engine::NullReferenceException("The test set-up has no battle set-up.");
    Ref<BattleConfig> config = sorted[static_cast<std::size_t>(selectedIndex)];

    Ref<GlobalGameData> global = GlobalGameData::I();
    global->NewGame();
    // Follows NewGame so that the weapon goes into the avatar data of the new game.
    global->avatarData()->equipmentData->selectedWeapon(config->weaponType);

    // The beast's stats carry two modifiers, one strength and one weakness, each with its
    // condition from the configuration.
    auto stats = std::make_shared<BeastStats>(config->beast, config->level);
    auto strength = std::make_shared<BeastModifier>();
    strength->type = BeastModifier::Type::Strength;
    strength->condition = config->strengthCondition;
    stats->strengthModifier(strength);
    auto weakness = std::make_shared<BeastModifier>();
    weakness->type = BeastModifier::Type::Weakness;
    weakness->condition = config->weaknessCondition;
    stats->weaknessModifier(weakness);

    auto tracking = std::make_shared<TrackingData>();
    tracking->beast = config->beast;
    tracking->stats.clear();
    tracking->beastStats = stats;

    auto expedition = std::make_shared<ExpeditionData>();
    expedition->renownReward = kRenownReward;
    expedition->biome(config->biome);
    expedition->quest = config->quest;

    auto sceneData = std::make_shared<SceneData>(tracking, expedition);
    // The opening is passed on as the enum's number.
    const int32_t opening = static_cast<int32_t>(mode);
    Ref<BattleSetup> setup = battleSetup;
    Task<> executing = setup->Execute(config, opening, sceneData);
    co_await executing;
    // The panel object stays until the set-up's task has finished, as this coroutine is a member
    // and uses it after the wait.
    Engine::Object::Destroy(Ref<Engine::Object>(this));
}

// Removes the whole panel object, with the data left unread.
void TestSetup::OnReceivedData(std::shared_ptr<SceneData> /*data*/) { Engine::Object::Destroy(Ref<Engine::Object>(this)); }

} // namespace DM::Battle
