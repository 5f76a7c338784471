// Thorns: a thorn tile that spends itself on its attack when the beast begins
// to resolve, and shows the attack again once regrown.
#include <memory>

#include "AttackFixture.h"
#include "game/battle/beast/BeastThorn.h"
#include "game/battle/beast/SoundEvent.h"
#include "support/LogCapture.h"

namespace AttackTests {
namespace {

// Follows a thorn through one resolve: it hides its attack, plays its sound, kills its own tile
// and, once its visuals arrive, hits the target area. Thorn puts the pieces together in the order
// the component needs, with the attack and target set before the beast's set-up and a first step.
// PreResolve then stands in for the start of the beast's resolve by invoking that event and
// running it to its end.
class ThornTest : public AttackTest {
protected:
    void SetUp() override {
        AttackTest::SetUp();
        auto sound = std::make_shared<DM::SoundEvent>();
        sound->name = DM::BeastThorn::kFireSound;
        // The thorn asks for its sound by name, and this entry maps the name to the event id that
        // ThornSounds counts.
        sound->eventId = "event:/beast/thorn";
        b->beast->soundEvents.push_back(sound);
        tile = Scale("Thorn");
    }

    // A thorn on its tile whose attack (under the tile) covers a circle of
    // 100 around the target point (0, 500) local to the tile.
    Ref<DM::BeastThorn> Thorn(bool carriedByItself = false, bool withAttack = true) {
        if (withAttack) {
            // The circle is placed in world space while the thorn's target is local to the tile,
            // so the tile's position is added to make the two meet.
            const Engine::Vector3 at = tile->transform()->position();
            const Engine::Vector2 center(at.x, at.y + 500.0f);
            attack = carriedByItself ? CircleAttack("Spit", center, 100.0f, {tile}, 0, DM::AttackType::Damage,
                                                    tile->gameObject())
                                     : CircleAttack("Spit", center, 100.0f, {}, 0, DM::AttackType::Damage,
                                                    tile->gameObject());
        }
        Ref<DM::BeastThorn> thorn = tile->gameObject()->AddComponent<DM::BeastThorn>();
        // Stays null when withAttack is false, which is the case the warning test relies on.
        thorn->attack = attack;
        thorn->thornTarget(Engine::Vector2(0.0f, 500.0f));
        SetupBeast(2);
        Step();
        return thorn;
    }

    // Runs the beast's pre-resolve to its end.
    void PreResolve() {
        Engine::Task<> resolved = b->beast->onPreResolve->Invoke();
        Finish(resolved);
        ASSERT_TRUE(resolved.IsCompleted() && !resolved.IsFaulted());
    }

    int ThornSounds() const {
        int n = 0;
        for (const auto& s : Sounds()) n += s == "event:/beast/thorn";
        return n;
    }

    Ref<DM::BeastScale> tile;
    Ref<DM::BeastAttack> attack;
};

TEST_F(ThornTest, FiresAfterTheVisualsReachTheTargetAndSpendsItsTile) {
    auto thorn = Thorn();
    auto avatar = Standing(tile->transform()->position().x, 500.0f);
    attack->Show();
    const Engine::Vector3 target = tile->transform()->TransformPoint(Engine::Vector3(0.0f, 500.0f, 0.0f));
    Engine::Vector3 rootAtHit;
    bool rootActiveAtHit = false;
    // The root is switched off again by the end of the resolve, so its place and state have to be
    // noted at the moment of the hit.
    avatar->entity()->onDamaged->Add(DM::Entity::DamageEvent::SyncHandler::Bind(
        &rootAtHit, [&](std::shared_ptr<DM::DamageRecord>) {
            rootAtHit = thorn->thornRoot()->transform()->position();
            rootActiveAtHit = thorn->thornRoot()->activeSelf();
        }));

    // Not run to its end yet: the three checks below see what the thorn does before its first
    // wait.
    Engine::Task<> resolved = b->beast->onPreResolve->Invoke();
    EXPECT_FALSE(attack->isShown());
    EXPECT_TRUE(thorn->thornRoot()->activeSelf());
    EXPECT_EQ(ThornSounds(), 1);
    // One step in, the tile is spent and the attack's object is off, but the visuals are still on
    // their way and the avatar is unhurt.
    Step();
    EXPECT_FALSE(tile->entity()->isAlive());
    EXPECT_FALSE(attack->gameObject()->activeSelf());
    EXPECT_EQ(avatar->entity()->health()->amount(), 20);
    Finish(resolved);
    ASSERT_TRUE(resolved.IsCompleted() && !resolved.IsFaulted());

    // Strength 2 takes 20 to 18, although the attack's object was switched off before the hit.
    EXPECT_EQ(avatar->entity()->health()->amount(), 18);
    EXPECT_TRUE(rootActiveAtHit);
    EXPECT_NEAR(rootAtHit.x, target.x, 1e-3f);
    EXPECT_NEAR(rootAtHit.y, target.y, 1e-3f);
    EXPECT_FALSE(thorn->thornRoot()->activeSelf());
}

TEST_F(ThornTest, ADeadThornDoesNotFire) {
    Thorn();
    auto avatar = Standing(tile->transform()->position().x, 500.0f);
    Kill(tile);
    PreResolve();
    EXPECT_EQ(avatar->entity()->health()->amount(), 20);
    EXPECT_EQ(ThornSounds(), 0);
}

TEST_F(ThornTest, AnAttackThatNeedsTheThornAliveNeverHits) {
    // The tile is the attack's sole carrier and the needed count is 0, meaning all. It dies before
    // the visuals arrive, so the attack can no longer hit.
    Thorn(/*carriedByItself*/ true);
    auto avatar = Standing(tile->transform()->position().x, 500.0f);
    PreResolve();
    EXPECT_FALSE(tile->entity()->isAlive());
    EXPECT_EQ(avatar->entity()->health()->amount(), 20);
}

TEST_F(ThornTest, ARegrownThornShowsItsAttackAgain) {
    Thorn();
    PreResolve();
    ASSERT_FALSE(attack->gameObject()->activeSelf());
    // Revival switches the attack's object on again; drawing it is checked after the post-regrow
    // event.
    Revive(tile);
    EXPECT_TRUE(attack->gameObject()->activeSelf());
    Engine::Task<> regrown = b->beast->onPostRegrow->Invoke();
    Finish(regrown);
    EXPECT_TRUE(attack->isShown());
}

TEST_F(ThornTest, AThornWithoutAnAttackWarnsOnceAndNeverReacts) {
    Testing::LogCapture logs;
    const int before = Handlers(b->beast->onPreResolve);
    Thorn(false, /*withAttack*/ false);
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1);
    // An unchanged count means that the thorn never subscribed, so the pre-resolve below cannot
    // reach it.
    EXPECT_EQ(Handlers(b->beast->onPreResolve), before);
    PreResolve();
    EXPECT_TRUE(tile->entity()->isAlive());
}

} // namespace
} // namespace AttackTests
