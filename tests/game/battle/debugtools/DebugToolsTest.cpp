// The battle debug menu: its key opens a fresh menu of the fourteen commands
// and closes it; each command's work runs when its popup answers, and the
// click commands act on the beast parts under the cursor.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/debug_menu_fixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/BattleDebugTools.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/core/Resource.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/CanvasPopper.h"
#include "support/battle/BeastTurnsBuilder.h"
#include "support/battle/IndicatorViewDouble.h"
#include "support/battle/SettingsManagerAssets.h"
#include "support/battle/WorldReset.h"

namespace DebugToolsTests {
namespace {

using DM::BattleDebugTools;
using Engine::GameObject;
using Engine::Ref;

// Builds a small fight by hand, with a manager, a beast of three parts and an avatar, on top of
// the base fixture's menu and input devices. Tests make a command, execute it, answer its popup
// and then look at the fight; click commands get their Update called by ClickAt.
class DebugToolsTest : public DebugMenuTests::DebugMenuTest {
protected:
    void SetUp() override {
        // The asset database is shared by the whole process. It is emptied before the settings are
        // added and again after the test, so prefabs one test registers aren't found by the next.
        Engine::AssetDatabase::Clear();
        DebugMenuTest::SetUp();
        Testing::ResetWorldClock();
        Testing::AddAllSettingsAssets();

        Ref<GameObject> fight = GameObject::New("Fight");
        Ref<DM::BattleEffects> effects = fight->AddComponent<DM::BattleEffects>();
        manager = fight->AddComponent<DM::FightManager>();
        manager->battleEffects = effects;
        Ref<GameObject> hud = GameObject::New("FightView");
        Ref<GameObject> panel = GameObject::New("BeastPanel");
        panel->transform()->SetParent(hud->transform(), false);
        Ref<DM::CanvasPopper> popper = panel->AddComponent<DM::CanvasPopper>();
        popper->canvas = panel->AddComponent<Engine::Canvas>();
        hud->AddComponent<DM::FightViewController>()->beastView = panel->AddComponent<DM::BeastStatsView>();

        beast = std::make_unique<Testing::BeastTurnsBuilder>();
        manager->beast(beast->beast);
        // The three parts hang on one bone and start with a health of 10, the number the tile
        // health test counts from.
        Ref<GameObject> bone = beast->Bone("Spine");
        core = beast->AddTile<DM::BeastCore>(bone, "Heart", 10);
        scale = beast->AddTile<DM::BeastScale>(bone, "Plate", 10);
        far = beast->AddTile<DM::BeastScale>(bone, "Far", 10);
        // The attacks get a parent object of their own below the beast's root, so that the zone
        // toggle can be seen to hide them while the beast itself stays active.
        attacks = Testing::NewChild(beast->root, "Attacks");
        for (const char* name : {"Claw", "Bite"}) {
            Ref<Testing::AttackDouble> attack = Testing::NewChild(attacks, name)->AddComponent<Testing::AttackDouble>();
            beast->beast->attacksByName.Add(Engine::String(name), attack);
        }
        // Comes after the parts and attacks have been added, so the beast is set up with all of
        // them in place.
        beast->Setup();

        Ref<GameObject> avatarObject = GameObject::New("Avatar");
        avatar = avatarObject->AddComponent<DM::Avatar>();
        avatar->indicator = avatarObject->AddComponent<Testing::IndicatorViewDouble>();
        manager->avatar(avatar);
        // The manager already knows both the beast and the avatar when the avatar joins.
        avatar->JoinFight();
        // The rampage counter, as the fight's start makes it.
        manager->flee(std::make_shared<DM::Resource>(3, 3, true));
        Step();
    }

