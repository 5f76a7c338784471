// The shot's areas of effect: when each behaviour places its area, the
// announcement before the area takes effect, the relayed overlaps, the
// carried area, and the explicit forms.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "ProjectileFixture.h"

namespace ProjectileTests {
namespace {

// Flies shots that carry area data and checks when an area appears, where, and which events
// surround it. A test attaches an AoeData to a shot, hangs a ShotRecorder on it, then aims,
// launches and steps frames until the flight task completes. The recorder's trace fixes the order
// of area, step, impact and end entries, while its lists hold the areas and the overlapped names.
// The last test calls the flash methods directly, without a flight.
constexpr float kFast = 1.0e6f;
constexpr float kSlow = 2000.0f;

class AreaTest : public ProjectileTest {
protected:
    // A plain target an area can find: an entity on a layer no cast uses.
    static Ref<GameObject> Target(const char* name, Vector2 centre) {
        return Box(name, 0, centre, Vector2(20, 20), true);
    }
};

// Seven steps with an interval of 3 give areas at boundaries 3 and 6, that is at 300 and 600
// units; boundary 7 closes the flight without one.
TEST_F(AreaTest, AnAreaEveryFewStepsFlashesOnItsBoundaryBeforeTheStepEvent) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 7, kFast);
    shot->aoeData = std::make_shared<DM::AoeData>(MakeAreaPrefab(5.0f), DM::AoeBehavior::StepInterval, 3);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    EXPECT_EQ(recorder->trace,
              (Trace{"stop aiming", "start", "step 1", "step 2", "area at (300,0)", "step 3", "step 4", "step 5",
                     "area at (600,0)", "step 6", "step 7", "move", "end"}));
}

TEST_F(AreaTest, TheAnnouncementComesBeforeTheAreaTakesEffect) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 2, kFast);
    shot->aoeData = std::make_shared<DM::AoeData>(MakeAreaPrefab(50.0f), DM::AoeBehavior::EndOfMove, 0);
    shot->aoeData->scale = 2.0f;
    Target("Target", Vector2(260, 0));  // inside the doubled radius around the end (201, 0)
    auto recorder = ShotRecorder::Watch(shot);
    // Both counters start at -1, so the checks for 0 below also fail if the announcement handler
    // never ran.
    int handlersAtSpawn = -1;
    int insideAtSpawn = -1;
    shot->onAoeSpawn->Add(Projectile::AoeSpawnEvent::SyncHandler::Bind(this, [&](Ref<Projectile>, Ref<AreaOfEffect> area) {
        handlersAtSpawn = area->onOverlapEnter->callbacks.Count();
        insideAtSpawn = area->entities()->Count();
        EXPECT_NEAR(area->transform()->up().x, 1.0f, 1e-4f) << "it faces the last leg of the path";
        EXPECT_NEAR(area->transform()->localScale().x, 2.0f, 1e-6f);
    }));
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    EXPECT_EQ(handlersAtSpawn, 0) << "the overlap relay is added after the announcement";
    EXPECT_EQ(insideAtSpawn, 0) << "no overlap pass before the announcement";
    EXPECT_EQ(recorder->overlapped, std::vector<std::string>{"Target"});
    EXPECT_EQ(recorder->trace,
              (Trace{"stop aiming", "start", "step 1", "step 2", "move", "area at (201,0)", "overlap", "end"}));
}

// A pierce into a body, then a bounce off the wall behind it: which impacts
// flash the shot's area.
struct ImpactAreaCase {
    const char* name;
    DM::AoeBehavior behavior;
    // Flashes expected, counted from the first impact on. At most 2, because the test uses it to
    // index the two recorded impacts.
    size_t areas;
};

class ImpactAreaTest : public AreaTest, public ::testing::WithParamInterface<ImpactAreaCase> {};

