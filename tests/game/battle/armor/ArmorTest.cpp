// Armour sets and snail charms in a fight: what each armour effect changes
// when it starts and undoes when the set goes, the order in which the set's
// and the charms' effects start, bonus tiles redrawn after every set-up,
// permanent protection, and the HUD icons of the armour worn.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/battle/avatar/ArmorEffect.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/ArmorOrSnailView.h"
#include "game/battle/avatar/ArmorResourceEffects.h"
#include "game/battle/avatar/ArmorSet.h"
#include "game/battle/avatar/ArmorStatEffects.h"
#include "game/battle/avatar/BaseBonusModifier.h"
#include "game/battle/avatar/BonusTileEffect.h"
#include "game/battle/avatar/CrackedModifier.h"
#include "game/battle/avatar/PermanentProtectionEffect.h"
#include "game/battle/avatar/SnailCharm.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/data/ArmorSetData.h"
#include "game/data/SnailCharmData.h"
#include "engine/assets/ScriptableObject.h"
#include "game/battle/modifiers/ModifierFixture.h"

namespace ArmorTests {
namespace {

using DM::ArmorEffect;
using DM::ArmorSet;
using DM::SnailCharm;
using Engine::GameObject;
using Engine::Ref;
using ModifierTests::ModifierTest;
using Trace = std::vector<std::string>;

// Notes its start and stop in a shared trace.
class RecordingEffect : public ArmorEffect {
public:
    std::string label;
    std::shared_ptr<Trace> trace;
    // The suffix would spoil the expected trace, so the order test also checks that an effect
    // knows its avatar by the time it starts.
    void StartListeners() override { trace->push_back("start " + label + (avatar() ? "" : " without avatar")); }
    void StopListeners() override { trace->push_back("stop " + label); }
};

// Does nothing of its own, so if it vanishes from the avatar something else removed it.
class PlainStatus : public DM::StatusEffect {
public:
    void StartListeners() override {}
    void StopListeners() override {}
};

// Members are public because the case table's lambdas reach them through an ArmorTest reference,
// which protected access would not allow from a derived test class.
class ArmorTest : public ModifierTest {
public:
    Ref<ArmorSet> NewSet(const char* name = "Armour") { return GameObject::New(name)->AddComponent<ArmorSet>(); }
    Ref<SnailCharm> NewCharm(const char* name = "Charm") { return GameObject::New(name)->AddComponent<SnailCharm>(); }
    // An effect added to a set's or a charm's object before it wakes is what
    // a prefab holds; in code the holder looks again.
    template <class E>
    Ref<E> Add(const Ref<ArmorSet>& set) {
        Ref<E> effect = set->gameObject()->AddComponent<E>();
        // Replaces the whole list with the object's effects in component order, the order in which
        // they are then started.
        set->armorEffects = set->GetComponents<ArmorEffect>();
        return effect;
    }
    // The same for a charm, which keeps a list of its own; the set's list does not take in its
    // charms' effects.
    template <class E>
    Ref<E> Add(const Ref<SnailCharm>& charm) {
        Ref<E> effect = charm->gameObject()->AddComponent<E>();
        charm->armorEffects = charm->GetComponents<ArmorEffect>();
        return effect;
    }
    // Unlike Add, this leaves the holder's armorEffects alone. The caller must refresh the list
    // after its last recorder, or the holder will not know of them.
    Ref<RecordingEffect> Recorder(const Ref<GameObject>& holder, const std::string& label) {
        Ref<RecordingEffect> effect = holder->AddComponent<RecordingEffect>();
        effect->label = label;
        effect->trace = trace;
        return effect;
    }
    // Counts marked parts and not marks: a part with two marks would count once, and a mark
    // attached to no part would not count at all.
    int BonusMarks() const {
        int n = 0;
        for (const auto& part : Parts()) n += part->HasTileModifier<DM::BonusActionModifier>() ? 1 : 0;
        return n;
    }

