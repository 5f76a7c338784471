// Aiming: the prediction of the first leg, the aim's life, the preview the
// aim view draws, and the trail of a flying shot.
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/AimLine.h"
#include "game/battle/ability/AimView.h"
#include "game/battle/ability/ProjectileTrail.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/LogCapture.h"
#include "ProjectileFixture.h"

namespace ProjectileTests {
namespace {

// Drives a projectile's aim, an aim view and a trail through the frame-stepped fixture and
// compares the positions they report. AimTest goes through the projectile itself, so direction,
// range and walls yield the aim record that PredictionTest checks field by field. AimViewTest
// leaves the projectile out: it builds such records by hand and gives them to a view wired to its
// own line pool and markers, and AimPreviewTest adds area data to them. The trail test flies a
// real shot and then counts frames until the line is empty. Positions are compared per axis within
// 0.001, and the label names the failing case.
void ExpectAt(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class AimTest : public ProjectileTest {
protected:
    // Aims with the fixture's own ability, so a test that changes that ability before calling this
    // changes what the aim is computed from. The returned task is kept in a local by the callers
    // while they inspect the shot.
    Task<> AimAlong(const Ref<Projectile>& shot, Vector2 direction) {
        return shot->Aim(direction, Ref<DM::PlayerAbility>(ability));
    }
};

// Aiming again while an aim is live updates the same record, which is why the pointer taken after
// the first call still shows the second direction. The input (2, 0) has length 2, so the result
// (0, 1) proves both the turn by 90 degrees and the normalising. With 3 steps of 100 units the
// second aim, now along x, targets (300, 0).
TEST_F(AimTest, AnAimIsTurnedByTheOffsetAndReusedUntilItStops) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, 1000.0f);
    shot->shootModifications->angleOffset = 90.0f;
    auto recorder = ShotRecorder::Watch(shot);
    int aims = 0;
    shot->onAim->Add(Projectile::AimEvent::SyncHandler::Bind(this, [&](std::shared_ptr<DM::AimData>) { ++aims; }));

    Task<> first = AimAlong(shot, Vector2(2, 0));
    std::shared_ptr<DM::AimData> aim = shot->aimData;
    ASSERT_TRUE(aim);
    ExpectAt(aim->direction, Vector2(0, 1), "turned and unit length");
    Task<> second = AimAlong(shot, Vector2(0, -1));
    EXPECT_EQ(shot->aimData, aim) << "one record per aim";
    ExpectAt(aim->direction, Vector2(1, 0), "-90 turned by 90");
    EXPECT_EQ(aims, 2);
    ExpectAt(shot->aimTargetPos(), Vector2(300, 0), "the end of the range");

    // The first stop ends the aim and raises the event; the second finds nothing to end, so its
    // task is already complete and the event count stays at one.
    Task<> stopped = shot->StopAiming();
    Task<> again = shot->StopAiming();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(recorder->Count("stop aiming"), 1) << "a second stop has no aim to end";
    EXPECT_FALSE(shot->isAiming());
    ExpectAt(shot->aimTargetPos(), Vector2(0, 0), "the position when not aiming");
}

// The prediction of the first leg (range 300, a wall face at x = 250).
struct PredictionCase {
    // Doubles as the generated test's name suffix, so it has to be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    Vector2 direction;
    bool continuesAfterImpact;
    Vector2 endPos;
    Vector2 postDir;
    // Range left over after the contact, measured from where the shot's edge touches the wall and
    // not from endPos, which lies one unit short of that.
    float remaining;
    bool showBounce;
};

class PredictionTest : public AimTest, public ::testing::WithParamInterface<PredictionCase> {};

// The wall has to stand before the aim starts, because the prediction is made during the Aim call:
// the task is already complete when it returns, and the record is read without stepping a frame.
TEST_P(PredictionTest, TheFirstLegIsPredictedWithTheFlightsRule) {
    const PredictionCase& c = GetParam();
    ability->projectileData->continuesAfterImpact = c.continuesAfterImpact;
    Wall("Wall", Vector2(300, 0), Vector2(100, 200));
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, 1000.0f);
    Task<> aimed = AimAlong(shot, c.direction);
    ASSERT_TRUE(aimed.IsCompletedSuccessfully());
    const DM::AimData& aim = *shot->aimData;
    ExpectAt(aim.startPos, Vector2(0, 0), c.name);
    ExpectAt(aim.endPos, c.endPos, c.name);
    ExpectAt(aim.postDir, c.postDir, c.name);
    EXPECT_NEAR(aim.remainingDistance, c.remaining, 1e-3f) << c.name;
    EXPECT_EQ(aim.showBounce, c.showBounce) << c.name;
    EXPECT_FALSE(aim.isGrind);
    EXPECT_EQ(aim.radius, 10.0f);
    EXPECT_EQ(aim.ability.get(), ability.get());
}

