// Areas of effect: overlap passes and their enter and exit events, constant
// and once-only areas, flashing, previews, exits on disable, the query's
// limits, and the triangle area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "FightTestFixture.h"
#include "game/battle/fight/AbilityEffectListAttribute.h"
#include "game/battle/fight/ActiveEffectDefinition.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/battle/fight/TrigonAreaOfEffect.h"
#include "game/core/MeshGenerator.h"
#include "support/LogCapture.h"

namespace FightTests {
namespace {

using DM::AreaOfEffect;
using DM::Entity;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

// One raised event: "enter a b" or "exit a", with the area's list as the
// handler saw it ("inside a b").
struct Raised {
    // Both parts are stored as text when the handler runs, since the area's list goes on changing
    // afterwards.
    std::string event;
    std::string inside;
};

// Names are joined by single spaces, and an empty list gives an empty string. A null entry is
// written as "<null>" and not dereferenced, so it shows up as a failed comparison.
std::string Names(const AreaOfEffect::EntityList& list) {
    std::string out;
    for (const auto& entity : list) out += (out.empty() ? "" : " ") + (entity ? entity->name().str() : "<null>");
    return out;
}

class AreaOfEffectTest : public FightTest {
protected:
    // A 100 x 100 area at the origin, made inactive so that its fields are set before it wakes.
    Ref<AreaOfEffect> MakeArea(bool overlapOnce, bool isConstant) {
        Ref<GameObject> go = GameObject::New("Area");
        go->SetActive(false);
        auto box = go->AddComponent<Engine::BoxCollider2D>();
        box->size(Vector2(100, 100));
        box->isTrigger(true);
        auto area = go->AddComponent<AreaOfEffect>();
        area->overlapCollider = box;
        area->overlapOnce = overlapOnce;
        area->isConstant(isConstant);
        go->SetActive(true);
        // Watching starts after the area wakes and still misses nothing: a constant area makes its
        // first pass in the next Step, and the others pass when a test calls UpdateOverlap or
        // FlashAndDie.
        Watch(area);
        return area;
    }
    void Watch(const Ref<AreaOfEffect>& area) {
        // Builds the handler for one event name, so entrances and exits land in the same list in
        // the order they were raised.
        auto record = [this, area](const char* event) {
            return AreaOfEffect::OverlapEvent::SyncHandler::Bind(
                this, [this, area, event](std::shared_ptr<AreaOfEffect::EntityList> list) {
                    raised.push_back({std::string(event) + " " + Names(*list), Names(*area->entities())});
                });
        };
        area->onOverlapEnter->Add(record("enter"));
        area->onOverlapExit->Add(record("exit"));
    }
    // Leaves out the inside part, for tests in which just the events and their order matter.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& r : raised) out.push_back(r.event);
        return out;
    }
    // Shared by all watched areas and not emptied between them, so a test that loops over several
    // areas must clear it itself.
    std::vector<Raised> raised;
};

using Strings = std::vector<std::string>;

TEST_F(AreaOfEffectTest, AnEntityWithTwoCollidersInsideIsReportedOnce) {
    Ref<Entity> a = EntityAt("a", Vector2(10, 0));
    // EntityAt has already given a a box, so this is its second collider inside the area. The
    // query finds both, and the area must merge them into one entry.
    a->gameObject()->AddComponent<Engine::BoxCollider2D>()->size(Vector2(20, 20));
    EntityAt("b", Vector2(-20, 20));
    // The area reaches 50 from the origin, so this one is well outside.
    EntityAt("far", Vector2(500, 0));
    Ref<AreaOfEffect> area = MakeArea(true, false);

    Engine::Task<> pass = area->UpdateOverlap();
    EXPECT_TRUE(pass.IsCompletedSuccessfully());
    EXPECT_EQ(Events(), Strings{"enter a b"});
    EXPECT_EQ(Names(*area->entities()), "a b");
    EXPECT_TRUE(area->overlapStopped) << "a once-only area stops after its pass";
}

TEST_F(AreaOfEffectTest, APassRaisesTheExitsBeforeTheEntrancesWithTheListUpToDate) {
    Ref<Entity> a = EntityAt("a", Vector2(0, 0));
    Ref<Entity> b = EntityAt("b", Vector2(0, 30));
    Ref<AreaOfEffect> area = MakeArea(false, false);
    // The task can be dropped because the handlers here are synchronous: the pass is complete when
    // the call returns.
    Engine::Discard(area->UpdateOverlap());

    MoveTo(Ref<GameObject>(a->gameObject()), Vector2(300, 0));  // seen by the pass's own sync
    EntityAt("c", Vector2(30, 0));
    Engine::Discard(area->UpdateOverlap());

    // Three events and not four: b was inside in both passes and is not reported again. The second
    // pass first takes a out and raises its exit, then adds c and raises its entrance.
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0].event, "enter a b");
    EXPECT_EQ(raised[0].inside, "a b");
    EXPECT_EQ(raised[1].event, "exit a");
    EXPECT_EQ(raised[1].inside, "b") << "the exit handler sees the list without a";
    EXPECT_EQ(raised[2].event, "enter c");
    EXPECT_EQ(raised[2].inside, "b c");
    EXPECT_FALSE(area->overlapStopped);
}

