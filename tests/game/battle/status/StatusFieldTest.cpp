// Status fields: preview and live, applying under the avatar at the
// before-choice event, the six effects, and the HUD list of field kinds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/ApplyStatusEffect.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/avatar/ReduceActionsEffect.h"
#include "game/battle/avatar/ReduceAmmoEffect.h"
#include "game/battle/avatar/ReduceBlockEffect.h"
#include "game/battle/avatar/ReduceChargeEffect.h"
#include "game/battle/avatar/ReduceHealthEffect.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/avatar/StatusFieldListView.h"
#include "game/battle/avatar/StatusFieldView.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/battle/WeaponViewControllerDouble.h"
#include "StatusFixture.h"

namespace StatusTests {
namespace {

// An effect that notes its application, optionally held open on a gate.
class TracingFieldEffect : public DM::StatusFieldEffect {
public:
    std::string label;
    std::shared_ptr<std::vector<std::string>> trace;
    // Without a gate, Apply finishes at once. With one, it stays pending until the test calls
    // SetResult.
    std::shared_ptr<Engine::TaskCompletionSource<>> gate;
    // The label is written before the wait, so the trace shows when an effect starts, not when it
    // ends.
    Task<> Apply(Ref<Avatar>) override {
        trace->push_back(label);
        if (gate) {
            Task<> open = gate->task();
            co_await open;
        }
    }
};

// Fields react to the weapon controller's before-choice event, so the fixture gives the avatar a
// controller double and raises that event by hand. A test builds an inactive field object, adds
// effects, places it and then calls BeginChoosing to see what applies. The tracers of a test write
// into one shared trace.
class StatusFieldTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        Ref<GameObject> weaponObject = GameObject::New<Testing::WeaponViewControllerDouble>("Weapon");
        weapon = weaponObject->GetComponent<Testing::WeaponViewControllerDouble>();
        avatar->weapon(weapon);
        fieldTrace = std::make_shared<std::vector<std::string>>();
    }

    // An inactive field object: a circle area with its visual; the caller
    // adds effects, then places it.
    static Ref<GameObject> FieldObject(const char* name) {
        Ref<GameObject> go = GameObject::New(name);
        // Stays inactive so that the field wakes only in Place, when its collider, area and
        // effects are all there.
        go->SetActive(false);
        Ref<Engine::CircleCollider2D> circle = go->AddComponent<Engine::CircleCollider2D>();
        Ref<DM::StatusField> field = go->AddComponent<DM::StatusField>();
        field->areaCollider = circle;
        Ref<GameObject> area = GameObject::New("Area");
        area->transform()->SetParent(go->transform());
        field->areaTransform = area->transform();
        return go;
    }
    template <class E>
    static Ref<E> AddEffect(const Ref<GameObject>& go) {
        return go->AddComponent<E>();
    }
    Ref<TracingFieldEffect> AddTracer(const Ref<GameObject>& go, const char* label) {
        Ref<TracingFieldEffect> effect = AddEffect<TracingFieldEffect>(go);
        effect->label = label;
        effect->trace = fieldTrace;
        return effect;
    }
    // Wakes the field at the point, initialised with the radius, live unless told otherwise.
    static Ref<DM::StatusField> Place(const Ref<GameObject>& go, Vector2 at, float radius, bool live = true) {
        // Positioned before it is activated, so the field never wakes at the wrong spot.
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        go->SetActive(true);
        Ref<DM::StatusField> field = go->GetComponent<DM::StatusField>();
        // After Init the field has its size but is still a preview; only Activate makes it live.
        // Passing live as false therefore stops at the preview.
        field->Init(radius);
        if (live) field->Activate();
        return field;
    }
    // The controller's before-choice event, run to its end.
    void BeginChoosing() {
        // Handlers may need several frames, so the event is stepped to its end. The limit of 120
        // turns a handler that never finishes into a failed check instead of an endless loop.
        Task<> raised = weapon->onBeginChoosingAction->Invoke();
        StepUntil([&] { return raised.IsCompleted(); }, 120);
        ASSERT_TRUE(raised.IsCompletedSuccessfully());
    }
    void MoveAvatar(Vector2 to) {
        avatar->transform()->position(Vector3(to.x, to.y, 0.0f));
    }

