// The weapon HUD: what an ability button shows per ability kind, its steps
// line, and the consumables row with its tooltip; a consumable chosen from its
// slot during a turn.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/DaggerAbilityView.h"
#include "game/battle/avatar/HammerAbilityView.h"
#include "game/battle/avatar/SwordViewController.h"
#include "game/data/ConsumableData.h"
#include "TurnFixture.h"

namespace TurnTests {
namespace {

// These tests bind abilities and consumables made in code to HUD views and compare what the views
// hold with the resources behind them. Initialized gives an ability ready for the fixture's avatar
// without any controller, so a button can be checked alone, while ConsumablePrefab gives the asset
// that the avatar turns into a consumable of its own when it is added. Most checks read the views
// straight after a binding. The last test instead runs a controller's whole turn, where a slot
// click selects an ability and Fire spends it.
class HudTest : public TurnTest {
public:
    // Public because the case table calls it through a HudTest reference, and a test class derived
    // from HudTest can't reach a protected member that way.
    template <class T>
    Ref<T> Initialized(std::function<void(T&)> configure = {}, std::initializer_list<VariableSpec> variables = {}) {
        Ref<T> ability = MakeAbility<T>(MakeData(variables), AbilityMovementType::Player);
        // Runs before Initialize, so values such as baseCount or ammoCostType are already set when
        // the ability prepares itself. An empty function tests false and is skipped.
        if (configure) configure(*ability);
        ability->Initialize(avatar, false);
        return ability;
    }

protected:
    // A consumable prefab with its ability (moving nothing unless given steps) on a child.
    Ref<DM::Consumable> ConsumablePrefab(const char* name, int32_t uses, int32_t range,
                                         AbilityMovementType movement = AbilityMovementType::Player) {
        auto data = Engine::ScriptableObject::CreateInstance<DM::ConsumableData>();
        data->displayName = name;
        data->effectDescription = "Heals a little.";
        data->uses = uses;
        data->range = range;
        // The list shares ownership, so the data outlives this helper, which hands back only a Ref
        // to the consumable.
        assets.push_back(data);
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::Consumable>(name);
        prefabs.push_back(prefab);
        std::shared_ptr<GameObject> child = GameObject::NewAsset<DM::ConsumableAbility>("Ability");
        child->transform()->SetParent(prefab->transform());
        Ref<DM::Consumable> consumable = prefab->GetComponent<DM::Consumable>();
        consumable->data = Ref<DM::ConsumableData>(data);
        consumable->noRangeString = "Self";
        // The {0} is filled with the range, so a range of 4 reads "Range 4"; noRangeString is
        // shown whole.
        consumable->rangeString = "Range {0}";
        Ref<DM::ConsumableAbility> ability = child->GetComponent<DM::ConsumableAbility>();
        ability->movementType = movement;
        // The ability sits on a child object, and the consumable reaches it through this field.
        consumable->ability = ability;
        return consumable;
    }

