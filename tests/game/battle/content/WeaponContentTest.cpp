// The five weapons as shipped: each test configuration opens the battle
// scene, equips its weapon through the scene's own controller, and the test
// checks that the controller's buttons, abilities and resource labels arrive
// as authored, fires one ability at the beast by hotkey and use press, and
// ends turns until the fight hands over its results.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/ShuffleSpellbookEffect.h"
#include "game/battle/ability/SpellbookAbility.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/BowViewController.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/ConsumableSlotView.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/DaggerAbilityView.h"
#include "game/battle/avatar/DaggerItem.h"
#include "game/battle/avatar/DaggerViewController.h"
#include "game/battle/avatar/HammerAbilityView.h"
#include "game/battle/avatar/HammerViewController.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/SpellbookViewController.h"
#include "game/battle/avatar/SwordViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/TestSetup.h"
#include "game/core/ResourceLabelView.h"
#include "game/core/ResourceView.h"
#include "game/data/ConsumableData.h"
#include "game/data/WeaponType.h"
#include "game/dialogue/HoverPopup.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

using DM::PlayerAbility;
using DM::WeaponType;
using Harness = Engine::InputTestHarness;

// One shipped configuration: its weapon, the abilities its controller makes
// (the spellbook's two fixed pages included) and the button whose hotkey
// fires the ability the test shoots at the beast.
struct WeaponCase {
    const char* config;
    WeaponType type;
    // Exact size of the controller's ability list, not the number of its buttons. For the
    // spellbook 8 abilities stand behind 4 checked buttons: indices 0 and 1 are the fixed pages
    // and 2 to 7 are the ones a spread can be drawn from.
    int abilities;
    // Counted from one, like the number keys. FireAt turns it into a view index by taking one off,
    // so 3 means abilityViews[2] and the key "<Keyboard>/3".
    int fireButton;
};

// Each row becomes one run of the test below. The configuration string is used twice, to select
// the entry in the test set-up and to name the run, so two rows can't share one.
const WeaponCase kCases[] = {
    // Button 3 is Twin Cut, the only sword ability that reaches the beast from the start point.
    {"HexbackSword", WeaponType::Sword, 4, 3},
    {"HexbackHammer", WeaponType::Hammer, 4, 1},
    // Button 1 is Piercing Shot, which spends ammo the turn start has converted.
    {"HexbackBow", WeaponType::Bow, 4, 2},
    {"HexbackDagger", WeaponType::Dagger, 4, 1},
    // Button 3 shows the first drawn spell; the run page falls short of the beast.
    {"HexbackSpellbook", WeaponType::Spellbook, 8, 3},
};