// The wall is centred at x = 300 and 100 wide, so its face is at 250. A shot of radius 10 touches
// it with its centre at 240; endPos stops one unit earlier at 239, while the remainder is 300 -
// 240 = 60. A shot that does not continue after impact still gets the reflected direction and the
// remainder, and only showBounce turns false. With nothing in the way the leg uses the full 300,
// keeps its direction and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Legs, PredictionTest,
    ::testing::Values(PredictionCase{"IntoTheWall", Vector2(1, 0), true, Vector2(239, 0), Vector2(-1, 0), 60.0f, true},
                      PredictionCase{"IntoTheWallStopping", Vector2(1, 0), false, Vector2(239, 0), Vector2(-1, 0), 60.0f,
                                     false},
                      PredictionCase{"Clear", Vector2(0, 1), true, Vector2(0, 300), Vector2(0, 1), 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The shot makes its own instance of the view prefab on the first aim and keeps it for later ones.
// Disabling the shot clears its reference at once, but the view object is checked only after a
// frame has passed.
TEST_F(AimTest, TheViewComesWithTheAimAndGoesWithIt) {
    std::shared_ptr<GameObject> viewPrefab = GameObject::NewAsset<DM::AimView>("Aim View");
    prefabs.push_back(viewPrefab);
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 0, 1000.0f);
    shot->aimViewPrefab = viewPrefab->GetComponent<DM::AimView>();
    Task<> aimed = AimAlong(shot, Vector2(1, 0));
    Ref<DM::AimView> view = shot->aimView;
    ASSERT_TRUE(view);
    EXPECT_NE(view.get(), shot->aimViewPrefab.get());
    EXPECT_FALSE(shot->aimData->hasMovement()) << "0 steps: a range of 0";
    Task<> again = AimAlong(shot, Vector2(0, 1));
    EXPECT_EQ(shot->aimView, view) << "one view per aim";

    shot->enabled(false);  // disabling never leaves a preview behind
    EXPECT_FALSE(shot->isAiming());
    EXPECT_FALSE(shot->aimView);
    Step();
    EXPECT_FALSE(view);
}

class AimViewTest : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        std::shared_ptr<GameObject> linePrefab = GameObject::NewAsset<Engine::LineRenderer, DM::AimLine>("Line");
        // The local pointer ends with SetUp, so the fixture's list is what holds on to the prefab
        // while the pool makes lines from it.
        prefabs.push_back(linePrefab);
        Ref<GameObject> go = GameObject::New<DM::AimView>("View");
        view = go->GetComponent<DM::AimView>();
        Ref<GameObject> lines = GameObject::New("Lines");
        // The object stays inactive while the pool is added and configured, so that whatever the
        // pool does on activation already finds its prefab and prefabInScene set.
        lines->SetActive(false);
        lines->transform()->SetParent(go->transform());
        Ref<Kelmo::PrefabPool> pool = lines->AddComponent<Kelmo::PrefabPool>();
        pool->prefab = linePrefab->GetComponent<DM::AimLine>();
        pool->prefabInScene = false;
        lines->SetActive(true);
        view->linePool = pool;
        view->bounceMarker = GameObject::New("Bounce");
        view->startMarker = GameObject::New("Start");
        view->remainderLine = GameObject::New<Engine::LineRenderer>("Remainder")->GetComponent<Engine::LineRenderer>();
        playerMaterial = std::make_shared<Engine::Material>();
        projectileMaterial = std::make_shared<Engine::Material>();
        view->playerLineMaterial = Ref<Engine::Material>(playerMaterial);
        view->projectileLineMaterial = Ref<Engine::Material>(projectileMaterial);
    }

    // The leaving direction is fixed at (0, 1) whatever the end is, so a marker turned that way
    // must have taken it from postDir and not from the direction of the leg.
    std::shared_ptr<DM::AimData> Aim(Vector2 end, bool showBounce) {
        auto aim = std::make_shared<DM::AimData>();
        aim->startPos = Vector2(0, 0);
        aim->endPos = end;
        aim->direction = end.normalized();
        aim->postDir = Vector2(0, 1);
        aim->radius = 10.0f;
        aim->showBounce = showBounce;
        aim->ability = ability;
        return aim;
    }
    // Gives a line only when the pool has exactly one out. A segment left over from an earlier aim
    // would make two and return an empty reference, so asserting on the result also checks that
    // old segments were returned.
    Ref<Engine::LineRenderer> Line() const {
        auto lines = view->linePool->GetAll<DM::AimLine>();
        return lines.Count() == 1 ? lines[0]->line : Ref<Engine::LineRenderer>();
    }

    Ref<DM::AimView> view;
    std::shared_ptr<Engine::Material> playerMaterial;
    std::shared_ptr<Engine::Material> projectileMaterial;
};

