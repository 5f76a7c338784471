// The five weapon controllers' rules: what an ability costs per weapon, what
// a turn start brings, what a turn end takes, the hammer's Inertia, the bow's
// charge hint and the spellbook's drawn pair.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/ability/SpellbookAbility.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/BowViewController.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/DaggerViewController.h"
#include "game/battle/avatar/HammerViewController.h"
#include "game/battle/avatar/SpellbookViewController.h"
#include "game/battle/avatar/SwordViewController.h"
#include "game/data/ConsumableData.h"
#include "TurnFixture.h"

namespace TurnTests {
namespace {

// Checks payment and turn rules by driving real weapon controllers against the fixture's one
// avatar. Make builds a controller, Equip hands it ability assets, and the test then either calls
// CanAffordAbility and PayForAbility directly or starts ResolveTurn and advances it with Step. The
// avatar's actions, ammo and charge are shared by the controllers built within a test, so amounts
// are set again before each check that depends on them. The using-declarations are public because
// the builders returned by One call these helpers from outside the class.
class WeaponRulesTest : public TurnTest {
public:
    using TurnTest::AbilityAsset;
    using TurnTest::Equip;

    // A controller of type C with its weapon HUD fields filled.
    template <class C>
    Ref<C> Make() {
        // The callback fills display fields by asking at compile time which ones C has. The
        // conditions depend on C, so a branch for fields that C lacks is discarded instead of
        // failing to compile.
        return Controller<C>([this](C& c, const Ref<GameObject>& hud) {
            // Only ammoDisplay is tested for, so a controller type that has it must have
            // chargeHint too.
            if constexpr (requires { c.ammoDisplay; }) {
                c.ammoDisplay = ViewOn<ResourceViewDouble>("Ammo", hud);
                c.chargeHint = Label("Hint", hud);
            }
            if constexpr (requires { c.chargePerTurnDisplay; })
                c.chargePerTurnDisplay = ViewOn<ResourceViewDouble>("Per Turn", hud);
            if constexpr (requires { c.actionsDisplay; }) c.actionsDisplay = ViewOn<ResourceViewDouble>("Actions", hud);
            // Run and Shuffle are the book's fixed abilities. They come before the equipped spells
            // in playerAbilities, which shifts the first spell to index 2.
            if constexpr (requires { c.runComponent; }) {
                c.runComponent = Weapon({AbilityAsset<DM::SpellbookAbility>({"Run"})});
                c.shuffleComponent = Weapon({AbilityAsset<DM::SpellbookAbility>({"Shuffle"})});
            }
        });
    }

protected:
    // The results of SetAmount are dropped and callers read the amounts straight away, so this
    // relies on each amount being stored before SetAmount returns.
    void SetResources(int32_t actions, int32_t ammo, int32_t charge) {
        Engine::Discard(avatar->actions()->SetAmount(actions));
        Engine::Discard(avatar->ammo()->SetAmount(ammo));
        Engine::Discard(avatar->charge()->SetAmount(charge));
    }
    // Joining the three amounts into one string lets a single comparison check them all, and a
    // failure prints the whole state.
    std::string Resources() const {
        return std::to_string(avatar->actions()->amount()) + " actions, " + std::to_string(avatar->ammo()->amount()) +
               " ammo, " + std::to_string(avatar->charge()->amount()) + " charge";
    }
};

// One ability under one controller: affordable or not with the resources,
// and what paying for it leaves (avatar resources, then the weapon resource).
struct CostCase {
    const char* name;
    // Building is deferred to a function so that the controller is created when its case runs, not
    // while the table is being filled.
    std::function<std::pair<Ref<WeaponViewController>, Ref<PlayerAbility>>(WeaponRulesTest&)> build;
    int32_t actions, ammo, charge;
    bool affordable;
    // Must match the wording of Resources() exactly. It is left empty for unaffordable cases,
    // where it is not compared.
    const char* afterPayment;
    // Expected GetWeaponResourceCount() after paying: the ammo left for a bow ability, the daggers
    // left for a counted dagger, and 0 in the other rows.
    int32_t weaponResourceAfter;
};

template <class C, class A>
std::function<std::pair<Ref<WeaponViewController>, Ref<PlayerAbility>>(WeaponRulesTest&)> One(
    int32_t chargeCost, std::function<void(A&)> configure = {}) {
    // Both arguments are captured by value because the returned function runs long after One has
    // returned.
    return [chargeCost, configure](WeaponRulesTest& t) {
        Ref<C> controller = t.template Make<C>();
        t.Equip(controller, {t.template AbilityAsset<A>({"Ability", chargeCost}, configure)});
        Ref<WeaponViewController> base = controller;
        // Takes the last ability because the spellbook puts its two fixed ones first: with one
        // spell equipped the count is 3 and the spell sits at index 2. For the other weapons the
        // only ability is also the last.
        return std::make_pair(base, controller->playerAbilities()[controller->playerAbilities().Count() - 1]);
    };
}

// The numbers in a row are actions, ammo and charge before payment. Sword and hammer spend an
// action, bow and dagger spend none, and the spellbook needs an action in hand but keeps it: 0
// actions is refused, while 1 action is still 1 after paying.
TEST_F(WeaponRulesTest, EachWeaponDecidesWhatAnAbilityCosts) {
    using Bow = DM::BowAbility;
    using Dagger = DM::DaggerAbility;
    // A fixed cost of two: 3 ammo leaves 1, and 1 ammo is refused even with 10 charge.
    auto fixedTwo = [](Bow& b) { b.baseAmmoCost = 2; };
    // The cost is whatever ammo is held, but at least one, so 3 ammo drops to 0 and an empty
    // quiver cannot pay.
    auto allAmmo = [](Bow& b) { b.ammoCostType = DM::AmmoCostType::AllAmmo; };
    const std::vector<CostCase> cases = {
        {"sword: an action and the charge", One<DM::SwordViewController, DM::SwordShieldAbility>(3), 1, 0, 3, true,
         "0 actions, 0 ammo, 0 charge", 0},
        {"sword: no action left", One<DM::SwordViewController, DM::SwordShieldAbility>(0), 0, 0, 9, false, "", 0},
        {"sword: charge short", One<DM::SwordViewController, DM::SwordShieldAbility>(3), 2, 0, 2, false, "", 0},
        {"bow: ammo short despite the charge", One<DM::BowViewController, Bow>(0, fixedTwo), 2, 1, 10, false, "", 0},
        {"bow: fixed ammo and the charge", One<DM::BowViewController, Bow>(4, fixedTwo), 2, 3, 5, true,
         "2 actions, 1 ammo, 1 charge", 1},
        {"bow: all of no ammo costs one", One<DM::BowViewController, Bow>(0, allAmmo), 2, 0, 5, false, "", 0},
        {"bow: all the ammo", One<DM::BowViewController, Bow>(0, allAmmo), 2, 3, 5, true, "2 actions, 0 ammo, 5 charge",
         0},
        {"dagger: one dagger of two", One<DM::DaggerViewController, Dagger>(0, [](Dagger& d) { d.baseCount = 2; }), 2,
         0, 0, true, "2 actions, 0 ammo, 0 charge", 1},
        {"dagger: every dagger at once",
         One<DM::DaggerViewController, Dagger>(1,
                                               [](Dagger& d) {
                                                   d.baseCount = 3;
                                                   // With this flag one use takes the count from 3 to
                                                   // 0, where the two-dagger case above only drops from
                                                   // 2 to 1.
                                                   d.spendsAllDaggers = true;
                                               }),
         2, 0, 1, true, "2 actions, 0 ammo, 0 charge", 0},
        {"dagger: a countless dagger pays charge only", One<DM::DaggerViewController, Dagger>(2), 2, 0, 2, true,
         "2 actions, 0 ammo, 0 charge", 0},
        {"hammer: no action left", One<DM::HammerViewController, DM::HammerAbility>(0), 0, 0, 5, false, "", 0},
        {"hammer: an action and the charge", One<DM::HammerViewController, DM::HammerAbility>(2), 1, 0, 2, true,
         "0 actions, 0 ammo, 0 charge", 0},
        {"spellbook: no action left", One<DM::SpellbookViewController, DM::SpellbookAbility>(0), 0, 0, 5, false, "", 0},
        {"spellbook: charge only", One<DM::SpellbookViewController, DM::SpellbookAbility>(4), 1, 0, 4, true,
         "1 actions, 0 ammo, 0 charge", 0},
        {"an ability of another weapon: the base rule", One<DM::DaggerViewController, Bow>(0, fixedTwo), 2, 0, 0, true,
         "2 actions, 0 ammo, 0 charge", 0},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto [controller, ability] = c.build(*this);
        // Set after the build, so the row's amounts hold whatever creating and equipping the
        // controller did to the avatar.
        SetResources(c.actions, c.ammo, c.charge);
        EXPECT_EQ(controller->CanAffordAbility(ability), c.affordable);
        if (!c.affordable) continue;
        // The ability is selected while it is paid for and cleared afterwards, as in a real use.
        controller->selectedAbility = ability;
        controller->PayForAbility(ability);
        EXPECT_EQ(Resources(), c.afterPayment);
        EXPECT_EQ(ability->GetWeaponResourceCount(), c.weaponResourceAfter);
        controller->selectedAbility = nullptr;
    }
}

TEST_F(WeaponRulesTest, ADaggerAbilityWithoutDaggersInHandIsNotAffordable) {
    Ref<DM::DaggerViewController> controller = Make<DM::DaggerViewController>();
    Equip(controller, {AbilityAsset<DM::DaggerAbility>({"Throw"}, [](DM::DaggerAbility& d) { d.baseCount = 1; })});
    Ref<DM::DaggerAbility> dagger = controller->playerAbilities()[0].As<DM::DaggerAbility>();
    EXPECT_TRUE(controller->CanAffordAbility(dagger));
    // Zero daggers left is not the same as having no count: the dagger without a baseCount in the
    // cost table stays affordable, while this one, emptied from 1 to 0, does not.
    Engine::Discard(dagger->count()->Lose(1));
    EXPECT_FALSE(controller->CanAffordAbility(dagger));
    EXPECT_EQ(controller->chargePerTurnResource()->amount(), 20) << "the HUD shows the charge per turn";
}

// The turn gives 10 charge of its own and each leftover ammo adds 10 more. From 3 ammo and 0
// charge that makes 10 + 3 * 10 = 40, the figure the hint promises beforehand.
TEST_F(WeaponRulesTest, TheBowTurnsLeftoverAmmoIntoChargeBeforeTheChoice) {
    Ref<DM::BowViewController> controller = Make<DM::BowViewController>();
    Equip(controller, {AbilityAsset<DM::BowAbility>({"Shot"})});
    // Starts at -1 so that a choice event that was not raised cannot be mistaken for one raised at
    // 0 charge.
    int32_t choiceCharge = -1;
    controller->onBeginChoosingAction->Add(DM::WeaponViewController::ChoiceEvent::SyncHandler::Bind(
        &choiceCharge, [&] { choiceCharge = avatar->charge()->amount(); }));
    SetResources(2, 3, 0);
    EXPECT_EQ(Shown(controller->chargeHint), "+40 charge next turn") << "the hint follows the ammo";

    // ResolveTurn runs up to its first pause inside the call, so the turn's own charge can be
    // checked before any Step.
    Task<> turn = controller->ResolveTurn();
    EXPECT_EQ(Resources(), "2 actions, 3 ammo, 10 charge") << "the turn's own charge comes first";
    Step(12);
    EXPECT_EQ(Resources(), "2 actions, 2 ammo, 20 charge") << "then one ammo per pause";
    // The hint counts a full next turn from the ammo still held: 10 + 2 * 10 = 30.
    EXPECT_EQ(Shown(controller->chargeHint), "+30 charge next turn");
    // These steps cover the pauses for the two remaining ammo, taking the charge from 20 to 40.
    Step(36);
    EXPECT_EQ(Resources(), "2 actions, 0 ammo, 40 charge");
    EXPECT_EQ(choiceCharge, 40) << "the choice comes only after the conversion";
    // Switching the toggle on stands in for the player ending the turn; the steps after it let the
    // task finish.
    controller->endTurnButton->isOn(true);
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(WeaponRulesTest, TurnStartsAndEndsPerWeapon) {
    {
        SCOPED_TRACE("dagger");
        Ref<DM::DaggerViewController> dagger = Make<DM::DaggerViewController>();
        Equip(dagger, {AbilityAsset<DM::DaggerAbility>({"Throw"})});
        SetResources(1, 0, 5);
        Task<> turn = dagger->ResolveTurn();
        // 5 charge plus the dagger's 20 per turn. The single action is neither refilled nor taken.
        EXPECT_EQ(Resources(), "1 actions, 0 ammo, 25 charge");
        dagger->endTurnButton->isOn(true);
        Step(20);
        EXPECT_TRUE(turn.IsCompleted());
        EXPECT_EQ(Resources(), "1 actions, 0 ammo, 25 charge") << "the dagger's turn end takes nothing";
    }
    {
        SCOPED_TRACE("spellbook");
        Ref<DM::SpellbookViewController> book = Make<DM::SpellbookViewController>();
        // No spells are needed here, since the book still has Run and Shuffle from Make.
        Equip(book, {});
        SetResources(1, 0, 5);
        Task<> turn = book->ResolveTurn();
        EXPECT_EQ(avatar->charge()->amount(), avatar->charge()->max()) << "charge filled";
        book->endTurnButton->isOn(true);
        Step(20);
        EXPECT_TRUE(turn.IsCompleted());
    }
}

TEST_F(WeaponRulesTest, HammerInertiaBuildsOnRepeatsAndFallsOnTheOthers) {
    Ref<DM::HammerViewController> controller = Make<DM::HammerViewController>();
    Equip(controller, {AbilityAsset<DM::HammerAbility>({"Smash"}), AbilityAsset<DM::HammerAbility>({"Sweep"})});
    Ref<DM::HammerAbility> a = controller->playerAbilities()[0].As<DM::HammerAbility>();
    Ref<DM::HammerAbility> b = controller->playerAbilities()[1].As<DM::HammerAbility>();
    // One full use, in the order the controller expects: select, pay, then end. Actions are topped
    // up first because each hammer ability spends one.
    auto use = [&](const Ref<PlayerAbility>& ability) {
        Engine::Discard(avatar->actions()->SetAmount(2));
        controller->selectedAbility = ability;
        controller->PayForAbility(ability);
        controller->OnAbilityEnd(ability);
        controller->selectedAbility = nullptr;
    };
    use(a);
    use(a);
    use(a);
    // Three uses in a row give 3. The single use of b that follows raises b to 1 and lowers a from
    // 3 to 2.
    EXPECT_EQ(a->combo()->amount(), 3);
    use(b);
    EXPECT_EQ(b->combo()->amount(), 1);
    EXPECT_EQ(a->combo()->amount(), 2);
    // Seven uses of b in total run into the cap, while a falls from 2 to 0 on the way and has uses
    // to spare, which sets up the floor check below.
    for (int i = 0; i < 6; ++i) use(b);
    EXPECT_EQ(b->combo()->amount(), DM::HammerAbility::kMaxCombo);

    // A consumable costs no action but still lowers every hammer's Inertia.
    std::shared_ptr<DM::ConsumableData> data = Engine::ScriptableObject::CreateInstance<DM::ConsumableData>();
    assets.push_back(data);
    Ref<GameObject> item = GameObject::New("Potion");
    // The item stays inactive until its data and ability are assigned, so nothing that runs on
    // activation finds them empty.
    item->SetActive(false);
    Ref<DM::Consumable> consumable = item->AddComponent<DM::Consumable>();
    consumable->data = Ref<DM::ConsumableData>(data);
    Ref<GameObject> child = GameObject::New("Potion Ability");
    child->transform()->SetParent(item->transform());
    Ref<DM::ConsumableAbility> potion = child->AddComponent<DM::ConsumableAbility>();
    potion->abilityData = Ref<DM::AbilityData>(MakeData({}));
    consumable->ability = potion;
    item->SetActive(true);
    // The potion is not among the abilities equipped on the hammer, so it is bound to the avatar
    // by hand.
    potion->Initialize(avatar, false);
    // Starting from one action makes a wrongly charged action visible, as the amount would drop to
    // 0.
    Engine::Discard(avatar->actions()->SetAmount(1));
    controller->selectedAbility = potion;
    controller->PayForAbility(potion);
    controller->OnAbilityEnd(potion);
    EXPECT_EQ(avatar->actions()->amount(), 1);
    EXPECT_EQ(a->combo()->amount(), 0) << "Inertia stops at 0";
    EXPECT_EQ(b->combo()->amount(), DM::HammerAbility::kMaxCombo - 1);
}

TEST_F(WeaponRulesTest, HammerAndSwordRefillActionsAtTheStartAndLoseThemAtTheEnd) {
    auto check = [this](const Ref<WeaponViewController>& controller) {
        // Emptied first, so that reaching the maximum can only come from the refill at the turn's
        // start.
        Engine::Discard(avatar->actions()->SetAmount(0));
        Task<> turn = controller->ResolveTurn();
        EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max());
        Step();
        EXPECT_EQ(controller->playerAbilities().Count(), 1);
        controller->endTurnButton->isOn(true);
        // The actions are gone as soon as the button is switched on, before any Step; only the
        // rest of the turn's end needs time.
        EXPECT_EQ(avatar->actions()->amount(), 0);
        Step(20);
        EXPECT_TRUE(turn.IsCompleted());
    };
    Ref<DM::HammerViewController> hammer = Make<DM::HammerViewController>();
    Equip(hammer, {AbilityAsset<DM::HammerAbility>({"Smash"})});
    check(hammer);
    Ref<DM::SwordViewController> sword = Make<DM::SwordViewController>();
    Equip(sword, {AbilityAsset<DM::SwordShieldAbility>({"Slash"})});
    check(sword);
}

// Works with positions in playerAbilities: 0 is Run, 1 is Shuffle and the spells start at 2.
// spreadIndex is the position of the drawn pair's first page, or -1 when there is no pair, so
// complete pairs start at 2, 4, 6 and so on.
class SpellbookTest : public WeaponRulesTest {
protected:
    // The spellbook with its two fixed abilities and `pairs` drawn pairs (plus a lone one when `odd`).
    void Build(int32_t pairs, bool odd = false) {
        book = Make<DM::SpellbookViewController>();
        std::vector<Ref<DM::AbilityData>> spells;
        // Names are taken in order without a bounds check, so the seven entries allow at most
        // three pairs plus the lone page.
        for (int32_t i = 0; i < pairs * 2 + (odd ? 1 : 0); ++i)
            spells.push_back(AbilityAsset<DM::SpellbookAbility>({names[static_cast<size_t>(i)]}));
        Equip(book, spells);
        Step();
    }
    // Buttons 0 and 1 hold the fixed abilities, 2 and 3 the drawn pair. "hidden" means the view is
    // inactive, "none" that it is active but has no ability. This overload hides the inherited
    // ones, hence the using-declaration below.
    std::string Shown(int32_t button) const {
        const Ref<DM::PlayerAbilityView>& view = book->abilityViews[static_cast<size_t>(button)];
        if (!view->gameObject()->activeSelf()) return "hidden";
        return view->ability() ? std::string(view->ability()->displayName().str()) : "none";
    }
    using WeaponRulesTest::Shown;