// Takes one configuration through a fight by input. The helpers depend on an order: OpenAndEquip
// fills controller and avatar, WatchEnds then subscribes to that avatar, and FireAt waits on the
// list WatchEnds fills. PlayToResults comes last, because it ends the fight.
class WeaponContentTest : public ShippedBattleScene, public ::testing::WithParamInterface<WeaponCase> {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        // The shipped settings, not the fixture's defaults: with no collision layers shots fly through the beast.
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings());
        // The control paths pressed later name a keyboard (the number keys) and a gamepad
        // (buttonSouth for use), so both devices have to exist before a test presses anything.
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        gamepad = Harness::AddDevice<Engine::Gamepad>();
        // Capturing starts before the battle scene is opened, so errors logged while the scene
        // loads and the weapon is equipped count against the test as well.
        log = std::make_unique<Testing::LogCapture>();
    }
    void TearDown() override {
        // The capture ends before the base fixture takes the scene down, which keeps messages from
        // the teardown out of it.
        log.reset();
        ShippedBattleScene::TearDown();
    }

    void OpenAndEquip(const WeaponCase& c) {
        ASSERT_NO_FATAL_FAILURE(OpenBattle());
        // Looked up by weapon type before the configuration is chosen. The test later requires
        // avatar->weapon() to be this same object, which shows that the fight equipped the scene's
        // controller and not another one.
        controller = setup->ControllerFor(c.type);
        ASSERT_TRUE(controller) << "no controller in the set-up's slot";

        ASSERT_TRUE(Select(c.config)) << c.config << " is not among the test set-up's configurations";
        Begin();
        // Waiting for a choice: in turn, with the HUD open.
        StepUntil([this] { return controller->isInTurn && controller->canvasGroup->interactable(); }, 3000);
        // The wait above has a limit of 3000 and its outcome isn't looked at, so the condition is
        // asserted again here. A fight that never reaches the player's turn then fails with the
        // captured log instead of carrying on half equipped.
        ASSERT_TRUE(controller->isInTurn && controller->canvasGroup->interactable()) << Dump(*log);
        avatar = fight->avatar();
        ASSERT_TRUE(avatar);
    }

    // The resource a view is bound to.
    static std::shared_ptr<DM::Resource> Shown(const Ref<DM::ResourceView>& view) {
        // A view that isn't wired gives null instead of a crash. Callers compare the result with
        // the expected resource, and null on both sides counts as equal, so where a resource must
        // exist it needs a check of its own, as the dagger case does.
        return view ? view->resource() : nullptr;
    }

    // Fires the ability of a button with the aim on the beast.
    Ref<PlayerAbility> FireAtBeast(int button) {
        const Engine::Vector3 beast = fight->beast()->transform()->position();
        Ref<PlayerAbility> ability = FireAt(button, Engine::Vector2(beast.x, beast.y));
        // FireAt sets dealt to zero before each shot, so this judges the latest shot alone. It has
        // to be read before another one is fired.
        EXPECT_GT(dealt, 0) << "the shot dealt no damage to the beast";
        return ability;
    }

    // Selects by hotkey with the aim on the target, presses use a frame later
    // and waits until the avatar's ability cycle has ended.
    Ref<PlayerAbility> FireAt(int button, Engine::Vector2 to) {
        Ref<PlayerAbility> ability = controller->abilityViews[static_cast<std::size_t>(button - 1)]->ability();
        // The fatal gtest assertions can only be used in functions returning void. This one
        // returns the ability, so it records a plain failure and leaves by hand with an empty
        // reference, which callers test before using.
        EXPECT_TRUE(ability);
        if (!ability) return {};
        Engine::Vector3 from = avatar->transform()->position();
        // atan2 gives radians between -pi and pi, and the controller's angle is in degrees. A
        // target 3 to the right and 3 up gives 45, and one straight to the left gives 180.
        controller->aimAngle = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;

        // Both records start afresh for each shot. Without this the end of an earlier ability
        // would satisfy the wait below at once, and the comparison after it would find two
        // entries.
        ended.clear();
        dealt = 0;
        // Counts events and not points of damage, so a value above zero means that the shot hit
        // something that took damage, whatever the amount.
        ability->onDealtDamage->Add(PlayerAbility::DealtDamageEvent::SyncHandler::Bind(
            &dealt, [this](Ref<DM::Projectile>, std::shared_ptr<DM::ImpactRecord>) { ++dealt; }));
        const std::string hotkey = "<Keyboard>/" + std::to_string(button);
        Harness::PressAndRelease(hotkey);
        Step();
        // Checked before the use press, so that a hotkey which selects nothing, or the wrong
        // ability, shows up here and not as a shot that went astray.
        EXPECT_EQ(controller->selectedAbility, ability) << Dump(*log);
        Step(2);
        Harness::PressAndRelease("<Gamepad>/buttonSouth");
        // The end event alone isn't enough to go on: the avatar must also have let go of its
        // current ability, so that the caller can read settled resources or fire again.
        StepUntil([&] { return !ended.empty() && !avatar->currentAbility; }, 1200);
        // Comparing the whole list demands exactly one end, and of this ability. A second end
        // event, or one from another ability, fails here.
        EXPECT_EQ(ended, std::vector<Ref<PlayerAbility>>{ability}) << Dump(*log);
        return ability;
    }

    // Ends every turn until the fight has handed over its results.
    void PlayToResults() {
        // EndTurnsUntilResults returns whether or not the fight got that far, so the hand-over is
        // asserted next. The end condition must differ from None, or results would have arrived
        // without a decided outcome.
        EndTurnsUntilResults(controller);
        ASSERT_TRUE(EndData()) << Dump(*log);
        EXPECT_NE(final.end, EndCondition::None);
    }

    // Needs the avatar from OpenAndEquip and must run before the first shot: without the
    // subscription ended stays empty, and FireAt would wait out its whole limit and then fail.
    void WatchEnds() {
        avatar->onAbilityEnd->Add(DM::Avatar::AbilityEvent::SyncHandler::Bind(
            &ended, [this](Ref<PlayerAbility> ability) { ended.push_back(ability); }));
    }

    std::unique_ptr<Testing::LogCapture> log;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::Gamepad> gamepad;
    Ref<DM::WeaponViewController> controller;
    Ref<DM::Avatar> avatar;
    std::vector<Ref<PlayerAbility>> ended;
    int dealt = 0;
};