    void TearDown() override {
        // The builder is released while the base fixture's world still stands, before that is
        // taken down.
        beast.reset();
        Testing::ResetWorldClock();
        DebugMenuTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // A command of the battle menu on the fixture's menu.
    template <class Command>
    std::shared_ptr<Command> Make() {
        // Each call gives a new command with no state from earlier ones. It opens its popups
        // through the fixture's controller, which is why Answer and Choose can resolve them.
        return std::make_shared<Command>(controller);
    }

    // Answers the open popups.
    void Answer(int32_t number) { value->ResolvePromise(Engine::String(std::to_string(number))); }
    // The index counts from zero in the order Offered lists the labels, so 2 picks the third
    // button.
    void Choose(int32_t index) { choice->ResolvePromise(index); }
    std::vector<std::string> Offered() const {
        std::vector<std::string> labels;
        Engine::Transform* parent = choice->buttonParent.get();
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* child = parent->GetChild(i)->gameObject();
            // The button the others are copied from sits under the same parent. Its label isn't a
            // choice and would add an entry to the list.
            if (child == choice->buttonPrefab->gameObject()) continue;
            labels.push_back(child->GetComponentInChildren<Engine::Text>()->text().str());
        }
        return labels;
    }

    // A frame whose click lands at `at` (the gamepad cursor), then the command's Update.
    void ClickAt(const std::shared_ptr<DM::DebugTool>& tool, Engine::Vector2 at) {
        // The cursor's move must reach the command before the click does, and the physics world
        // has to be synchronised as well, because a test may have moved a part without a physics
        // step since.
        cursorObject->transform()->position(Engine::Vector3(at.x, at.y, 0.0f));
        Engine::Physics2D::SyncTransforms();
        Harness::Press(mouse->leftButton());
        Step();
        // Called by hand, because a command from Make isn't part of an open menu that would update
        // it. It must happen while the button is still down from this frame; the release
        // afterwards lets the next ClickAt count as a new press.
        tool->Update();
        Harness::Release(mouse->leftButton());
        Step();
    }
    static Engine::Vector2 At(const Ref<DM::BeastPart>& part) {
        const Engine::Vector3 p = part->transform()->position();
        return {p.x, p.y};
    }

    // A prefab asset at `address` made by `make`.
    static void AddPrefab(const Engine::String& address, void (*make)(const Ref<GameObject>&)) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        // The factory runs later, when the asset is loaded, so it keeps its own copy of the
        // function pointer. As make is a plain pointer, only functions and lambdas without
        // captures can be passed.
        entry.factory = [make] {
            std::shared_ptr<GameObject> asset = GameObject::NewAsset("Prefab");
            make(Ref<GameObject>(asset));
            return std::shared_ptr<Engine::Object>(asset);
        };
        Engine::AssetDatabase::AddAsset(entry);
    }

    Ref<DM::FightManager> manager;
    std::unique_ptr<Testing::BeastTurnsBuilder> beast;
    Ref<DM::BeastCore> core;
    Ref<DM::BeastScale> scale;
    Ref<DM::BeastScale> far;
    Ref<GameObject> attacks;
    Ref<DM::Avatar> avatar;
};

TEST_F(DebugToolsTest, TheKeyOpensAFreshMenuOfTheFourteenCommandsAndClosesIt) {
    Ref<GameObject> owner = GameObject::New("DebugTools");
    // The object stays inactive until the prefab and the key are assigned, so that the component
    // first becomes enabled with both in place.
    owner->SetActive(false);
    Ref<BattleDebugTools> tools = owner->AddComponent<BattleDebugTools>();
    tools->viewControllerPrefab = controller;
    tools->debugKey = Key("Debug", "<Keyboard>/tab");
    owner->SetActive(true);

    Tap(keyboard->tabKey());
    Ref<DM::DebugToolViewController> first = tools->viewController;
    ASSERT_TRUE(first);
    // The menu must be a copy: opening the prefab itself would let closing it destroy what the
    // next opening needs.
    EXPECT_NE(first, controller);
    std::vector<std::string> names;
    std::vector<bool> toggles;
    // Names and toggle flags are gathered in the same order, so position n in one list belongs to
    // position n in the other. The three toggles are Move Avatar, Kill Beast Tile and Set Beast
    // Tile Health, the commands that act on clicks.
    for (const auto& view : first->toolViews) {
        names.push_back(view->tool()->name().str());
        toggles.push_back(view->tool()->isToggle());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Move Avatar", "Set Avatar Health", "Set Avatar Charge",
                                               "Set Avatar Block", "Set Avatar Actions", "Set Avatar Ammo",
                                               "Set Avatar Essence", "Add Avatar Status Effect", "Kill Beast Tile",
                                               "Set Beast Condition", "Set Beast Tile Health", "Set Beast Rampage",
                                               "Set Frame Rate", "Toggle Attack Zones"}));
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, false, false, false, false, false, false, true, false, true,
                                          false, false, false}));

    Tap(keyboard->tabKey());
    // Closing does two things: the tools drop their reference, and the menu object is destroyed,
    // which the reference kept here shows by testing false.
    EXPECT_FALSE(tools->viewController);
    EXPECT_FALSE(first);
    Tap(keyboard->tabKey());
    EXPECT_TRUE(tools->viewController);

    // Disabled, the key does nothing.
    owner->SetActive(false);
    // The menu is open at this point, so a key that still worked would close it and clear
    // viewController. That it is still set shows that the press was ignored.
    Tap(keyboard->tabKey());
    EXPECT_TRUE(tools->viewController);
}