TEST_F(AreaOfEffectTest, AConstantAreaPassesEveryFrameUntilItStops) {
    // Both settings run in one test body, so each round has to remove its own area and entities
    // before the next begins.
    for (bool overlapOnce : {false, true}) {
        SCOPED_TRACE(overlapOnce ? "once" : "repeating");
        // At the end of the repeating round the area still holds b, and destroying it raises an
        // exit that must not count towards the next round.
        raised.clear();
        Ref<Entity> a = EntityAt("a", Vector2(0, 0));
        Ref<AreaOfEffect> area = MakeArea(overlapOnce, true);
        Step();
        EXPECT_EQ(Events(), Strings{"enter a"});
        EntityAt("b", Vector2(20, 0));
        MoveTo(Ref<GameObject>(a->gameObject()), Vector2(400, 0));
        // Three frames still give one exit and one entrance, because a pass that finds no change
        // raises nothing.
        Step(3);
        if (overlapOnce)
            EXPECT_EQ(Events(), Strings{"enter a"}) << "silent after its first pass";
        else
            EXPECT_EQ(Events(), (Strings{"enter a", "exit a", "enter b"}));
        // Destroyed at once and not at the end of the frame, so that the next round's area cannot
        // find leftovers.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(area->gameObject()));
        for (const auto& entity : Engine::Object::FindObjectsOfType<Entity>())
            Engine::Object::DestroyImmediate(Ref<Engine::Object>(entity->gameObject()));
    }
}

TEST_F(AreaOfEffectTest, AFlashedAreaReportsEveryoneInsideOnceAndDies) {
    // With overlapOnce set (the default) the area has stopped when it dies and
    // raises no exit; without it, its death raises the exit of everyone inside.
    for (bool overlapOnce : {true, false}) {
        SCOPED_TRACE(overlapOnce ? "once" : "repeating");
        raised.clear();
        EntityAt("a", Vector2(0, 0));
        EntityAt("b", Vector2(0, -30));
        Ref<AreaOfEffect> area = MakeArea(overlapOnce, false);
        // A Ref tests as false once its object is destroyed, which makes go the sign that the area
        // has died.
        Ref<GameObject> go(area->gameObject());
        Engine::Task<> flash = area->FlashAndDie();
        // The pass runs inside the call itself, before the wait, so the entrances are already
        // recorded.
        EXPECT_EQ(Events(), Strings{"enter a b"});
        EXPECT_FALSE(flash.IsCompleted()) << "it waits flashTime first";
        int frames = StepUntil([&] { return !go; }, 20);
        // 0.1 s times 60 frames a second is 6 frames; the limit of 20 merely ends the loop if the
        // area does not die.
        EXPECT_EQ(frames, 6) << "0.1 s at 60 frames a second";
        EXPECT_TRUE(flash.IsCompletedSuccessfully());
        if (overlapOnce)
            EXPECT_EQ(Events(), Strings{"enter a b"});
        else
            EXPECT_EQ(Events(), (Strings{"enter a b", "exit a b"}));
        for (const auto& entity : Engine::Object::FindObjectsOfType<Entity>())
            Engine::Object::DestroyImmediate(Ref<Engine::Object>(entity->gameObject()));
    }
}