    // One trace for all recorders of a test, so entries of the set and of its charms fall into a
    // single order.
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    // Keeps prefab assets alive until the fixture goes, beyond the locals of the test body.
    std::vector<std::shared_ptr<GameObject>> assets;
};

// ---------------------------------------------------------------------------
// Start-up of each effect, and what stopping undoes

TEST_F(ArmorTest, EachEffectChangesTheAvatarWhenStartedAndUndoesItsLastingPartWhenTheSetGoes) {
    using A = DM::Avatar;
    // A row attaches its effects to a set, then reads one piece of the avatar's state as text at
    // three moments: before equipping, while worn and after the set is destroyed.
    struct Case {
        const char* name;
        std::function<void(ArmorTest&, const Ref<ArmorSet>&)> add;
        std::function<std::string(A&)> read;
        std::string fresh, started, stopped;
    };
    // Turns a getter of the avatar into a reader, so a row only has to name the resource. The text
    // is amount/maximum, as in "5/55".
    auto resource = [](std::shared_ptr<DM::Resource> (A::*get)() const) {
        return [get](A& a) { return (a.*get)()->ToString().str(); };
    };
    auto health = [](A& a) { return a.entity()->health()->ToString().str(); };
    auto block = [](A& a) { return a.entity()->block()->ToString().str(); };
    // Runs several base values through the stat, since a bonus may depend on the base: avatar
    // steps turn 1, 2 and 4 into 1, 3 and 6, a gain of 0, 1 and 2. Every number is followed by a
    // space, hence the trailing space in the expected texts.
    auto stat = [](std::shared_ptr<DM::PlayerStat> (A::*get)() const, std::vector<int> bases) {
        return [get, bases](A& a) {
            std::string out;
            for (int base : bases) out += std::to_string((a.*get)()->Calculate(base)) + " ";
            return out;
        };
    };
    // The third text tells lasting from one-time changes. Maximums and stats return to their old
    // values, but what was gained stays where the maximum allows: charge goes from 5/55 to 5/50
    // and block remains 5, while health at 8/8 is cut back to 3/3.
    const std::vector<Case> cases{
        {"actions", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseActionsEffect>(s); },
         resource(&A::actions), "2/2", "3/3", "3/2"},  // actions may stay above their maximum
        {"max health", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseMaxHealthEffect>(s); }, health,
         "3/3", "8/8", "3/3"},
        {"max charge", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseMaxChargeEffect>(s); },
         resource(&A::charge), "0/50", "5/55", "5/50"},
        {"starting block", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseStartingBlockEffect>(s); },
         block, "0", "5", "5"},
        {"starting charge", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseStartingChargeEffect>(s); },
         resource(&A::charge), "0/50", "5/50", "5/50"},
        {"avatar steps", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseAvatarStepsEffect>(s); },
         stat(&A::avatarSteps, {1, 2, 4}), "1 2 4 ", "1 3 6 ", "1 2 4 "},
        {"projectile steps", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseProjectileStepsEffect>(s); },
         stat(&A::projectileSteps, {3}), "3 ", "4 ", "3 "},
        {"essence bounces", [](ArmorTest& t, const Ref<ArmorSet>& s) { t.Add<DM::IncreaseEssenceBouncesEffect>(s); },
         stat(&A::essenceActivations, {1}), "1 ", "2 ", "1 "},
        {"pickup radius, twice",
         [](ArmorTest& t, const Ref<ArmorSet>& s) {
             // Two charms with the same effect must add up, 1 + 1 + 1 = 3, and both must be undone
             // although only the set is destroyed.
             for (const char* name : {"Charm A", "Charm B"}) {
                 Ref<SnailCharm> charm = t.NewCharm(name);
                 t.Add<DM::IncreasePickupRadiusEffect>(charm);
                 s->AddSnail(charm);
             }
         },
         stat(&A::pickupRadius, {1}), "1 ", "3 ", "1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one avatar, and the row before may have left it with 3/2 actions or 5
        // block. Joining the fight again has to bring it back to the fresh state, which the first
        // check confirms.
        avatar->JoinFight();
        Step();
        EXPECT_EQ(c.read(*avatar), c.fresh);
        Ref<ArmorSet> set = NewSet();
        c.add(*this, set);
        set->EquipTo(avatar);
        Step();
        EXPECT_EQ(c.read(*avatar), c.started);
        // The step that follows lets the destruction take place and the effects stop before the
        // state is read.
        Engine::Object::Destroy(set->gameObject());
        Step();
        EXPECT_EQ(c.read(*avatar), c.stopped);
    }
}

