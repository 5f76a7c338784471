// Contacts during flight: bounces (the aimed first bounce, the surface rule,
// one per frame), pierces (one impact per body entered, re-raised at the
// boundaries inside it, linked bodies, cast hits) and grinds.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "game/battle/ability/AimData.h"
#include "game/battle/ability/PlayerAbilityProjectile.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/DazedStatus.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "ProjectileFixture.h"

namespace ProjectileTests {
namespace {

// Steers shots into walls, pass-through bodies and a grindable rail, and checks which contacts
// become impact records and how the shot travels on. Colliders are placed so that contact points
// follow from simple sums: the shot's radius is 10, and it turns one unit before touching, so a
// face at 250 turns it at 239. The aim matters as well as the flight, because the direction it
// predicts can steer the first bounce. Tests therefore hook the aim event before aiming and read
// the recorder after the flight has finished.
constexpr float kFast = 1.0e6f;
constexpr float kSlow = 2000.0f;  // about 76 units a frame

// Compares the axes separately within 0.001, so a failure shows which one is off.
void ExpectAt(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Keeps the list's order and any repeats, so tests can compare hit lists as plain names. The
// entries must not be null.
std::vector<std::string> Names(const Projectile::EntityList& entities) {
    std::vector<std::string> names;
    for (const Ref<Entity>& e : entities) names.push_back(e->name().str());
    return names;
}

class ContactTest : public ProjectileTest {};

// --- bounces ---

// How the first bounce leaves a wall whose own rule would send the shot
// straight back: the aim's predicted direction (rewritten to (0, 1) by an aim
// handler) is followed only when the aim showed the bounce.
struct FirstBounceCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool continuesAfterImpact;
    bool dazed;
    // Direction after the first impact: (0, 1) is the rewritten prediction, (-1, 0) the wall's own
    // reflection of a shot flying along +x.
    Vector2 expectedPost;
};

class FirstBounceTest : public ContactTest, public ::testing::WithParamInterface<FirstBounceCase> {};

// Builds its shot by hand instead of calling MakeShot, because the object also needs the avatar
// components that can hold a status. Three steps give a range beyond the turning point at 239, so
// the wall is reached in each case.
TEST_P(FirstBounceTest, TheFirstBounceFollowsTheShownPrediction) {
    const FirstBounceCase& c = GetParam();
    ability->projectileData->continuesAfterImpact = c.continuesAfterImpact;
    Ref<GameObject> go = GameObject::New<Entity, Projectile, DM::AvatarView, DM::Avatar>("Hero");
    Ref<Projectile> shot = go->GetComponent<Projectile>();
    ASSERT_TRUE(shot->isAvatar());
    Task<> set = shot->radius->SetAmount(10);
    shot->startSpeed = kFast;
    shot->acceleration = 0.0f;
    shot->endPause = 0.0f;
    shot->stepsRemaining = 3;
    // The status has to be in place before Aim runs, since showBounce is already settled when Aim
    // returns.
    if (c.dazed) {
        Ref<GameObject> status = GameObject::New<DM::DazedStatus>("Dazed");
        status->transform()->SetParent(go->transform());
        go->GetComponent<DM::Avatar>()->statusEffects.Add(status->GetComponent<DM::DazedStatus>());
    }
    Wall("Wall", Vector2(300, 0), Vector2(100, 400));
    auto recorder = ShotRecorder::Watch(shot);
    // The aim data is shared, so the direction written here is the one the shot holds when it
    // launches. The handler must be added before Aim.
    shot->onAim->Add(Projectile::AimEvent::SyncHandler::Bind(
        this, [](std::shared_ptr<DM::AimData> aim) { aim->postDir = Vector2(0, 1); }));

    Task<> aimed = shot->Aim(Vector2(1, 0), Ref<DM::PlayerAbility>(ability));
    ASSERT_TRUE(aimed.IsCompletedSuccessfully());
    EXPECT_EQ(shot->aimData->showBounce, c.continuesAfterImpact && !c.dazed) << c.name;
    // Aim and Shoot are called separately here so that showBounce can be checked between them.
    Task<> flight = shot->Shoot(shot->entity, 0.0f);
    Finish(flight);
    ASSERT_FALSE(recorder->impacts.empty());
    ExpectAt(recorder->impacts[0]->postImpactDir, c.expectedPost, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Aim, FirstBounceTest,
    ::testing::Values(FirstBounceCase{"Shown", true, false, Vector2(0, 1)},
                      FirstBounceCase{"StopsAtImpact", false, false, Vector2(-1, 0)},
                      FirstBounceCase{"Dazed", true, true, Vector2(-1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// Eight steps give 801 units: 239 to the right wall, then 478 across to -239, which leaves enough
// range for the second bounce. The handler's prediction of (0, 1) must steer the first bounce and
// have no say in the second.
TEST_F(ContactTest, LaterBouncesUseTheSurfaceRule) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 8, kFast);
    Wall("Right", Vector2(300, 0), Vector2(100, 1000));    // face x = 250
    Wall("Left", Vector2(-300, 0), Vector2(100, 1000));    // face x = -250
    auto recorder = ShotRecorder::Watch(shot);
    shot->onAim->Add(Projectile::AimEvent::SyncHandler::Bind(
        this, [](std::shared_ptr<DM::AimData> aim) { aim->postDir = Vector2(0, 1); }));
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    // Once the first bounce has gone up, aim the shot across again by hand.
    recorder->onMoveAction = [&] {
        // Fires once: after the redirection moveDir.y is 0, and after the left wall the bounce
        // count is 2. Setting the hook after the launch is early enough, because the shot first
        // moves when a frame is stepped.
        if (shot->movePath->bounceCount() == 1 && shot->moveDir.y > 0.5f) shot->moveDir = Vector2(-1, 0);
    };
    Finish(flight);
    ASSERT_GE(recorder->impacts.size(), 2u);
    ExpectAt(recorder->impacts[0]->postImpactDir, Vector2(0, 1), "the aimed first bounce");
    ExpectAt(recorder->impacts[1]->postImpactDir, Vector2(1, 0), "the second bounce reflects off the left wall");
    EXPECT_EQ(recorder->impacts[1]->bounceIndex, 1);
}

// The faces at 50 and -50 turn the shot at 39 and -39. It spends 39 of its 1001 units on the first
// leg and 78 on a crossing, which makes about 13 bounces, although its speed would cover the
// corridor many times in one frame.
TEST_F(ContactTest, ABounceSpendsTheRestOfItsFrame) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 10, kFast);
    Wall("Right", Vector2(100, 0), Vector2(100, 1000), false);  // a corridor 80 units wide for the shot
    Wall("Left", Vector2(-100, 0), Vector2(100, 1000), false);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    int sinceMove = 0;
    // Counts bounces since the last frame event; a second one before the next "move" fails.
    for (const std::string& entry : recorder->trace) {
        if (entry == "move") sinceMove = 0;
        if (entry == "bounce impact") {
            EXPECT_LE(++sinceMove, 1) << "two bounces in one frame";
        }
    }
    EXPECT_GE(recorder->impacts.size(), 10u) << "ten steps in a corridor of 80 take many bounces";
    // The walls have no entities, so a bounce is recorded with an empty hit list.
    for (const auto& impact : recorder->impacts) EXPECT_TRUE(impact->hitEntities.Count() == 0);
}

// --- pierces ---

TEST_F(ContactTest, ABodyPassedThroughIsOneImpactReRaisedAtTheBoundariesInside) {
    // The shot touches this body while its centre is between 80 and 360. Frames end near 76, 152,
    // 228 and 304, so it enters in the second frame, and boundaries 200 and 300 are crossed inside
    // while 400 and 500 lie beyond.
    Ref<GameObject> body = Body("Body", Vector2(220, 0), Vector2(260, 400));  // x 90 to 350
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 5, kSlow);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    ASSERT_EQ(recorder->impacts.size(), 1u) << "one impact at entry";
    const auto& entry = *recorder->impacts[0];
    EXPECT_TRUE(entry.isPierce);
    EXPECT_FALSE(entry.isBounce);
    ExpectAt(entry.normalDir, Vector2(-1, 0), "a pierce's normal is the reverse of the travel");
    EXPECT_EQ(entry.hitCount, 1);
    EXPECT_EQ(Names(entry.hitEntities), std::vector<std::string>{"Body"});
    EXPECT_EQ(recorder->Count("re-pierce"), 2)
        << "boundaries 200 and 300; 100 was crossed in the entry frame, before the entry joined the path";
    // Asserted, because the next checks index both copies.
    ASSERT_EQ(recorder->pierces.size(), 2u);
    ExpectAt(recorder->pierces[0]->pos, Vector2(200, 0), "first copy");
    ExpectAt(recorder->pierces[1]->pos, Vector2(300, 0), "second copy");
    for (const auto& copy : recorder->pierces) {
        // A re-raise must hand out a new record, not the entry's own, while keeping its pierce
        // flag and hit entities.
        EXPECT_NE(copy.get(), recorder->impacts[0].get());
        EXPECT_TRUE(copy->isPierce);
        EXPECT_EQ(Names(copy->hitEntities), std::vector<std::string>{"Body"});
    }
    EXPECT_EQ(shot->movePath->impacts().Count(), 1) << "copies stay out of the path";
    for (size_t i = 0; i + 1 < recorder->trace.size(); ++i)
        if (recorder->trace[i] == "re-pierce") {
            EXPECT_EQ(recorder->trace[i + 1].rfind("step", 0), 0u) << "a re-raise comes right before its step event";
        }
    for (const std::string& entry : recorder->trace) EXPECT_NE(entry, "bounce impact");
}

TEST_F(ContactTest, ARedirectAndItsTargetAreOneBody) {
    Ref<GameObject> part = Body("Part", Vector2(155, 0), Vector2(130, 400));  // x 90 to 220
    // Built without the Body helper because this tile has no Entity of its own; its RedirectEntity
    // points at the part's. The two boxes meet at x = 220, so the shot passes from one into the
    // other without a gap.
    Ref<GameObject> tile = GameObject::New("Redirect");
    tile->layer(kBodyLayer);
    tile->transform()->position(Vector3(285, 0, 0));  // x 220 to 350
    tile->AddComponent<Engine::BoxCollider2D>()->size(Vector2(130, 400));
    tile->AddComponent<DM::RedirectEntity>()->targetEntity = part->GetComponent<Entity>();
    Ref<GameObject> beyond = Body("Beyond", Vector2(460, 0), Vector2(40, 400));  // x 440 to 480
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 6, kSlow);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    std::vector<std::vector<std::string>> hits;
    for (const auto& impact : recorder->impacts) hits.push_back(Names(impact->hitEntities));
    EXPECT_EQ(hits, (std::vector<std::vector<std::string>>{{"Part"}, {"Beyond"}}))
        << "passing from the part into its redirect adds nothing; entering an unlinked body does";
}

// The first frame ends near 76, short of touching A at 80. The second runs to about 152 and sweeps
// over all three boxes, so their hits share one impact: three counted, two with entities to list.
TEST_F(ContactTest, APierceCountsCastHitsButListsOnlyEntities) {
    Body("A", Vector2(95, 0), Vector2(10, 400));
    Body("Bare", Vector2(115, 0), Vector2(10, 400), false);
    Body("C", Vector2(135, 0), Vector2(10, 400));
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, kSlow);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    ASSERT_EQ(recorder->impacts.size(), 1u);
    EXPECT_EQ(recorder->impacts[0]->hitCount, 3);
    EXPECT_EQ(Names(recorder->impacts[0]->hitEntities), (std::vector<std::string>{"A", "C"}));
}