TEST_F(DebugToolsTest, ResourceSettersActOnlyOnAnAnswer) {
    // Holds functions rather than finished objects, so each row's command and resource are fetched
    // when its turn in the loop comes.
    struct Row {
        const char* name;
        std::function<std::shared_ptr<DM::DebugTool>()> make;
        std::function<std::shared_ptr<DM::Resource>()> resource;
        int32_t answer;
        int32_t expected;  // after the resource's own limits
    };
    const Row rows[] = {
        {"health", [this]() -> std::shared_ptr<DM::DebugTool> { return Make<BattleDebugTools::SetAvatarHealth>(); },
         [this] { return avatar->entity()->health(); }, 3, 3},
        {"charge", [this]() -> std::shared_ptr<DM::DebugTool> { return Make<BattleDebugTools::SetAvatarCharge>(); },
         [this] { return avatar->charge(); }, 1, 1},
        {"block", [this]() -> std::shared_ptr<DM::DebugTool> { return Make<BattleDebugTools::SetAvatarBlock>(); },
         [this] { return avatar->entity()->block(); }, 4, 4},
        {"actions", [this]() -> std::shared_ptr<DM::DebugTool> { return Make<BattleDebugTools::SetAvatarActions>(); },
         [this] { return avatar->actions(); }, 7, 7},
        {"ammo", [this]() -> std::shared_ptr<DM::DebugTool> { return Make<BattleDebugTools::SetAvatarAmmo>(); },
         [this] { return avatar->ammo(); }, 0, 0},
        {"rampage", [this]() -> std::shared_ptr<DM::DebugTool> { return Make<BattleDebugTools::SetBeastRampage>(); },
         [this] { return manager->flee(); }, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<DM::Resource> resource = row.resource();
        ASSERT_TRUE(resource);
        const int32_t before = resource->amount();
        std::shared_ptr<DM::DebugTool> tool = row.make();
        tool->Execute();
        // Several frames pass with the popup open, so a command that set the resource on its own a
        // little later would be caught too.
        Step(3);
        EXPECT_EQ(resource->amount(), before) << "nothing before the answer";
        // The amount is read straight after the answer with no frame in between: the setter has to
        // act within the call that resolves the popup.
        Answer(row.answer);
        EXPECT_EQ(resource->amount(), row.expected);

        // A popup closed unanswered leaves the resource.
        tool->Execute();
        value->Hide();
        Step(2);
        EXPECT_EQ(resource->amount(), row.expected);
    }
}

TEST_F(DebugToolsTest, FrameRateIsSetFromTheAnswer) {
    // The frame rate belongs to the whole process, so it is put back at the end. The check in
    // between isn't fatal, so the last line runs even if it fails.
    const int before = Engine::Application::targetFrameRate();
    auto tool = Make<BattleDebugTools::SetFrameRate>();
    tool->Execute();
    Answer(24);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 24);
    Engine::Application::targetFrameRate(before);
}