// Each holder gets its own recorders, so the trace shows both the order between holders and the
// order within one.
TEST_F(ArmorTest, TheSetsEffectsStartBeforeItsCharmsEachInComponentOrder) {
    Ref<ArmorSet> set = NewSet();
    Recorder(set->gameObject(), "set 1");
    Recorder(set->gameObject(), "set 2");
    // Needed after Recorder, which does not refresh the set's list.
    set->armorEffects = set->GetComponents<ArmorEffect>();
    for (const char* name : {"charm A", "charm B"}) {
        Ref<SnailCharm> charm = NewCharm(name);
        Recorder(charm->gameObject(), name);
        charm->armorEffects = charm->GetComponents<ArmorEffect>();
        set->AddSnail(charm);
        // The charm hangs under the set as soon as it is added, before anyone wears the set.
        EXPECT_EQ(charm->transform()->parent(), set->transform());
    }
    // Building the set and adding charms must start nothing; that waits for EquipTo.
    EXPECT_TRUE(trace->empty());
    set->EquipTo(avatar);
    EXPECT_EQ(set->transform()->parent(), avatar->transform());
    // Only the set is destroyed. The charms, being its children, go with it, and that is where
    // their stop entries come from.
    Engine::Object::Destroy(set->gameObject());
    Step();
    // Stops run in the same order as starts, not in reverse.
    EXPECT_EQ(*trace, (Trace{"start set 1", "start set 2", "start charm A", "start charm B", "stop set 1",
                             "stop set 2", "stop charm A", "stop charm B"}));
}

// An effect that never started has nothing to undo, and stopping it regardless could take away
// bonuses the avatar was never given.
TEST_F(ArmorTest, ASetNeverEquippedStopsNothing) {
    Ref<ArmorSet> set = NewSet();
    Recorder(set->gameObject(), "set");
    set->armorEffects = set->GetComponents<ArmorEffect>();
    Engine::Object::Destroy(set->gameObject());
    Step();
    EXPECT_TRUE(trace->empty());
}

// ---------------------------------------------------------------------------
// Bonus tiles

TEST_F(ArmorTest, BonusTilesAreRedrawnAfterEverySetupAmongIntactScalesWithoutModifiers) {
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset("Bonus");
    prefab->AddComponent<DM::BonusActionModifier>();
    assets.push_back(prefab);
    Ref<ArmorSet> set = NewSet();
    Ref<DM::BonusTileEffect> effect = Add<DM::BonusTileEffect>(set);
    effect->tileModifierPrefab = prefab->GetComponent<DM::BonusActionModifier>();
    // Asks for more tiles than can qualify, so the draw has to settle for the two that exist and
    // the result does not depend on chance.
    effect->amount = 3;
    set->EquipTo(avatar);
    // Done before the first draw, so that s3 is no longer an intact scale when candidates are
    // gathered.
    ASSERT_TRUE(Run(s3->entity()->Die({}, false, false, true, nullptr)));  // popped

    // Raised by hand in place of a full set-up; the effect is expected to listen to it from the
    // moment the set is worn.
    ASSERT_TRUE(Run(b->beast->onPostSetup->Invoke()));
    EXPECT_EQ(BonusMarks(), 2);  // only s1 and s2 qualify
    EXPECT_TRUE(s1->HasTileModifier<DM::BonusActionModifier>());
    EXPECT_TRUE(s2->HasTileModifier<DM::BonusActionModifier>());

    // One used up by an impact; the other still in place is taken away first.
    ASSERT_TRUE(Run(s1->entity()->Impact(ImpactOn(s1))));
    // Lets the mark used up by the impact disappear before the next draw.
    Step();
    ASSERT_TRUE(Run(b->beast->onPostSetup->Invoke()));
    // The marks just replaced need a frame to be gone, or the count of live objects below would
    // still include them.
    Step();
    EXPECT_EQ(BonusMarks(), 2);
    // The first count looks at parts and this one at all live marks, so an old mark taken off its
    // part but never destroyed would show up here.
    EXPECT_EQ(static_cast<int>(Engine::Object::FindObjectsOfType<DM::BonusActionModifier>().size()), 2);

    // No scale free of modifiers: the old marks go and none come.
    Engine::Object::Destroy(set->gameObject());
    // The first set is gone after this step, so only the other set's effect answers the next
    // set-up.
    Step();
    Ref<ArmorSet> other = NewSet("Other");
    Ref<DM::BonusTileEffect> again = Add<DM::BonusTileEffect>(other);
    again->tileModifierPrefab = prefab->GetComponent<DM::BonusActionModifier>();
    other->EquipTo(avatar);
    // The marks come off by hand and a cracked modifier takes their place on both scales. With s3
    // dead no candidate is left, and the draw must end with zero marks and without failing.
    s1->RemoveTileModifier(std::type_index(typeid(DM::BonusActionModifier)));
    s2->RemoveTileModifier(std::type_index(typeid(DM::BonusActionModifier)));
    Put<DM::CrackedModifier>(s1, "Cracked");
    Put<DM::CrackedModifier>(s2, "Cracked");
    ASSERT_TRUE(Run(b->beast->onPostSetup->Invoke()));
    EXPECT_EQ(BonusMarks(), 0);
}