    static bool Shows(const Ref<DM::ResourceView>& view) { return view->gameObject()->activeSelf(); }
};

TEST_F(HudTest, AButtonShowsTheCostsOfItsAbilityKind) {
    struct Case {
        const char* name;
        std::function<Ref<PlayerAbility>(HudTest&)> make;
        bool weaponCost;
        // Compared only when weaponCost is true, so the 0 in the hidden rows is a filler.
        int32_t weaponCostAmount;  // -1: not bound to a counter of its own
        bool combo;
    };
    const std::vector<Case> cases = {
        {"bow, fixed cost 0", [](HudTest& t) { return Ref<PlayerAbility>(t.Initialized<DM::BowAbility>()); }, false, 0,
         false},
        {"bow, fixed cost 2",
         [](HudTest& t) { return Ref<PlayerAbility>(t.Initialized<DM::BowAbility>([](auto& b) { b.baseAmmoCost = 2; })); },
         true, 2, false},
        {"bow, all the ammo",
         [](HudTest& t) {
             // Spending all the ammo still shows the weapon cost, but there is no fixed number to
             // compare, hence the -1 in this row.
             return Ref<PlayerAbility>(
                 t.Initialized<DM::BowAbility>([](auto& b) { b.ammoCostType = DM::AmmoCostType::AllAmmo; }));
         },
         true, -1, false},
        {"dagger without a count", [](HudTest& t) { return Ref<PlayerAbility>(t.Initialized<DM::DaggerAbility>()); },
         false, 0, false},
        {"dagger with a count",
         [](HudTest& t) { return Ref<PlayerAbility>(t.Initialized<DM::DaggerAbility>([](auto& d) { d.baseCount = 3; })); },
         true, 3, false},
        {"hammer", [](HudTest& t) { return Ref<PlayerAbility>(t.Initialized<DM::HammerAbility>()); }, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DM::PlayerAbilityView> button = AbilityButton("Button", {});
        // Switched on first so that the later check sees SetAbility turn it off. The silent setter
        // keeps listeners from reacting while the button has no ability yet.
        button->toggle->SetIsOnWithoutNotify(true);
        Ref<PlayerAbility> ability = c.make(*this);
        button->SetAbility(ability);
        EXPECT_EQ(button->ability(), ability);
        // The view must hold the ability's own resource object, not merely an equal amount, so
        // later changes to the cost reach it.
        EXPECT_EQ(button->costView->resource(), ability->chargeCost());
        EXPECT_EQ(Shows(button->weaponCostView), c.weaponCost);
        // Passes for two rows: the bow with a fixed cost of 2 and the dagger with a count of 3.
        if (c.weaponCostAmount >= 0 && c.weaponCost) {
            EXPECT_EQ(button->weaponCostView->resource()->amount(), c.weaponCostAmount);
        }
        EXPECT_EQ(Shows(button->comboView), c.combo);
        EXPECT_FALSE(button->toggle->isOn()) << "binding switches the toggle off";
        button->ClearAbility();
        EXPECT_FALSE(button->ability());
        EXPECT_FALSE(button->costView->resource());
    }
    // A null ability is refused with an exception; a button is emptied through ClearAbility
    // instead.
    EXPECT_THROW(AbilityButton("Empty", {})->SetAbility({}), Engine::ArgumentNullException);
}

TEST_F(HudTest, TheHammerAndDaggerButtonsShowTheirWeaponsCounters) {
    Ref<DM::HammerAbilityView> hammerButton = AbilityButton<DM::HammerAbilityView>("Hammer", {});
    // The view has to be in place before SetAbility, which is what binds the combo to it.
    hammerButton->inertiaView = ViewOn<ResourceViewDouble>("Inertia", {});
    Ref<DM::HammerAbility> hammer = Initialized<DM::HammerAbility>();
    hammerButton->SetAbility(hammer);
    EXPECT_EQ(hammerButton->inertiaView->resource(), hammer->combo());
    // Binds over the hammer without a ClearAbility between, so SetAbility itself must release what
    // the previous ability left behind.
    hammerButton->SetAbility(Initialized<DM::SwordShieldAbility>());
    EXPECT_FALSE(hammerButton->inertiaView->resource()) << "another kind lets the Inertia go";

    Ref<DM::DaggerAbilityView> daggerButton = AbilityButton<DM::DaggerAbilityView>("Dagger", {});
    daggerButton->countObject = GameObject::New("Count");
    daggerButton->countView = ViewOn<ResourceViewDouble>("Count View", {});
    Ref<DM::DaggerAbility> counted = Initialized<DM::DaggerAbility>([](auto& d) { d.baseCount = 2; });
    daggerButton->SetAbility(counted);
    EXPECT_TRUE(daggerButton->countObject->activeSelf());
    EXPECT_EQ(daggerButton->countView->resource(), counted->count());
    daggerButton->SetAbility(Initialized<DM::DaggerAbility>());
    EXPECT_FALSE(daggerButton->countObject->activeSelf()) << "a dagger that counts nothing";
    // The dagger without a count has already hidden the object. Showing it again makes the next
    // check prove that binding a hammer hides it too.
    daggerButton->countObject->SetActive(true);
    daggerButton->SetAbility(Initialized<DM::HammerAbility>());
    EXPECT_FALSE(daggerButton->countObject->activeSelf());
}

TEST_F(HudTest, TheStepsLineFollowsTheAbilitysSteps) {
    Ref<DM::PlayerAbilityView> button = AbilityButton("Button", {});
    // The [steps] mark is replaced by the ability's step count when the line is written.
    button->stepsText = "[steps] steps";
    Ref<DM::SwordShieldAbility> ability =
        Initialized<DM::SwordShieldAbility>({}, {{"steps", 3, 3, DM::VariableType::Steps}});
    button->SetAbility(ability);
    const int32_t steps = ability->GetSteps();
    EXPECT_EQ(button->shownSteps(), steps);
    const std::string before = button->stepCountField->text().str();
    EXPECT_NE(before.find(std::to_string(steps)), std::string::npos) << before;

    // Changes the data behind the button's back, with no new SetAbility, so only the button's own
    // per-frame check can notice it.
    ability->abilityData->variables[0]->baseValue = 7;
    Step();
    EXPECT_EQ(button->shownSteps(), ability->GetSteps()) << "rewritten on the next frame";
    const std::string after = button->stepCountField->text().str();
    EXPECT_NE(after.find(std::to_string(ability->GetSteps())), std::string::npos) << after;
}

TEST_F(HudTest, TheRowKeepsOneSlotPerConsumableAndItsTooltipFollowsFocus) {
    Ref<DM::ConsumablesView> row = ConsumablesRow({});
    // The avatar is bound while it has no consumables, so both slots below come from the row
    // following later additions.
    row->SetAvatar(avatar);
    EXPECT_FALSE(row->tooltipView->gameObject()->activeSelf());
    Ref<DM::Consumable> prefab = ConsumablePrefab("Tonic", 2, 0);
    avatar->AddConsumable(prefab);
    // Adding the same prefab twice gives two separate consumables, each with its own slot and
    // uses.
    avatar->AddConsumable(prefab);
    ASSERT_EQ(row->slots.Count(), 2);
    Ref<DM::Consumable> first = avatar->consumables[0];
    Ref<DM::Consumable> second = avatar->consumables[1];
    EXPECT_EQ(row->slots[0]->consumable(), first);
    EXPECT_EQ(row->slots[1]->consumable(), second);
    EXPECT_EQ(row->slots[1]->usesView->resource(), second->uses());

    std::vector<std::string> clicked;
    // Both consumables are called Tonic, so the handler tells them apart by identity, not by name.
    row->onConsumableClicked += Engine::Action<Ref<DM::Consumable>>::Handler::Bind(
        &clicked, [&](Ref<DM::Consumable> c) { clicked.push_back(c == second ? "second" : "other"); });
    Step();
    row->slots[1]->button->isOn(true);
    EXPECT_EQ(clicked, std::vector<std::string>{"second"});

    // Focus by gamepad and by pointer both show the tooltip.
    row->slots[0]->OnSelect();
    EXPECT_TRUE(row->tooltipView->gameObject()->activeSelf());
    EXPECT_EQ(Shown(row->tooltipView->nameText), "Tonic");
    // The prefab was made with range 0, which selects noRangeString.
    EXPECT_EQ(Shown(row->tooltipView->rangeText), "Self");
    row->slots[0]->OnDeselect();
    EXPECT_FALSE(row->tooltipView->gameObject()->activeSelf());
    Engine::PointerEventData pointer(nullptr);
    row->slots[1]->OnPointerEnter(pointer);
    EXPECT_TRUE(row->tooltipView->gameObject()->activeSelf());

    // Removing the first hides the tooltip shown for the other and takes exactly its own slot.
    avatar->RemoveConsumable(first);
    // The second consumable moves from index 1 to index 0. The count is asserted first because the
    // next line reads that slot.
    ASSERT_EQ(row->slots.Count(), 1);
    EXPECT_EQ(row->slots[0]->consumable(), second);
    EXPECT_FALSE(row->tooltipView->gameObject()->activeSelf());
}

TEST_F(HudTest, TheRangeLineNamesTheStepsOnlyForAnAbilityThatMoves) {
    struct Case {
        int32_t range;
        AbilityMovementType movement;
        const char* expected;
    };
    // Both conditions are needed: range 0 gives "Self" even with movement, range 4 without
    // movement gives "Self" too, and only range 4 with movement gives "Range 4".
    for (const Case& c : {Case{0, AbilityMovementType::Player, "Self"}, Case{4, AbilityMovementType::None, "Self"},
                          Case{4, AbilityMovementType::Projectile, "Range 4"}}) {
        avatar->AddConsumable(ConsumablePrefab("Flask", 1, c.range, c.movement));
        // Flasks from earlier rounds stay on the avatar, so the one just added is the last.
        Ref<DM::Consumable> flask = avatar->consumables[avatar->consumables.Count() - 1];
        Task<Engine::String> line = flask->GetRangeTooltip();
        // Result is read only once the task is known to be done; no frame is stepped here, so the
        // line must be ready at once.
        ASSERT_TRUE(line.IsCompleted());
        EXPECT_EQ(line.Result(), c.expected) << c.range;
    }
}

TEST_F(HudTest, AConsumableChosenFromItsSlotIsFiredAndSpendsAUseButNoAction) {
    Ref<DM::SwordViewController> sword = Controller<DM::SwordViewController>(
        [](DM::SwordViewController& s, const Ref<GameObject>& hud) {
            // Set inside the configure callback because Controller runs it while the object is
            // still inactive, before the sword wakes.
            s.actionsDisplay = ViewOn<ResourceViewDouble>("Actions", hud);
        });
    Equip(sword, {AbilityAsset<DM::SwordShieldAbility>({"Slash"})});
    // Bomb has two uses and Fuse one, so firing each once leaves Bomb with one use and uses up
    // Fuse.
    avatar->AddConsumable(ConsumablePrefab("Bomb", 2, 3));
    avatar->AddConsumable(ConsumablePrefab("Fuse", 1, 3));
    Ref<DM::ConsumablesView> row = sword->consumablesView;
    ASSERT_EQ(row->slots.Count(), 2);
    Ref<DM::Consumable> bomb = avatar->consumables[0];
    Ref<DM::Consumable> fuse = avatar->consumables[1];

    Task<> turn = sword->ResolveTurn();
    // One frame lets the turn reach its choice before the slot is clicked.
    Step();
    row->slots[0]->button->isOn(true);
    Step();
    // The selection is the ability of the avatar's own Bomb, so from here it is aimed and fired
    // like a weapon ability.
    ASSERT_EQ(sword->selectedAbility, bomb->ability);
    Fire();
    EXPECT_EQ(bomb->uses()->amount(), 1);
    // The slot's view follows the same drop from 2 to 1.
    EXPECT_EQ(row->slots[0]->usesView->resource()->amount(), 1);
    EXPECT_EQ(avatar->actions()->amount(), 2) << "a consumable costs no action";

    // The last use of the other one removes it and its slot.
    row->slots[1]->button->isOn(true);
    Step();
    Fire();
    // Fuse went from 1 to 0 and left the avatar, while Bomb with its remaining use keeps the first
    // slot.
    EXPECT_EQ(avatar->consumables.Count(), 1);
    EXPECT_EQ(row->slots.Count(), 1);
    EXPECT_EQ(row->slots[0]->consumable(), bomb);
    // Both actions are still unspent and Slash is affordable, so the turn has to be ended by hand.
    sword->endTurnButton->isOn(true);
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

} // namespace
} // namespace TurnTests