TEST_F(AreaOfEffectTest, APreviewNeverPassesAndRaisesNothing) {
    EntityAt("a", Vector2(0, 0));
    // Constant and repeating, this area would otherwise pass each frame and raise an exit when
    // destroyed. ShowAsPreview sets overlapStopped, which holds back both.
    Ref<AreaOfEffect> area = MakeArea(false, true);
    area->gameObject()->SetActive(false);
    area->ShowAsPreview();
    EXPECT_TRUE(area->gameObject()->activeSelf());
    EXPECT_TRUE(area->overlapStopped);
    Step(3);
    // Destroy takes effect later in the frame, so the Step after it is needed before the check
    // covers the area's death.
    Engine::Object::Destroy(Ref<Engine::Object>(area->gameObject()));
    Step();
    EXPECT_TRUE(raised.empty());
}

TEST_F(AreaOfEffectTest, DisablingRaisesTheExitWithTheListItselfUnlessStopped) {
    EntityAt("a", Vector2(0, 0));
    EntityAt("b", Vector2(10, 0));
    Ref<AreaOfEffect> area = MakeArea(false, false);
    Engine::Discard(area->UpdateOverlap());
    std::shared_ptr<AreaOfEffect::EntityList> handed;
    int token = 0;
    // Keeps the exit handler unfinished, so the test can look at the list between the raising of
    // the event and the clearing that follows it.
    auto gate = std::make_shared<Engine::TaskCompletionSource<>>();
    area->onOverlapExit->Add(AreaOfEffect::OverlapEvent::AsyncHandler::Bind(
        &token, [&handed, gate](std::shared_ptr<AreaOfEffect::EntityList> list) {
            handed = list;
            return gate->GetTask();
        }));

    // Disabling returns while the handler is still waiting. At this point the list is full
    // although the area is already disabled.
    area->enabled(false);
    EXPECT_EQ(handed, area->entities()) << "the list itself is handed over";
    EXPECT_EQ(Names(*handed), "a b") << "and cleared only once the handlers are done";
    // Completing the gate runs the rest of the exit at once, so the list is empty when SetResult
    // returns.
    gate->SetResult();
    EXPECT_EQ(area->entities()->Count(), 0);
    EXPECT_EQ(Events(), (Strings{"enter a b", "exit a b"}));

    // A stopped area keeps its list and raises nothing.
    area->enabled(true);
    // The list was cleared, so this pass fills it with a and b again.
    Engine::Discard(area->UpdateOverlap());
    area->overlapStopped = true;
    // Forgets the list from the first exit; otherwise the check below could not tell whether the
    // handler ran again.
    handed.reset();
    area->enabled(false);
    EXPECT_FALSE(handed);
    EXPECT_EQ(Names(*area->entities()), "a b");
}

TEST_F(AreaOfEffectTest, OnlyTheFirstThirtyTwoCollidersAreSeen) {
    std::vector<Ref<Entity>> made;
    // The entities stand at x = -20 to 19, all within the 50 the area reaches, so position
    // excludes none of them.
    for (int i = 0; i < 40; ++i) made.push_back(EntityAt(("e" + std::to_string(i)).c_str(), Vector2(i - 20.0f, 0)));
    Ref<AreaOfEffect> area = MakeArea(true, false);
    Engine::Discard(area->UpdateOverlap());
    // The first 32 of the 40 are kept. The last eight, e32 to e39, are dropped without an error,
    // so a crowded area can miss entities.
    ASSERT_EQ(area->entities()->Count(), AreaOfEffect::kOverlapBufferSize);
    for (int i = 0; i < AreaOfEffect::kOverlapBufferSize; ++i)
        EXPECT_EQ((*area->entities())[i], made[static_cast<size_t>(i)]) << "in the query's order";
}