// Whether the ability is of its weapon's own kind.
bool IsOfKind(const Ref<PlayerAbility>& ability, WeaponType type) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a weapon type is added. Until it gets a case, such a type falls through to false
    // and the test reports its abilities as foreign.
    switch (type) {
        case WeaponType::Sword: return static_cast<bool>(ability.As<DM::SwordShieldAbility>());
        case WeaponType::Bow: return static_cast<bool>(ability.As<DM::BowAbility>());
        case WeaponType::Hammer: return static_cast<bool>(ability.As<DM::HammerAbility>());
        case WeaponType::Dagger: return static_cast<bool>(ability.As<DM::DaggerAbility>());
        case WeaponType::Spellbook: return static_cast<bool>(ability.As<DM::SpellbookAbility>());
    }
    return false;
}

TEST_P(WeaponContentTest, TheSceneControllerEquipsTheKitFiresAtTheBeastAndTheFightEnds) {
    const WeaponCase& c = GetParam();
    OpenAndEquip(c);
    // A fatal assertion leaves only the function it stands in. Without this check the test would
    // go on after a failed OpenAndEquip and use a controller or avatar that may be null.
    if (HasFatalFailure()) return;

    // -- Equipped as authored ------------------------------------------------
    EXPECT_EQ(avatar->weapon(), controller);
    ASSERT_EQ(controller->playerAbilities().Count(), c.abilities) << Dump(*log);
    for (const Ref<PlayerAbility>& ability : controller->playerAbilities()) {
        ASSERT_TRUE(ability->abilityData) << ability->name();
        EXPECT_TRUE(IsOfKind(ability, c.type)) << ability->name() << " is another weapon's ability";
        EXPECT_GT(ability->events().Count(), 0) << ability->name() << " reacts to nothing";
    }
    // Asserted, because the loop below and the weapon cases index views 0 to 3 directly.
    ASSERT_GE(controller->abilityViews.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Ref<DM::PlayerAbilityView>& view = controller->abilityViews[i];
        EXPECT_TRUE(view->gameObject()->activeSelf()) << i;
        ASSERT_TRUE(view->ability()) << i;
        EXPECT_TRUE(view->popupPrefab && view->popupAnchor) << i;
        // The equality works both ways: a hammer's buttons must be of the hammer's view type, and
        // the buttons of the other four weapons must not be. The dagger check after it does the
        // same.
        EXPECT_EQ(static_cast<bool>(Ref<DM::PlayerAbilityView>(view).As<DM::HammerAbilityView>()),
                  c.type == WeaponType::Hammer)
            << i;
        EXPECT_EQ(static_cast<bool>(Ref<DM::PlayerAbilityView>(view).As<DM::DaggerAbilityView>()),
                  c.type == WeaponType::Dagger)
            << i;
        // Compares the resource objects, not their amounts. A label bound to a different resource
        // with the same number would pass a comparison of values and then miss later changes.
        EXPECT_EQ(Shown(view->costView), view->ability()->chargeCost()) << i;
        // For the spellbook, buttons 3 and 4 show the drawn spread, whose place in the list
        // varies, so button and list order don't match there. Its own case below checks the four
        // buttons.
        if (c.type != WeaponType::Spellbook) {
            EXPECT_EQ(view->ability(), controller->playerAbilities()[static_cast<int32_t>(i)]) << i;
        }
    }
    EXPECT_EQ(controller->toggleButtonGroup, controller->GetComponentInParent<Kelmo::ToggleButtonGroup>());
    EXPECT_TRUE(controller->input && controller->input->Battle().enabled());

    // The detail popup the buttons name opens beside its button.
    const Ref<DM::PlayerAbilityView>& first = controller->abilityViews[0];
    // Spawned by a direct call, so this part tests the popup's wiring and contents and not the
    // hover that would normally bring it up.
    first->SpawnPopup();
    ASSERT_TRUE(first->popup()) << Dump(*log);
    EXPECT_TRUE(first->popup()->hoverPopup());
    EXPECT_EQ(first->popup()->transform()->parent(), static_cast<Engine::Transform*>(first->popupAnchor.get()));
    EXPECT_GT(first->popup()->hoverPopup()->holdCount, 0);
    Step(2);
    EXPECT_TRUE(first->popup()->title && first->popup()->triggerViewPool && first->popup()->keywordViewPool);
    EXPECT_EQ(first->popup()->ability(), first->ability()->abilityData) << "filled with the button's ability";
    first->DestroyPopup();
    Step(2);
    // The log is checked here, after the shots and after the fight, so the first check to fail
    // tells in which phase the error was logged.
    EXPECT_EQ(log->ErrorCount(), 0) << Dump(*log);

    WatchEnds();
    // Read before any shot is fired. The bow and spellbook cases use it both to check the charge
    // the turn began with and as the base for what a shot costs.
    const int32_t chargeBefore = avatar->charge()->amount();
    // Every case has its own braces because C++ doesn't allow a jump to a later label past
    // initialised locals of the same scope.
    switch (c.type) {
        case WeaponType::Sword: {
            auto sword = controller.As<DM::SwordViewController>();
            EXPECT_EQ(Shown(sword->actionsDisplay), avatar->actions());
            EXPECT_EQ(avatar->actions()->amount(), 2);
            FireAtBeast(c.fireButton);
            EXPECT_EQ(avatar->actions()->amount(), 1) << "one action per ability";
            break;
        }
        case WeaponType::Hammer: {
            auto hammer = controller.As<DM::HammerViewController>();
            EXPECT_EQ(Shown(hammer->actionsDisplay), avatar->actions());
            for (std::size_t i = 0; i < 4; ++i) {
                auto view = Ref<DM::PlayerAbilityView>(controller->abilityViews[i]).As<DM::HammerAbilityView>();
                auto ability = view->ability().As<DM::HammerAbility>();
                EXPECT_EQ(Shown(view->inertiaView), ability->combo()) << i;
                EXPECT_GT(ability->extraStepsMultiplier, 0) << "Inertia lengthens nothing";
            }
            Ref<PlayerAbility> fired = FireAtBeast(c.fireButton);
            EXPECT_EQ(avatar->actions()->amount(), 1);
            ASSERT_TRUE(fired);
            // Each ability has a counter of its own. After button 1 is used its counter must be 1
            // and the other three still 0, so a counter shared between the abilities would fail.
            for (const Ref<PlayerAbility>& ability : controller->playerAbilities())
                EXPECT_EQ(ability.As<DM::HammerAbility>()->combo()->amount(), ability == fired ? 1 : 0)
                    << "the used hammer ability builds Inertia";
            break;
        }
        case WeaponType::Bow: {
            auto bow = controller.As<DM::BowViewController>();
            EXPECT_EQ(Shown(bow->ammoDisplay), avatar->ammo());
            // The starting ammo became charge at the turn start, one at a time.
            EXPECT_EQ(avatar->ammo()->amount(), 0);
            // The parts must add up exactly. With figures made up for illustration, 20 per turn
            // and 3 arrows worth 5 each would give 35. The ammo count of 0 above shows that all
            // arrows went into the sum.
            EXPECT_EQ(chargeBefore, bow->chargePerTurn + avatar->startingAmmo * bow->chargePerAmmo);
            EXPECT_EQ(bow->chargeHint->text->text(), Engine::String("+10 charge next turn"));
            auto piercing = controller->playerAbilities()[0].As<DM::BowAbility>();
            EXPECT_EQ(piercing->ammoCost(), 1);
            EXPECT_FALSE(controller->CanAffordAbility(Ref<PlayerAbility>(piercing))) << "no ammo left to spend";
            EXPECT_TRUE(controller->abilityViews[0]->weaponCostView->gameObject()->activeSelf());
            auto volley = controller->playerAbilities()[2].As<DM::BowAbility>();
            EXPECT_EQ(volley->ammoCostType, DM::AmmoCostType::AllAmmo);
            const Ref<DM::ResourceView>& allAmmo = controller->abilityViews[2]->weaponCostView;
            EXPECT_TRUE(allAmmo->gameObject()->activeSelf());
            // An ability that spends all ammo has no fixed number to show, so its cost label
            // carries a set text where Piercing Shot's cost is a count.
            EXPECT_EQ(allAmmo.As<DM::ResourceLabelView>()->textComponent->text(),
                      Engine::String(DM::PlayerAbilityView::kAllAmmoText));

            // The ricochet has to come before the volley. The turn start left no ammo, and the
            // volley can be paid for only with what this shot wins back.
            Ref<PlayerAbility> fired = FireAtBeast(c.fireButton);
            ASSERT_TRUE(fired);
            EXPECT_GT(fired->chargeCost()->amount(), 0);
            EXPECT_GT(avatar->ammo()->amount(), 0) << "the ricochet wins ammo back at its impacts";
            // The drop equals the cost and nothing more, so the ammo won by this shot hasn't been
            // turned into charge within the same turn.
            EXPECT_EQ(avatar->charge()->amount(), chargeBefore - fired->chargeCost()->amount());
            // The volley spends every arrow won this turn at once.
            EXPECT_TRUE(controller->CanAffordAbility(Ref<PlayerAbility>(volley)));
            FireAtBeast(3);
            EXPECT_EQ(avatar->ammo()->amount(), 0);

            // The configuration's salve: a click on its slot uses it at once, for no cost.
            ASSERT_EQ(avatar->consumables.Count(), 1);
            Ref<DM::Consumable> salve = avatar->consumables[0];
            // Kept apart from the consumable, which leaves the avatar's list on its last use, so
            // that the ended ability can still be compared afterwards.
            const Ref<PlayerAbility> salveAbility = salve->ability;
            ASSERT_TRUE(salve->data);
            EXPECT_EQ(salve->data->name(), Engine::String("Salve"));
            EXPECT_TRUE(salve->ability.As<DM::ConsumableAbility>());
            EXPECT_EQ(salve->uses()->amount(), 1);
            EXPECT_FALSE(Engine::String::IsNullOrEmpty(salve->noRangeString));
            EXPECT_FALSE(Engine::String::IsNullOrEmpty(salve->rangeString));
            ASSERT_EQ(controller->consumablesView->slots.Count(), 1);
            Ref<DM::ConsumableSlotView> slot = controller->consumablesView->slots[0];
            EXPECT_EQ(slot->consumable(), salve);
            EXPECT_EQ(Shown(slot->usesView), salve->uses());
            const int32_t charge = avatar->charge()->amount();
            // The volley's end is still in the list and would satisfy half of the wait below, as
            // well as spoil the comparison after it.
            ended.clear();
            // Switching the slot's toggle on stands for the click. No use press follows, so the
            // end event that comes next shows that the salve needs no aiming step.
            slot->button->isOn(true);
            StepUntil([&] { return !ended.empty() && avatar->consumables.Count() == 0; }, 300);
            EXPECT_EQ(ended, std::vector<Ref<PlayerAbility>>{salveAbility}) << Dump(*log);
            EXPECT_EQ(avatar->consumables.Count(), 0) << "the last use removes the consumable";
            EXPECT_EQ(controller->consumablesView->slots.Count(), 0);
            EXPECT_EQ(avatar->charge()->amount(), charge);
            break;
        }
        case WeaponType::Dagger: {
            auto dagger = controller.As<DM::DaggerViewController>();
            ASSERT_TRUE(Shown(dagger->chargePerTurnDisplay));
            EXPECT_EQ(Shown(dagger->chargePerTurnDisplay)->amount(), 20);
            bool spendsAll = false;
            bool dashes = false;
            for (std::size_t i = 0; i < 4; ++i) {
                auto view = Ref<DM::PlayerAbilityView>(controller->abilityViews[i]).As<DM::DaggerAbilityView>();
                auto ability = view->ability().As<DM::DaggerAbility>();
                // The counter on a button must be visible exactly when its ability has a count.
                // The resource behind it is compared only in that case.
                EXPECT_EQ(view->countObject->activeSelf(), ability->hasCount()) << i;
                if (ability->hasCount()) {
                    EXPECT_EQ(Shown(view->countView), ability->count()) << i;
                }
                // The two flags gather over all four buttons and are checked after the loop: the
                // kit needs at least one ability of each sort, on whichever button it sits.
                spendsAll = spendsAll || ability->spendsAllDaggers;
                // Only a dash of the avatar's own can collect what was thrown.
                dashes = dashes || (!ability->hasCount() && ability->movementType == DM::AbilityMovementType::Player);
            }
            EXPECT_TRUE(spendsAll);
            EXPECT_TRUE(dashes);

            auto thrown = controller->playerAbilities()[0].As<DM::DaggerAbility>();
            ASSERT_TRUE(thrown->hasCount());
            // The count before the throw is the reference for both steps: one less after the
            // throw, and the same again once the dash has collected the dagger.
            const int32_t count = thrown->count()->amount();
            EXPECT_EQ(thrown->movementType, DM::AbilityMovementType::Projectile);
            EXPECT_FALSE(thrown->projectileData->destroyAfterUse) << "a thrown dagger has to stay to be collected";
            ASSERT_TRUE(thrown->projectileData->projectilePrefab);
            FireAtBeast(c.fireButton);
            EXPECT_EQ(thrown->count()->amount(), count - 1);
            // Searches for every dagger item there is, so exactly one result shows that the throw
            // left one and that none lay around from elsewhere.
            std::vector<Ref<DM::DaggerItem>> lying = Engine::Object::FindObjectsOfType<DM::DaggerItem>();
            ASSERT_EQ(lying.size(), 1u) << "the thrown dagger stays in the arena";
            // The item on the ground refers back to the ability that threw it, and it is that
            // ability's count which must rise again when the item is picked up.
            EXPECT_EQ(lying[0]->ability(), thrown);
            EXPECT_EQ(lying[0]->gameObject()->layer(), 15) << "dagger pickups' layer";

            // The dash runs over the dagger where it lies and hands it back.
            const Engine::Vector3 at = lying[0]->transform()->position();
            Ref<PlayerAbility> dash = controller->abilityViews[2]->ability();
            ASSERT_FALSE(dash.As<DM::DaggerAbility>()->hasCount());
            // Calls FireAt and not FireAtBeast, since the dash is aimed at the dagger and needn't
            // hurt the beast. Button 3 is the same ability as abilityViews[2], checked above to
            // have no count.
            FireAt(3, Engine::Vector2(at.x, at.y));
            EXPECT_EQ(thrown->count()->amount(), count) << "the thrown dagger was collected";
            EXPECT_TRUE(Engine::Object::FindObjectsOfType<DM::DaggerItem>().empty());
            break;
        }
        case WeaponType::Spellbook: {
            auto book = controller.As<DM::SpellbookViewController>();
            ASSERT_TRUE(book->hiddenOnEquip);
            EXPECT_FALSE(book->hiddenOnEquip->activeSelf());
            EXPECT_EQ(chargeBefore, avatar->charge()->max()) << "the turn start fills the charge";
            const auto& abilities = controller->playerAbilities();
            EXPECT_EQ(controller->abilityViews[0]->ability(), abilities[0]) << "the run page";
            EXPECT_EQ(controller->abilityViews[1]->ability(), abilities[1]) << "the shuffle page";
            EXPECT_TRUE(abilities[1]->GetComponentInChildren<DM::ShuffleSpellbookEffect>())
                << "the shuffle page carries the shuffle";
            for (int32_t i = 2; i < abilities.Count(); ++i)
                EXPECT_FALSE(abilities[i]->GetComponentInChildren<DM::ShuffleSpellbookEffect>())
                    << "a drawn ability never shuffles: it would deselect itself";
            // Index of the first ability of the drawn pair, the second being the next in the list.
            // A value of 4 puts abilities 4 and 5 on buttons 3 and 4. Anything below 2 would put a
            // fixed page into the spread.
            const int32_t drawn = book->spreadIndex;
            ASSERT_GE(drawn, 2);
            EXPECT_EQ(controller->abilityViews[2]->ability(), abilities[drawn]);
            EXPECT_EQ(controller->abilityViews[3]->ability(), abilities[drawn + 1]);

            Ref<PlayerAbility> fired = FireAtBeast(c.fireButton);
            ASSERT_TRUE(fired);
            EXPECT_EQ(avatar->charge()->amount(), chargeBefore - fired->chargeCost()->amount());

            // The shuffle acts at once and always draws another pair.
            ended.clear();
            // FireAt doesn't fit here: it expects the ability to stay selected and then presses
            // use. The shuffle runs on the hotkey alone, so the test presses the key and waits for
            // the end itself.
            Harness::PressAndRelease("<Keyboard>/2");
            StepUntil([&] { return !ended.empty() && !avatar->currentAbility; }, 300);
            EXPECT_EQ(ended, std::vector<Ref<PlayerAbility>>{abilities[1]}) << Dump(*log);
            // The new index must differ from the old one, and the two buttons must have followed
            // it. An index that changed without rebinding the buttons would fail the next two
            // checks.
            EXPECT_NE(book->spreadIndex, drawn);
            EXPECT_EQ(controller->abilityViews[2]->ability(), abilities[book->spreadIndex]);
            EXPECT_EQ(controller->abilityViews[3]->ability(), abilities[book->spreadIndex + 1]);
            break;
        }
    }
    EXPECT_EQ(log->ErrorCount(), 0) << Dump(*log);

    // Runs for all weapons after their own case, so the fight is also played out from the state
    // the shots left behind: ammo spent, daggers collected or a new spread drawn.
    PlayToResults();
    EXPECT_EQ(log->ErrorCount(), 0) << Dump(*log);
}

// gtest accepts only letters, digits and underscores in these names and requires them to be
// unique, which limits what a configuration in kCases may be called if it is to be used as it
// stands.
INSTANTIATE_TEST_SUITE_P(Shipped, WeaponContentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WeaponCase>& info) { return std::string(info.param.config); });

} // namespace
} // namespace FightFlowTests