TEST_F(DebugToolsTest, MoveAvatarPutsTheAvatarAtAClickOnly) {
    auto tool = Make<BattleDebugTools::MoveAvatar>();
    tool->Execute();
    // Moves the cursor without pressing, so the first Update shows that hovering alone leaves the
    // avatar at the origin.
    cursorObject->transform()->position(Engine::Vector3(300.0f, -40.0f, 5.0f));
    Step();
    tool->Update();
    EXPECT_EQ(avatar->transform()->position(), Engine::Vector3(0.0f, 0.0f, 0.0f)) << "no click";
    ClickAt(tool, {300.0f, -40.0f});
    EXPECT_EQ(avatar->transform()->position(), Engine::Vector3(300.0f, -40.0f, 0.0f));
}

TEST_F(DebugToolsTest, KillBeastTileKillsEveryPartUnderTheCursorInvulnerableOrNot) {
    // The scale lies over the core; the far scale stays out of reach.
    scale->transform()->position(core->transform()->position());
    // The flag guards the core alone, so one click covers both cases: an invulnerable part and an
    // ordinary one lying at the same spot.
    core->entity()->isInvulnerable = true;
    int attacked = 0;
    // Both parts report into one counter. The expected 2 is one event from each, so the kill has
    // to run through the attack path and not merely empty the health.
    for (const auto& part : {Ref<DM::BeastPart>(core), Ref<DM::BeastPart>(scale)})
        part->entity()->onAttacked->Add(DM::Entity::AttackEvent::SyncHandler::Bind(&attacked, [&attacked](std::shared_ptr<DM::AttackRecord>) { ++attacked; }));

    auto tool = Make<BattleDebugTools::KillBeastTile>();
    ClickAt(tool, At(core));
    Step(5);
    EXPECT_FALSE(core->entity()->isAlive());
    EXPECT_FALSE(scale->entity()->isAlive());
    EXPECT_TRUE(far->entity()->isAlive());
    EXPECT_EQ(attacked, 2) << "each dies with the attacked event";

    // Nothing under the cursor: nothing happens.
    ClickAt(tool, {-5000.0f, 0.0f});
    EXPECT_TRUE(far->entity()->isAlive());
}

TEST_F(DebugToolsTest, SetBeastTileHealthWaitsForANumberThenSetsPartsUnderClicks) {
    auto tool = Make<BattleDebugTools::SetBeastTileHealth>();
    // An empty optional means that no number has been given yet, which is different from a health
    // of 0. Clicks before the answer leave the part at its 10.
    EXPECT_FALSE(tool->healthToSet);
    ClickAt(tool, At(far));
    EXPECT_EQ(far->entity()->health()->amount(), 10) << "no number yet";

    tool->Execute();
    ClickAt(tool, At(far));
    EXPECT_EQ(far->entity()->health()->amount(), 10) << "still asking";
    Answer(4);
    EXPECT_EQ(tool->healthToSet, std::optional<int32_t>(4));
    ClickAt(tool, At(far));
    // The click changes only what lies under the cursor: the far scale goes from 10 to 4 while the
    // core keeps its 10.
    EXPECT_EQ(far->entity()->health()->amount(), 4);
    EXPECT_EQ(core->entity()->health()->amount(), 10);
}

TEST_F(DebugToolsTest, SetBeastConditionOffersTheFiveConditionsInTypeOrder) {
    auto tool = Make<BattleDebugTools::SetBeastCondition>();
    tool->Execute();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Anger", "Scar", "Slow", "Stun", "Weak"}));
    // Index 2 is "Slow" in the list just checked. The frame after it gives the second popup, which
    // asks for the amount, time to open before Answer is called.
    Choose(2);
    Step();
    const int32_t before = beast->beast->GetConditionBuildup(DM::BeastConditionType::Slow)->amount();
    Answer(1);
    Step(5);
    // The answer is added to the buildup and doesn't replace it, hence the comparison with the
    // amount read before.
    EXPECT_EQ(beast->beast->GetConditionBuildup(DM::BeastConditionType::Slow)->amount(), before + 1);
}