    Ref<Testing::WeaponViewControllerDouble> weapon;
    std::shared_ptr<std::vector<std::string>> fieldTrace;
};

TEST_F(StatusFieldTest, APreviewShowsNothingLiveAndDoesNothingUntilActivated) {
    Ref<GameObject> prefab = FieldObject("Puddle");
    AddTracer(prefab, "applied");
    Ref<DM::StatusField> field = Place(prefab, Vector2(0, 0), 150.0f, false);
    EXPECT_TRUE(field->isPreview);
    EXPECT_EQ(field->areaCollider->radius(), 150.0f);
    // The visual is scaled to the diameter, so a radius of 150 gives 300 on each axis.
    EXPECT_EQ(field->areaTransform->localScale(), Vector3(300.0f, 300.0f, 300.0f));
    EXPECT_FALSE(field->areaTransform->gameObject()->activeSelf());
    EXPECT_EQ(fight->statusFields.Count(), 1) << "in the fight's list as soon as it exists";
    // The list holds previews too, while this count takes only live fields, hence 1 in the list
    // and 0 here.
    EXPECT_EQ(fight->statusFieldCount(), 0);
    BeginChoosing();
    EXPECT_TRUE(fieldTrace->empty()) << "a preview under the avatar does nothing";
    // The same field goes live without being placed again, so the single trace entry can only come
    // from the second event.
    field->Activate();
    EXPECT_TRUE(field->areaTransform->gameObject()->activeSelf());
    BeginChoosing();
    EXPECT_EQ(*fieldTrace, std::vector<std::string>{"applied"});
}

TEST_F(StatusFieldTest, AFieldAppliesOnceWhenTheAvatarStandsInItThenGoes) {
    Ref<GameObject> prefab = FieldObject("Puddle");
    AddTracer(prefab, "applied");
    Ref<DM::StatusField> field = Place(prefab, Vector2(0, 0), 100.0f);
    // Half a unit beyond the radius of 100. The avatar counts by its position and not by its size,
    // or it would already touch the circle here.
    MoveAvatar(Vector2(100.5f, 0));
    BeginChoosing();
    EXPECT_TRUE(fieldTrace->empty()) << "just outside the circle";
    EXPECT_TRUE(field);
    MoveAvatar(Vector2(99.0f, 0));
    BeginChoosing();
    Step();  // the field goes at the end of the frame
    // Raised once more with the avatar still in place; a field that stayed would add a second
    // entry to the trace.
    BeginChoosing();
    EXPECT_EQ(*fieldTrace, std::vector<std::string>{"applied"});
    EXPECT_FALSE(field);
    EXPECT_EQ(fight->statusFields.Count(), 0);
    EXPECT_EQ(weapon->onBeginChoosingAction->callbacks.Count(), 0) << "its handler left the controller";
}

TEST_F(StatusFieldTest, EffectsApplyInHierarchyOrderEachAwaited) {
    Ref<GameObject> prefab = FieldObject("Puddle");
    Ref<TracingFieldEffect> first = AddTracer(prefab, "root");
    // The root effect is held open, which makes it visible whether the child's effect waits for
    // it.
    first->gate = std::make_shared<Engine::TaskCompletionSource<>>();
    Ref<GameObject> child = GameObject::New("Child");
    // The field collects effects from its children as well, so the child must be attached before
    // Place wakes the field.
    child->transform()->SetParent(prefab->transform());
    AddTracer(child, "child");
    Ref<DM::StatusField> field = Place(prefab, Vector2(0, 0), 100.0f);
    ASSERT_EQ(field->effects.size(), 2u);
    // Called directly instead of through the event, because BeginChoosing would wait for a task
    // that stays pending until the gate opens.
    Task<> applied = field->TryApply(avatar);
    EXPECT_EQ(*fieldTrace, std::vector<std::string>{"root"}) << "the next waits for the first";
    // Opening the gate continues the waiting code within this call, so the child's entry is there
    // without a step.
    first->gate->SetResult();
    EXPECT_EQ(*fieldTrace, (std::vector<std::string>{"root", "child"}));
    EXPECT_TRUE(applied.IsCompletedSuccessfully());
}