    std::vector<const char*> names = {"Ember", "Frost", "Spark", "Gust", "Stone", "Tide", "Odd"};
    Ref<DM::SpellbookViewController> book;
};

TEST_F(SpellbookTest, TheFixedAbilitiesComeFirstAndOneCompletePairIsDrawn) {
    Build(1);
    EXPECT_EQ(Shown(0), "Run");
    EXPECT_EQ(Shown(1), "Shuffle");
    EXPECT_EQ(book->spreadIndex, 2);
    EXPECT_EQ(Shown(2), "Ember");
    EXPECT_EQ(Shown(3), "Frost");
    // Passing true asks for a different pair than the current one, which a book with a single pair
    // cannot give.
    Engine::Discard(book->ShuffleSpread(true));
    EXPECT_EQ(book->spreadIndex, 2) << "the only pair stays when another is asked for";
    EXPECT_TRUE(book->IsAbilityInSpread(book->playerAbilities()[3], 2));
    EXPECT_FALSE(book->IsAbilityInSpread(book->playerAbilities()[3], 3)) << "no complete pair starts there";
    // An index of -1 stands for no spread and matches no ability, not even the first in the list.
    EXPECT_FALSE(book->IsAbilityInSpread(book->playerAbilities()[0], -1));
}

// A lone last page is drawn with the first one, so the book offers every page it holds.
TEST_F(SpellbookTest, ALoneLastPageIsDrawnWithTheFirst) {
    // Five spells at positions 2 to 6: pairs start at 2 and 4, and the lone page at 6.
    Build(2, true);
    std::set<std::string> seen;
    // Repeated draws give all three spreads a chance to appear. Stone is shown only by the spread
    // at 6, so finding it in the set also proves that the checks inside the branch ran.
    for (int round = 0; round < 40; ++round) {
        Engine::Discard(book->ShuffleSpread(true));
        seen.insert(Shown(2));
        seen.insert(Shown(3));
        if (book->spreadIndex == 6) {
            EXPECT_EQ(Shown(2), "Stone");
            EXPECT_EQ(Shown(3), "Ember");
            EXPECT_TRUE(book->IsAbilityInSpread(book->playerAbilities()[2], 6));
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Ember", "Frost", "Spark", "Gust", "Stone"}));
    // The lone page at 6 wraps round to the first spell at 2, whereas 5 is the second page of the
    // pair that starts at 4.
    EXPECT_EQ(book->PartnerOf(6), 2);
    EXPECT_EQ(book->PartnerOf(5), -1) << "no pair starts on the second page of one";
}

TEST_F(SpellbookTest, WithoutACompletePairTheSpreadButtonsHide) {
    // A single spell is both the first and the last page, so it has no other page to be drawn
    // with.
    Build(0, true);
    EXPECT_EQ(book->spreadIndex, -1);
    EXPECT_EQ(Shown(2), "hidden");
    EXPECT_EQ(Shown(3), "hidden");
}

TEST_F(SpellbookTest, ShufflingAwayTheSelectedPairDeselectsButKeepsAFixedSelection) {
    Build(3, true);
    Engine::Discard(avatar->charge()->SetAmount(50));
    for (int round = 0; round < 6; ++round) {
        // Kept aside because the shuffle overwrites spreadIndex.
        const int32_t before = book->spreadIndex;
        Ref<PlayerAbility> drawn = book->playerAbilities()[before];
        Engine::Discard(book->SelectAbility(drawn));
        Engine::Discard(book->ShuffleSpread(true));
        EXPECT_NE(book->spreadIndex, before);
        EXPECT_FALSE(book->isAbilitySelected());
    }
    // Run belongs to no spread, so replacing the pair must leave it selected.
    Ref<PlayerAbility> run = book->playerAbilities()[0];
    Engine::Discard(book->SelectAbility(run));
    Engine::Discard(book->ShuffleSpread(true));
    EXPECT_EQ(book->selectedAbility, run);
}

} // namespace
} // namespace TurnTests