TEST_F(AreaOfEffectTest, TheQueryKeepsEveryLayerLeavesTriggersOutAndLooksOnTheColliderOnly) {
    Ref<Entity> masked = EntityAt("masked", Vector2(0, 0));
    // Layer 20 is not in the mask set below, which holds layer 3 alone, yet the entity is found.
    masked->gameObject()->layer(20);
    Ref<Entity> trigger = EntityAt("trigger", Vector2(10, 0));
    // A trigger collider is left out of the results even though its entity stands inside.
    trigger->GetComponent<Engine::BoxCollider2D>()->isTrigger(true);
    // The parent is an entity without a collider, and the child has a collider but no entity. The
    // area looks for an entity on the collider's own object and does not climb to the parent, so
    // neither is reported.
    Ref<GameObject> parent = GameObject::New<Entity>("parent");
    Ref<GameObject> child = Box("child", Vector2(20, 0), Vector2(10, 10));
    child->transform()->SetParent(parent->transform());

    Ref<AreaOfEffect> area = MakeArea(true, false);
    area->overlapMask = 1 << 3;  // kept, but it restricts nothing
    Engine::Discard(area->UpdateOverlap());
    EXPECT_EQ(Events(), Strings{"enter masked"});
}

TEST_F(AreaOfEffectTest, HiddenVisualsLeaveTheAreaWorking) {
    EntityAt("a", Vector2(0, 0));
    Ref<AreaOfEffect> area = MakeArea(true, false);
    auto own = area->gameObject()->AddComponent<Engine::SpriteRenderer>();
    Ref<GameObject> child = GameObject::New("Glow");
    child->transform()->SetParent(area->transform());
    auto childRenderer = child->AddComponent<Engine::SpriteRenderer>();
    // Switches off the renderers on the area and on its children, not the objects themselves, so
    // the collider stays active and passes still work.
    area->HideVisuals();
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(childRenderer->enabled());
    Engine::Discard(area->UpdateOverlap());
    EXPECT_EQ(Events(), Strings{"enter a"});
}

TEST_F(AreaOfEffectTest, AResetAreaStandsOnTheAreaLayer) {
    Ref<AreaOfEffect> area = MakeArea(true, false);
    area->Reset();
    EXPECT_EQ(area->gameObject()->layer(), static_cast<int32_t>(DM::GameLayer::AreaOfEffect));
}