TEST_F(DebugToolsTest, ToggleAttackZonesHidesFirstThenShowsAgain) {
    auto tool = Make<BattleDebugTools::ToggleAttackZoneVisibility>();
    // The command starts out believing that the zones are shown, as they are in a new fight, so
    // its first run hides them. Starting from false would make the first press do nothing visible.
    EXPECT_TRUE(tool->isVisible);
    tool->Execute();
    EXPECT_FALSE(attacks->activeSelf());
    EXPECT_TRUE(beast->root->activeSelf());
    tool->Execute();
    EXPECT_TRUE(attacks->activeSelf());
}

TEST_F(DebugToolsTest, EssenceEntryZeroRemovesTheEssenceAndOthersInstantiateTheirPrefab) {
    // The address must come out the same as the one the command forms for the chosen entry: the
    // prefix, the entry's name and the suffix. Only "Fire" is registered, so it is the only
    // essence this test can load.
    AddPrefab(Engine::String(BattleDebugTools::EssenceAddressPrefix) + "Fire" + BattleDebugTools::AddressSuffix,
              [](const Ref<GameObject>& go) { go->AddComponent<DM::Essence>(); });
    const std::vector<Engine::String>& entries = BattleDebugTools::EssenceChoices();
    ASSERT_EQ(entries.size(), 7u);

    auto tool = Make<BattleDebugTools::SetAvatarEssence>();
    tool->Execute();
    EXPECT_EQ(Offered().size(), 7u);
    Choose(3);
    EXPECT_EQ(entries[3], Engine::String("Fire"));
    // The prefab is loaded and copied after the choice, which may take some frames, so the essence
    // isn't looked for at once.
    Step(5);
    Ref<DM::Essence> essence = avatar->essence();
    ASSERT_TRUE(essence);
    EXPECT_EQ(essence->avatar, avatar);

    tool->Execute();
    Choose(0);
    Step(2);
    EXPECT_FALSE(avatar->essence());
    // The reference taken earlier tests false as well, so the essence object is destroyed and not
    // just detached from the avatar.
    EXPECT_FALSE(essence);
}

TEST_F(DebugToolsTest, AStatusEffectIsChosenThenGivenItsAmount) {
    // Entry 1 of the choices is "Dazed", and this registers the prefab under the address formed
    // from that name.
    AddPrefab(Engine::String(BattleDebugTools::StatusEffectAddressPrefix) + "Dazed" + BattleDebugTools::AddressSuffix,
              [](const Ref<GameObject>& go) { go->AddComponent<DM::DazedStatus>(); });
    const std::vector<Engine::String>& entries = BattleDebugTools::StatusEffectChoices();
    ASSERT_EQ(entries.size(), 16u);
    ASSERT_EQ(entries[1], Engine::String("Dazed"));

    auto tool = Make<BattleDebugTools::AddAvatarStatusEffect>();
    tool->Execute();
    Choose(1);
    Step(3);
    // The command asks twice, first for the effect and then for its amount. After the first answer
    // the avatar must still be without the effect, even with frames to spare.
    EXPECT_FALSE(avatar->GetStatusEffectOfType<DM::DazedStatus>()) << "the amount comes first";
    Answer(2);
    Step(5);
    Ref<DM::DazedStatus> dazed = avatar->GetStatusEffectOfType<DM::DazedStatus>();
    ASSERT_TRUE(dazed);
    EXPECT_EQ(dazed->value()->amount(), 2);
    // The effect has to be a child of the avatar. Together with the count of one below, this shows
    // that no stray copy is left elsewhere in the scene.
    EXPECT_EQ(dazed->transform()->parent(), avatar->transform());
    // Only the avatar's own copy is left.
    EXPECT_EQ(Engine::Object::FindObjectsOfType<DM::DazedStatus>().size(), 1u);
}

} // namespace
} // namespace DebugToolsTests