// Each row places a field with one reduce effect under the avatar, raises the event and compares
// the counter before and after. The effects keep their initial amounts.
TEST_F(StatusFieldTest, ReduceEffectsTakeFromTheirCounters) {
    struct Case {
        const char* name;
        std::function<void(const Ref<GameObject>&)> add;
        // A function and not a value, since the counter is read twice, before and after the field
        // applies.
        std::function<int32_t()> read;
        int32_t before;
        int32_t expected;
    };
    // Charge and block are given an amount so there is something to take; the other counters use
    // what the avatar starts with.
    Engine::Discard(avatar->charge()->SetAmount(7));
    Engine::Discard(avatar->entity()->block()->Gain(3));
    // The order of the rows matters for block: its own row takes 3 down to 2, then the health row
    // spends 1 more. Health therefore stays at 3 and the final block is 1. Charge loses 5, from 7
    // to 2.
    const std::vector<Case> cases = {
        {"actions", [&](auto& p) { AddEffect<DM::ReduceActionsEffect>(p); }, [&] { return avatar->actions()->amount(); }, 2, 1},
        {"ammo", [&](auto& p) { AddEffect<DM::ReduceAmmoEffect>(p); }, [&] { return avatar->ammo()->amount(); }, 3, 2},
        {"block", [&](auto& p) { AddEffect<DM::ReduceBlockEffect>(p); }, [&] { return Block(); }, 3, 2},
        {"charge", [&](auto& p) { AddEffect<DM::ReduceChargeEffect>(p); }, [&] { return avatar->charge()->amount(); }, 7, 2},
        {"health", [&](auto& p) { AddEffect<DM::ReduceHealthEffect>(p); }, [&] { return Health(); }, 3, 3},
    };
    for (const Case& c : cases) {
        Ref<GameObject> prefab = FieldObject(c.name);
        c.add(prefab);
        EXPECT_EQ(c.read(), c.before) << c.name;
        Place(prefab, Vector2(0, 0), 50.0f);
        BeginChoosing();
        // Lets the used field disappear before the next row, where it would otherwise still lie
        // under the avatar.
        Step();
        EXPECT_EQ(c.read(), c.expected) << c.name;
    }
    EXPECT_EQ(Block(), 1) << "the health damage went to block first";
}

TEST_F(StatusFieldTest, ApplyStatusEffectTakesAFixedAmountOrABeastStatisticRoundedDown) {
    // The three numbers are strength 4, defense 5 and aggro 3, as the rows below read them.
    MakeBeast(4, 5, 3);
    struct Case {
        const char* name;
        DM::ApplyStatusEffect::ValueMode mode;
        int32_t value;
        DM::BeastStat stat;
        float multiplier;
        int32_t expected;
    };
    using Mode = DM::ApplyStatusEffect::ValueMode;
    // The multiplier applies in both modes: fixed 2 * 2.0 = 4, and aggro 3 * 0.5 = 1.5, which is
    // cut to 1. A statistic or mode outside the known ones gives 0; the last row's value of 5 is
    // not used as a fallback.
    const std::vector<Case> cases = {
        {"fixed", Mode::Fixed, 2, DM::BeastStat::Strength, 1.0f, 2},
        {"fixed doubled", Mode::Fixed, 2, DM::BeastStat::Strength, 2.0f, 4},
        {"strength", Mode::BeastStat, 0, DM::BeastStat::Strength, 1.0f, 4},
        {"defense", Mode::BeastStat, 0, DM::BeastStat::Defense, 1.0f, 5},
        {"half the aggro", Mode::BeastStat, 0, DM::BeastStat::Aggro, 0.5f, 1},
        {"unknown stat", Mode::BeastStat, 0, static_cast<DM::BeastStat>(9), 1.0f, 0},
        {"unknown mode", static_cast<Mode>(9), 5, DM::BeastStat::Strength, 1.0f, 0},
    };
    Ref<DM::DazedStatus> status = Prefab<DM::DazedStatus>("Dazed");
    for (const Case& c : cases) {
        Ref<DM::ApplyStatusEffect> effect =
            GameObject::New<DM::ApplyStatusEffect>("Apply")->GetComponent<DM::ApplyStatusEffect>();
        effect->statusEffect = status;
        effect->valueMode = c.mode;
        effect->value = c.value;
        effect->stat = c.stat;
        effect->multiplier = c.multiplier;
        EXPECT_EQ(effect->GetAmount(), c.expected) << c.name;
    }
    // Mode and multiplier are left as created, which acts as a fixed amount times 1, so a value of
    // 3 arrives on the avatar as 3.
    Ref<DM::ApplyStatusEffect> effect = GameObject::New<DM::ApplyStatusEffect>("Apply")->GetComponent<DM::ApplyStatusEffect>();
    effect->statusEffect = status;
    effect->value = 3;
    Task<> applied = effect->Apply(avatar);
    EXPECT_TRUE(applied.IsCompletedSuccessfully());
    Ref<StatusEffect> added = avatar->GetStatusEffectOfType<DM::DazedStatus>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->value()->amount(), 3);
}