// ---------------------------------------------------------------------------
// Protection

TEST_F(ArmorTest, PermanentProtectionRemovesANegativeStatusAsItArrives) {
    Ref<ArmorSet> set = NewSet();
    Ref<DM::PermanentProtectionEffect> protection = Add<DM::PermanentProtectionEffect>(set);
    // A sound of its own lets the test count how often the protection acted.
    protection->triggerSound = "event:/armour/protect";
    set->EquipTo(avatar);

    std::shared_ptr<GameObject> bad = GameObject::NewAsset("Bad");
    Ref<PlainStatus> negative = bad->AddComponent<PlainStatus>();
    negative->effectType = DM::EffectType::Negative;
    std::shared_ptr<GameObject> good = GameObject::NewAsset("Good");
    // The effect type is left at its default, which the protection must not take for negative.
    Ref<PlainStatus> positive = good->AddComponent<PlainStatus>();

    avatar->AddStatusEffect(negative, 2);
    // No frame is stepped in between, so the removal must be complete when AddStatusEffect
    // returns.
    EXPECT_EQ(avatar->statusEffects.Count(), 0);
    avatar->AddStatusEffect(positive, 2);
    EXPECT_EQ(avatar->statusEffects.Count(), 1);
    int sounds = 0;
    // The comparison adds 1 or 0. A total of 1 after two statuses means that the positive one did
    // not trigger the effect.
    for (const std::string& sound : Sounds()) sounds += sound == "event:/armour/protect";
    EXPECT_EQ(sounds, 1);
}

// ---------------------------------------------------------------------------
// HUD

TEST_F(ArmorTest, TheInfoListShowsTheWornSetAndThenEachCharm) {
    Ref<GameObject> entry = GameObject::New("Entry");
    Ref<DM::ArmorOrSnailView> view = entry->AddComponent<DM::ArmorOrSnailView>();
    Ref<DM::ArmorInfoListView> list = GameObject::New("Armour HUD")->AddComponent<DM::ArmorInfoListView>();
    // The pool and its prefab are wired by hand and must be in place before SetAvatar, which takes
    // its views from them.
    list->viewPool = GameObject::New("Pool")->AddComponent<Kelmo::PrefabPool>();
    list->viewPool->prefab = view;

    // An avatar without a set is valid input and leaves the list empty.
    list->SetAvatar(avatar);  // wears nothing
    EXPECT_EQ(list->viewPool->active.Count(), 0);

    auto armorData = Engine::ScriptableObject::CreateInstance<DM::ArmorSetData>();
    armorData->displayName = "Shell";
    armorData->description = "Hard.";
    Ref<ArmorSet> set = NewSet();
    set->data = Ref<DM::ArmorSetData>(armorData);
    // Holds the charm data until the titles have been read.
    std::vector<std::shared_ptr<DM::SnailCharmData>> charms;
    for (const char* name : {"Ember", "Moss"}) {
        charms.push_back(Engine::ScriptableObject::CreateInstance<DM::SnailCharmData>());
        charms.back()->displayName = name;
        Ref<SnailCharm> charm = NewCharm(name);
        charm->data = Ref<DM::SnailCharmData>(charms.back());
        set->AddSnail(charm);
    }
    set->EquipTo(avatar);
    // Called a second time because the first call came before the set was worn and had nothing to
    // show.
    list->SetAvatar(avatar);

    std::vector<std::string> titles;
    // Reads the views in the pool's order, so the comparison below checks the sequence as well as
    // the texts: the set first, then the charms as they were added.
    for (const Ref<DM::ArmorOrSnailView>& shown : list->viewPool->GetAll<DM::ArmorOrSnailView>())
        titles.push_back(shown->GetTooltipTitleString().str() + ": " + shown->GetTooltipDescriptionString().str());
    EXPECT_EQ(titles, (std::vector<std::string>{"Shell: Hard.", "Ember: ", "Moss: "}));
}

} // namespace
} // namespace ArmorTests