// The width of 20 is twice the aim's radius of 10. The start is one step of 100 units along the
// leg but never past its end, so a leg of 1 unit starts at (1, 0). The material follows the
// ability's movementType, which is changed between the two calls.
TEST_F(AimViewTest, TheLineStartsAStepAheadAndTheMarkersFollowTheAim) {
    view->ShowAim(Aim(Vector2(500, 0), true));
    Ref<Engine::LineRenderer> line = Line();
    ASSERT_TRUE(line);
    ExpectAt(Vector2(line->GetPosition(0)), Vector2(100, 0), "one step ahead");
    ExpectAt(Vector2(line->GetPosition(1)), Vector2(500, 0), "the end");
    EXPECT_EQ(line->startWidth(), 20.0f);
    EXPECT_EQ(line->endWidth(), 20.0f);
    EXPECT_EQ(line->startColor(), Engine::Color::white()) << "white blended halfway to white";
    EXPECT_EQ(line->sharedMaterial().get(), projectileMaterial.get());
    EXPECT_TRUE(view->bounceMarker->activeSelf());
    ExpectAt(Vector2(view->bounceMarker->transform()->position()), Vector2(500, 0), "marker at the contact");
    ExpectAt(Vector2(view->bounceMarker->transform()->up()), Vector2(0, 1), "marker along the leaving direction");
    EXPECT_FALSE(view->startMarker->activeSelf());
    EXPECT_FALSE(view->remainderLine->enabled());

    // A wall a unit away, an ability that moves the avatar: the line is only its end.
    ability->movementType = DM::AbilityMovementType::Player;
    view->ShowAim(Aim(Vector2(1, 0), false));
    line = Line();
    ASSERT_TRUE(line) << "the earlier segment went back to the pool";
    ExpectAt(Vector2(line->GetPosition(0)), Vector2(1, 0), "starts at the end");
    EXPECT_EQ(line->sharedMaterial().get(), playerMaterial.get());
    EXPECT_FALSE(view->bounceMarker->activeSelf());

    view->ShowAim(Aim(Vector2(0, 0), false));
    EXPECT_TRUE(view->startMarker->activeSelf()) << "an aim going nowhere shows the start";

    view->HideAim();
    EXPECT_FALSE(Line());
    EXPECT_FALSE(view->bounceMarker->activeSelf());
}

// Where a five-step leg (500 units) shows the previews of its area.
struct PreviewCase {
    const char* name;
    // Kept as a plain integer and cast later, so that a case can also pass a value the view does
    // not handle.
    int32_t behavior;
    int32_t stepInterval;
    bool showBounce;
    std::vector<float> at;  // x of each preview
    int warnings;
};

class AimPreviewTest : public AimViewTest, public ::testing::WithParamInterface<PreviewCase> {};