// An entity-less body yields no record and costs no range: four steps still end at 401, the usual
// unit past 400.
TEST_F(ContactTest, BodiesWithoutEntitiesAddNoImpactButTheShotMovesOn) {
    Body("Bare", Vector2(220, 0), Vector2(260, 400), false);
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 4, kSlow);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    EXPECT_TRUE(recorder->impacts.empty());
    ExpectAt(Here(shot), Vector2(401, 0), "the full range");
}

// After turning at 239 the shot has 362 of its 601 units left and ends near -123, so it crosses
// the whole body again on the way back.
TEST_F(ContactTest, ABounceLeavesTheBodiesBeingPassedThrough) {
    Ref<GameObject> body = Body("Body", Vector2(145, 0), Vector2(110, 400));  // x 90 to 200
    Wall("Wall", Vector2(300, 0), Vector2(100, 400), false);                 // face x = 250
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 6, kSlow);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    ASSERT_EQ(recorder->impacts.size(), 2u) << "the way back through the body adds no second entry";
    EXPECT_TRUE(recorder->impacts[0]->isPierce);
    EXPECT_TRUE(recorder->impacts[1]->isBounce);
}

// --- grinds ---

TEST_F(ContactTest, AGrindSlidesWithoutRecordsUntilItLapses) {
    // The rail holds the shot's centre at y = 79. Both walls reach up to y = 85, so the sliding
    // shot still runs into them, and their tops stay clear of the rail.
    GrindTile("Rail", Vector2(0, 100), Vector2(2000, 20));      // underside at y = 90
    Wall("Right", Vector2(400, 0), Vector2(100, 170), false);   // face x = 350, below the rail
    Wall("Left", Vector2(-5050, 0), Vector2(100, 170), false);  // face x = -5000, frames away
    // Eighty steps give 8001 units, enough for the run to the right wall and the more than 5300
    // units back to the left one.
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 80, 20000.0f);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> aimed = shot->Aim(Kelmo::ZeRere2D::GetVector(20.0f, 1.0f), Ref<DM::PlayerAbility>(ability));
    ASSERT_TRUE(aimed.IsCompletedSuccessfully());
    EXPECT_TRUE(shot->aimData->isGrind) << "the aim predicts the grind";
    ExpectAt(shot->aimData->postDir, Vector2(1, 0), "along the rail");
    Task<> flight = shot->Shoot(shot->entity, 0.0f);
    Finish(flight);

    // Grind contact, then the right wall within the lapse (no record), the
    // lapse, then the left wall: the first recorded bounce.
    const Trace& t = recorder->trace;
    // Index of the entry's first occurrence, or the trace's size when absent. An absent "grind
    // begin" or "grind end" therefore fails one of the comparisons below, and an absent bounce is
    // caught by the check on impacts.
    auto at = [&](const std::string& entry) { return std::find(t.begin(), t.end(), entry) - t.begin(); };
    EXPECT_LT(at("grind begin"), at("grind end"));
    EXPECT_LT(at("grind end"), at("bounce impact"));
    EXPECT_EQ(recorder->Count("grind begin"), 1);
    ASSERT_FALSE(recorder->impacts.empty());
    EXPECT_LT(recorder->impacts[0]->pos.x, -4900.0f) << "the first record is at the left wall";
    // The turn at the right wall during the lapse left the bounce numbering untouched, so the left
    // wall's bounce is still number 0.
    EXPECT_EQ(recorder->impacts[0]->bounceIndex, 0);
    EXPECT_NEAR(recorder->impacts[0]->pos.y, 79.0f, 1e-3f) << "the shot slid a unit off the rail's underside";
}

TEST_F(ContactTest, AGrindStillOnAtTheEndCarriesIntoTheNextShot) {
    GrindTile("Rail", Vector2(0, 100), Vector2(2000, 20));  // underside at y = 90
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, kFast);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> first = AimAndShoot(shot, Kelmo::ZeRere2D::GetVector(20.0f, 1.0f));
    Finish(first);
    EXPECT_TRUE(shot->isGrinding) << "the shot ended within the lapse";
    EXPECT_EQ(recorder->Count("grind end"), 0);

    // Idle frames let game time pass between the shots. The grind does not end by itself in them:
    // its end event shows up in the second trace.
    Step(10);
    recorder->trace.clear();
    // The first flight used up its steps, so the range has to be refilled before aiming again.
    shot->stepsRemaining = 2;
    Task<> second = AimAndShoot(shot, Vector2(0, -1));
    Finish(second);
    EXPECT_EQ(recorder->trace, (Trace{"stop aiming", "start", "grind end", "step 1", "step 2", "move", "end"}))
        << "the next shot's first sub-step ends the grind";
    EXPECT_FALSE(shot->isGrinding);
}

} // namespace
} // namespace ProjectileTests