TEST_F(AreaOfEffectTest, AStepIntervalAreaNeedsAnIntervalOfAtLeastOne) {
    // An interval of 0 is accepted for Carried; the lower limit of 1 holds for StepInterval, whose
    // constructor call throws below it.
    DM::AoeData carried(Ref<AreaOfEffect>(), DM::AoeBehavior::Carried, 0);
    EXPECT_EQ(carried.scale, 1.0f);
    DM::AoeData stepped(Ref<AreaOfEffect>(), DM::AoeBehavior::StepInterval, 2);
    EXPECT_EQ(stepped.stepInterval, 2);
    EXPECT_THROW(DM::AoeData(Ref<AreaOfEffect>(), DM::AoeBehavior::StepInterval, 0),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(AreaOfEffectTest, TheSmallDeclarationsCarryWhatTheyAreGiven) {
    DM::AbilityEffectListAttribute attribute(Engine::TypeOf<DM::ActiveEffectDefinition>());
    // The attribute keeps a pointer to the type, so this compares addresses and relies on TypeOf
    // returning the same object for each call.
    EXPECT_EQ(attribute.type, &Engine::TypeOf<DM::ActiveEffectDefinition>());
    EXPECT_TRUE(Engine::ScriptableObject::CreateInstance<DM::ActiveEffectDefinition>());
}

class TrigonAreaTest : public AreaOfEffectTest {
protected:
    void SetUp() override {
        AreaOfEffectTest::SetUp();
        Ref<GameObject> go = GameObject::New("Trigon");
        go->SetActive(false);
        // Position (100,50) and scale 2 make local and world points differ: local = (world -
        // position) / 2. A SetPoints that skipped either step would fail the path checks.
        go->transform()->position(Vector3(100, 50, 0));
        go->transform()->localScale(Vector3(2, 2, 1));
        auto polygon = go->AddComponent<Engine::PolygonCollider2D>();
        polygon->isTrigger(true);
        area = go->AddComponent<AreaOfEffect>();
        area->overlapCollider = polygon;
        trigon = go->AddComponent<DM::TrigonAreaOfEffect>();
        // The references are filled in while the object is inactive, so they are in place when the
        // components wake.
        trigon->polygonCollider = polygon;
        trigon->meshGenerator = go->AddComponent<DM::MeshGenerator>();
        go->SetActive(true);
        Watch(area);
    }
    Ref<AreaOfEffect> area;
    Ref<DM::TrigonAreaOfEffect> trigon;
};

TEST_F(TrigonAreaTest, ThreeWorldPointsShapeTheAreaInItsOwnSpace) {
    Testing::LogCapture log;
    EXPECT_EQ(trigon->aoe(), area);
    trigon->SetPoints(Engine::List<Vector3>{{100, 50, 0}, {300, 50, 0}, {100, 250, 0}});
    EXPECT_TRUE(log.empty());
    // (100,50) lies on the position and becomes (0,0); (300,50) becomes (200/2, 0) = (100,0);
    // (100,250) becomes (0, 200/2) = (0,100). Collider and mesh outline must hold the same three
    // points, or the visible shape would not match the area that is tested.
    const std::vector<Vector2> local{{0, 0}, {100, 0}, {0, 100}};
    EXPECT_EQ(trigon->polygonCollider->GetPath(0), local);
    ASSERT_TRUE(trigon->meshGenerator->outline);
    EXPECT_EQ(*trigon->meshGenerator->outline, local);
    EXPECT_TRUE(trigon->meshGenerator->meshFilter()->sharedMesh()) << "the mesh was rebuilt";

    // In local space this is (25,25), and 25 + 25 is below 100, so it lies inside the long side.
    // The next one is (80,80), whose sum of 160 puts it outside.
    EntityAt("inside", Vector2(150, 100));
    EntityAt("beyond the long side", Vector2(260, 210));  // inside the bounding box, outside the triangle
    Engine::Discard(area->UpdateOverlap());
    EXPECT_EQ(Events(), Strings{"enter inside"});
}

TEST_F(TrigonAreaTest, ExtraPointsAreIgnoredAfterAnError) {
    Testing::LogCapture log;
    // The first three points are used and the fourth is dropped, so the shape is the same as with
    // three; the error is logged but does not stop the call.
    trigon->SetPoints(Engine::List<Vector3>{{100, 50, 0}, {300, 50, 0}, {100, 250, 0}, {500, 500, 0}});
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("4")) << "the error names the count";
    EXPECT_EQ(trigon->polygonCollider->GetPath(0), (std::vector<Vector2>{{0, 0}, {100, 0}, {0, 100}}));
}

TEST_F(TrigonAreaTest, TooFewPointsLeaveTheAreaAsItWas) {
    // Gives the area a valid shape first, so the test can see whether the failing call changes it.
    // The log capture starts after this, and its one error comes from the second call.
    trigon->SetPoints(Engine::List<Vector3>{{100, 50, 0}, {300, 50, 0}, {100, 250, 0}});
    Testing::LogCapture log;
    // Two points make no triangle: the call logs the count and returns before it touches either
    // the collider path or the outline.
    trigon->SetPoints(Engine::List<Vector3>{{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("2"));
    EXPECT_EQ(trigon->polygonCollider->GetPath(0), (std::vector<Vector2>{{0, 0}, {100, 0}, {0, 100}}));
    EXPECT_EQ(trigon->meshGenerator->outline->size(), 3u);
}

} // namespace
} // namespace FightTests