// Positions are compared as a whole vector, so the number of previews and their order along the
// leg matter as well as their places.
TEST_P(AimPreviewTest, PreviewsStandWhereTheShotWillFlash) {
    const PreviewCase& c = GetParam();
    Testing::LogCapture log;
    auto aim = Aim(Vector2(500, 0), c.showBounce);
    aim->aoeData = std::make_shared<DM::AoeData>();
    aim->aoeData->prefab = MakeAreaPrefab(5.0f);
    aim->aoeData->behavior = static_cast<DM::AoeBehavior>(c.behavior);
    aim->aoeData->stepInterval = c.stepInterval;
    aim->aoeData->scale = 3.0f;
    view->ShowAim(aim);
    ASSERT_TRUE(view->aoePreviews);
    std::vector<float> at;
    for (const Ref<AreaOfEffect>& preview : *view->aoePreviews) {
        at.push_back(preview->transform()->position().x);
        EXPECT_TRUE(preview->overlapStopped) << "a preview never overlaps";
        EXPECT_NEAR(preview->transform()->localScale().x, 3.0f, 1e-6f);
    }
    EXPECT_EQ(at, c.at) << c.name;
    EXPECT_EQ(log.Count(Engine::LogType::Warning), c.warnings) << c.name;

    // The references are copied first because the next ShowAim drops the view's list. The copies
    // then show, one frame later, that the preview objects themselves are gone and not merely
    // forgotten.
    std::vector<Ref<AreaOfEffect>> shown(view->aoePreviews->begin(), view->aoePreviews->end());
    view->ShowAim(Aim(Vector2(500, 0), false));  // an aim without area data clears them
    EXPECT_FALSE(view->aoePreviews);
    Step();
    for (const Ref<AreaOfEffect>& preview : shown) EXPECT_FALSE(preview);
}

// An interval of 2 over five steps gives 200 and 400; the end at 500 is not a multiple and gets
// none. An interval of 0 counts as every step, and the carried area ignores its interval of 3.
// Impact areas need a shown bounce, while the end-of-move area appears only without one. An
// unknown behaviour yields no preview and one warning.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, AimPreviewTest,
    ::testing::Values(PreviewCase{"FirstImpactShown", 1, 0, true, {500}, 0},
                      PreviewCase{"FirstImpactUnshown", 1, 0, false, {}, 0},
                      PreviewCase{"EveryImpactShown", 2, 0, true, {500}, 0},
                      PreviewCase{"EveryTwoSteps", 3, 2, false, {200, 400}, 0},
                      PreviewCase{"StepsWithoutInterval", 3, 0, false, {100, 200, 300, 400, 500}, 0},
                      PreviewCase{"Carried", 4, 3, true, {100, 200, 300, 400, 500}, 0},
                      PreviewCase{"EndOfMoveUnshown", 5, 0, false, {500}, 0},
                      PreviewCase{"EndOfMoveShown", 5, 0, true, {}, 0},
                      PreviewCase{"Unknown", 9, 0, true, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Shrinking 2 s of trail at 0.025 s a frame takes about 80 frames, which the bounds of 70 and 85
// enclose.
TEST_F(AimTest, TheTrailFollowsTheFlightAndShrinksAwayOnTheGameClock) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 4, 4000.0f);
    Ref<GameObject> go = GameObject::New<Engine::LineRenderer, DM::ProjectileTrail>("Trail");
    Ref<DM::ProjectileTrail> trail = go->GetComponent<DM::ProjectileTrail>();
    trail->projectile = shot;
    Ref<Engine::LineRenderer> line = go->GetComponent<Engine::LineRenderer>();
    Step();
    EXPECT_EQ(line->positionCount(), 0) << "no path yet";

    // The second pass checks that a trail which has shrunk to nothing draws again for a new
    // flight. Position and steps are reset first, because the flight has moved the shot and used
    // up its steps.
    for (int flight = 0; flight < 2; ++flight) {
        shot->transform()->position(Vector3(0, 0, 0));
        shot->stepsRemaining = 4;
        Task<> shooting = AimAndShoot(shot, Vector2(1, 0));
        Finish(shooting);
        Step();  // the trail draws in Update, before the frame's flight resumes
        ASSERT_EQ(line->positionCount(), shot->movePath->history().Count()) << "flight " << flight;
        ExpectAt(Vector2(line->GetPosition(0)), Vector2(401, 0), "newest first");
        const int frames = StepUntil([&] { return line->positionCount() == 0; }, 200);
        EXPECT_GT(frames, 70) << "the tail runs at 0.025 game seconds a frame over a 2 s trail";
        EXPECT_LT(frames, 85);
    }
}

} // namespace
} // namespace ProjectileTests