// The HUD list of field kinds.
class FieldListTest : public StatusFieldTest {
protected:
    void SetUp() override {
        StatusFieldTest::SetUp();
        std::shared_ptr<GameObject> viewAsset = GameObject::NewAsset<DM::StatusFieldView>("FieldView");
        // Keeps the view asset alive beyond SetUp, because the pool makes its views from it later.
        prefabs.push_back(viewAsset);
        pool = GameObject::New<Kelmo::PrefabPool>("Pool")->GetComponent<Kelmo::PrefabPool>();
        pool->prefab = viewAsset->GetComponent<DM::StatusFieldView>();
        pool->prefabInScene = false;
        list = GameObject::New<DM::StatusFieldListView>("List")->GetComponent<DM::StatusFieldListView>();
        list->viewPool = pool;
    }
    Ref<Kelmo::PrefabPool> pool;
    Ref<DM::StatusFieldListView> list;
};

TEST_F(FieldListTest, TheKeyIsTheNameBeforeTheCloneMarker) {
    struct Case {
        const char* name;
        const char* key;
    };
    // The name is cut at the first marker, whatever its letter case, and everything after it is
    // dropped, such as a second marker or a trailing 7. Spaces around the rest are trimmed, so "
    // Acid Pool (clone)7" gives "Acid Pool". A name without a marker is its own key.
    for (const Case& c : {Case{"Puddle (Clone)", "Puddle"}, Case{"Puddle (Clone) (Clone)", "Puddle"},
                          Case{"  Acid Pool (clone)7", "Acid Pool"}, Case{"Bare", "Bare"}}) {
        Ref<DM::StatusField> field = GameObject::New<DM::StatusField>(c.name)->GetComponent<DM::StatusField>();
        EXPECT_EQ(DM::StatusFieldListView::BaseName(field), Engine::String(c.key)) << c.name;
    }
}

// Entries are counted per key: placing a field raises the count, destroying one lowers it, and the
// view goes only when the count reaches 0.
TEST_F(FieldListTest, TwoFieldsOfOneKindShareAnEntryUntilBothAreGone) {
    Ref<GameObject> prefab = FieldObject("Puddle");
    Ref<DM::StatusField> a = Place(prefab, Vector2(500, 0), 50.0f);
    // Its cloned name gives the same key as the first field, and it counts although it is only a
    // preview. With Thorns there are three fields but two entries.
    Ref<DM::StatusField> b = Place(FieldObject("Puddle (Clone)"), Vector2(-500, 0), 50.0f, false);
    Place(FieldObject("Thorns"), Vector2(0, 500), 50.0f);
    EXPECT_EQ(list->views.Count(), 2);
    EXPECT_EQ(list->counts.Get("Puddle"), 2);
    Ref<DM::StatusFieldView> entry = list->views.Get("Puddle");
    EXPECT_EQ(entry->statusField, a) << "the first field's data";
    // The destroyed field is the one whose data the entry shows, yet the entry must stay because
    // the count only falls from 2 to 1. Destruction takes effect in the Step that follows.
    Engine::Object::Destroy(Ref<Engine::Object>(a->gameObject()));
    Step();
    EXPECT_TRUE(list->views.ContainsKey("Puddle"));
    Engine::Object::Destroy(Ref<Engine::Object>(b->gameObject()));
    Step();
    EXPECT_FALSE(list->views.ContainsKey("Puddle"));
    EXPECT_EQ(list->counts.Get("Puddle"), 0) << "the count entry stays";
    // The view still in use belongs to Thorns; the Puddle view has gone back to the pool.
    EXPECT_EQ(pool->active.Count(), 1);
}

} // namespace
} // namespace StatusTests