// With a radius of 10 the shot touches the body from x = 80 and turns at 239, a unit short of
// contact with the wall face at 250. Impact 0 is therefore the pierce and impact 1 the bounce,
// which counts although the wall has no entity.
TEST_P(ImpactAreaTest, ImpactAreasFlashAtTheirImpacts) {
    const ImpactAreaCase& c = GetParam();
    Body("Body", Vector2(145, 0), Vector2(110, 400));  // x 90 to 200
    Wall("Wall", Vector2(300, 0), Vector2(100, 400), false);
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 6, kSlow);
    shot->aoeData = std::make_shared<DM::AoeData>(MakeAreaPrefab(5.0f), c.behavior, 0);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    ASSERT_EQ(recorder->impacts.size(), 2u);
    ASSERT_EQ(recorder->spawned.size(), c.areas) << c.name;
    for (size_t i = 0; i < c.areas; ++i) {
        // Rebuilds the place with the recorder's own number format, so the texts compare equal;
        // exactly one match means no impact was flashed twice.
        const std::string expected = "area at (" + Num(recorder->impacts[i]->pos.x) + ",0)";
        EXPECT_EQ(std::count(recorder->trace.begin(), recorder->trace.end(), expected), 1) << expected;
    }
    // Each area (and what it overlaps) comes right before the impact event it belongs to.
    for (size_t i = 1; i < recorder->trace.size(); ++i) {
        if (recorder->trace[i - 1].rfind("area at", 0) != 0) continue;
        size_t next = i;
        while (next < recorder->trace.size() && recorder->trace[next] == "overlap") ++next;
        ASSERT_LT(next, recorder->trace.size());
        EXPECT_NE(recorder->trace[next].find("impact"), std::string::npos) << recorder->trace[next];
    }
}

INSTANTIATE_TEST_SUITE_P(Behaviours, ImpactAreaTest,
                         ::testing::Values(ImpactAreaCase{"FirstImpactAtThePierceEntry", DM::AoeBehavior::FirstImpact, 1},
                                           ImpactAreaCase{"EveryImpact", DM::AoeBehavior::EveryImpact, 2},
                                           ImpactAreaCase{"None", DM::AoeBehavior::None, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five steps carry the shot to 501. The circle of 40 reaches First's near edge (140) with its
// centre at 100 and Second's (370) at 330, so both are entered in that order during the flight.
TEST_F(AreaTest, TheCarriedAreaRelaysEachEntrantAndIsGoneBeforeTheEnd) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 5, kSlow);
    Ref<AreaOfEffect> prefab = MakeAreaPrefab(40.0f);
    ASSERT_TRUE(prefab->overlapOnce) << "the prefab asks for one pass";
    shot->aoeData = std::make_shared<DM::AoeData>(prefab, DM::AoeBehavior::Carried, 0);
    Target("First", Vector2(150, 0));
    Target("Second", Vector2(380, 0));
    auto recorder = ShotRecorder::Watch(shot);
    Ref<AreaOfEffect> carried;
    // The area already exists when the start event is raised. The ASSERT in here leaves just the
    // lambda, and the test body goes on.
    recorder->onStartAction = [&] {
        carried = shot->GetComponentInChildren<AreaOfEffect>();
        ASSERT_TRUE(carried);
        EXPECT_NE(carried.get(), prefab.get());
        EXPECT_FALSE(carried->overlapOnce) << "it keeps overlapping as it travels";
        EXPECT_TRUE(carried->isConstant());
    };
    bool goneAtEnd = false;
    // A Ref tests false once its object is destroyed, so this records that the area found at
    // launch has gone when the end event arrives.
    recorder->onEndAction = [&] { goneAtEnd = !carried; };
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    EXPECT_EQ(recorder->overlapped, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(goneAtEnd);
    EXPECT_EQ(recorder->spawned.size(), 0u) << "the carried area is not announced";
}

// Without area data the impact and place forms complete at once and spawn nothing, while the
// prefab form faults. With data set, an explicit call flashes even under the None behaviour.
TEST_F(AreaTest, TheExplicitFormsNeedAreaData) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 1, kFast);
    auto recorder = ShotRecorder::Watch(shot);
    auto impact = std::make_shared<ImpactRecord>(shot, Vector2(5, 5), Vector2(0, 1), Vector2(0, 1), Vector2(0, -1), 1,
                                                 false, false, false);
    Task<> byImpact = shot->FlashAoe(impact);
    Task<> byPlace = shot->FlashAoe(Vector3(1, 2, 0), Vector3(0, 1, 0), nullptr);
    EXPECT_TRUE(byImpact.IsCompletedSuccessfully());
    EXPECT_TRUE(byPlace.IsCompletedSuccessfully());
    Task<> byPrefab = shot->FlashAoe(MakeAreaPrefab(5.0f), impact);
    EXPECT_TRUE(byPrefab.IsFaulted()) << "the prefab form scales by the area data";
    EXPECT_TRUE(recorder->spawned.empty());

    shot->aoeData = std::make_shared<DM::AoeData>(MakeAreaPrefab(5.0f), DM::AoeBehavior::None, 0);
    Task<> placed = shot->FlashAoe(impact);
    // The announcement is made inside the call itself, so it can be checked before a frame is
    // stepped.
    ASSERT_EQ(recorder->spawned.size(), 1u);
    EXPECT_EQ(recorder->trace.back(), "area at (5,5)");
    Finish(placed);
}

} // namespace
} // namespace ProjectileTests
