// A beast tile's reaction to its entity (flash, death, resurrection), the
// after-image it leaves and the cracks of its hits.
#include <memory>

#include "engine/core/Color.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/TileCracks.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/TileDamageEffect.h"
#include "support/LogCapture.h"
#include "support/battle/DamageDealerDouble.h"
#include "EffectsFixture.h"

namespace EffectsTests {
namespace {

using DM::BeastShaders;
using Engine::Color;
using Engine::Task;

// Drives a tile's TileDamageEffect, TileAfterImage and TileCracks through hits, deaths and
// resurrections, stepping frames and reading the results from the tile's property block and the
// effects' pools. The fixture gives the tile an entity with three health and a separate dealer,
// since a death caused by the tile's own entity is handled differently. The death reaction runs on
// after Die has completed, so what happens at once is checked before the first Step and the rest
// after the frames that its wait needs. This function builds the impact records; the normal
// decides where a crack is placed.
std::shared_ptr<DM::ImpactRecord> ImpactAt(Vector2 at, Vector2 normal = Vector2(-1.0f, 0.0f)) {
    return std::make_shared<DM::ImpactRecord>(Ref<DM::Projectile>(), at, Vector2(1.0f, 0.0f), Vector2(-1.0f, 0.0f),
                                              normal, 1, false, false, false);
}

class TileReactionTest : public EffectsTest {
protected:
    void SetUp() override {
        // The base goes first, as it prepares the pools and helpers that MakeTile and the reaction
        // rely on.
        EffectsTest::SetUp();
        tile = MakeTile("Tile", Vector3(100.0f, 50.0f, 0.0f));
        reaction = tile->gameObject()->AddComponent<DM::TileDamageEffect>();
        entity = tile->GetComponent<DM::Entity>();
        dealer = GameObject::New("Dealer")->AddComponent<Testing::DamageDealerDouble>();
        // Three health lets a test land two hits of 1 without killing the entity, which would mix
        // the death reaction into the flash.
        Task<> filled = entity->health()->SetMax(3, DM::ResourceMaxBehaviour::SetToMax);
        Step();  // the shaders' start
    }
    Task<> Kill(Ref<DM::IDamageDealer> by) {
        // The impact lies 60 units to the left of the tile at x 100. Kind 0 makes the shatter cut
        // four pieces and take its burst from the plain pool.
        auto damage = std::make_shared<DM::DamageRecord>(by, entity, ImpactAt({40.0f, 50.0f}), 0);
        return entity->Die(by, true, false, false, damage);
    }
    // Hiding switches off the inner tile's object, so that is the one to ask, not the tile's own
    // object.
    bool Hidden() const { return !tile->innerTile->gameObject()->activeSelf(); }
    int AfterImages() const { return effects->afterImagePrefabPool->active.Count(); }
    int Pieces() const { return effects->shatteredTileFragmentPrefabPool->active.Count(); }

    Ref<DM::Tile> tile;
    Ref<DM::TileDamageEffect> reaction;
    Ref<DM::Entity> entity;
    Ref<Testing::DamageDealerDouble> dealer;
};

TEST_F(TileReactionTest, AHitFlashesHalfWhiteAndASecondHitRestartsTheFlash) {
    Task<std::shared_ptr<DM::DamageRecord>> hit = entity->Damage(1, dealer, nullptr, false, 0);
    // The run's first step has already taken this frame's share of the 0.2 s.
    EXPECT_EQ(Block(tile).GetColor(BeastShaders::FlashColorID()),
              Color::Lerp(Color::clear(), Color(1.0f, 1.0f, 1.0f, 0.5f), 1.0f - (1.0f / 60.0f) / 0.2f));
    Step(6);
    Task<std::shared_ptr<DM::DamageRecord>> again = entity->Damage(1, dealer, nullptr, false, 0);
    // The first flash would be 16 frames old, or 0.267 s, and over by now. The second is 10 frames
    // old, or 0.167 s, so an amount above 0 shows that the old run neither ended nor cleared the
    // new one.
    Step(9);
    EXPECT_GT(Block(tile).GetFloat(BeastShaders::FlashAmountID()), 0.0f) << "the newer flash still fades";
    // Fourteen frames after the second hit, 0.233 s, the newer flash has ended too and must leave
    // both values cleared.
    Step(4);
    EXPECT_EQ(Block(tile).GetFloat(BeastShaders::FlashAmountID()), 0.0f);
    EXPECT_EQ(Block(tile).GetColor(BeastShaders::FlashColorID()), Color::clear());
}

TEST_F(TileReactionTest, DeathStopsCollidingAtOnceThenHidesLeavesAnAfterImageAndShatters) {
    Task<> dying = Kill(dealer);
    // Checked before any Step: the collider goes off within the call to Die, while the tile stays
    // visible for the wait.
    EXPECT_FALSE(tile->collider()->enabled());
    EXPECT_FALSE(Hidden());
    EXPECT_TRUE(reaction->lastDeath);
    Step(2);
    EXPECT_FALSE(Hidden()) << "0.05 s not yet over";
    // The third frame completes the 0.05 s: 3 / 60.
    Step();
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(AfterImages(), 1);
    EXPECT_EQ(Pieces(), 4);
    EXPECT_EQ(effects->shatterParticlePool->active.Count(), 1);
}

TEST_F(TileReactionTest, AResurrectionWithinTheWaitCancelsTheHideAndTheShatter) {
    Task<> dying = Kill(dealer);
    // One frame into the three-frame wait, so the hide is still pending when the resurrection
    // comes.
    Step();
    Task<> back = entity->Resurrect(0);
    EXPECT_TRUE(tile->collider()->enabled());
    // Six frames after the death, well beyond the moment when the hide would have run.
    Step(5);
    EXPECT_FALSE(Hidden());
    EXPECT_EQ(AfterImages(), 0);
    EXPECT_EQ(Pieces(), 0);
}

TEST_F(TileReactionTest, ATileKilledByItsOwnEntityOnlyHides) {
    // The entity is passed as its own killer. The wait is the same three frames, but no
    // after-image or pieces follow the hide.
    Task<> dying = Kill(entity);
    Step(3);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(AfterImages(), 0);
    EXPECT_EQ(Pieces(), 0);
}

TEST_F(TileReactionTest, AFailedDeathReactionIsLogged) {
    // Emptying the pool reference makes the shatter fail, and with it the reaction, after the
    // wait.
    effects->shatteredTileFragmentPrefabPool = {};
    Testing::LogCapture log;
    Task<> dying = Kill(dealer);
    EXPECT_TRUE(dying.IsCompletedSuccessfully()) << "the reaction is not awaited";
    Step(3);
    // The hide comes before the failing shatter, so the tile still vanishes, and the error ends up
    // in the log because no caller waits for the reaction.
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
}

TEST_F(TileReactionTest, AnAfterImageCopiesTheFaceAndFadesOutInOneSecond) {
    // A turn and an uneven scale make sure that a copy which missed part of the pose would not
    // match by chance.
    tile->transform()->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    tile->transform()->localScale(Vector3(2.0f, 1.0f, 1.0f));
    Ref<DM::TileAfterImage> image = DM::TileAfterImage::SpawnAfterImage(tile);
    ASSERT_TRUE(image);
    Engine::Transform* inner = tile->innerTile->transform();
    EXPECT_EQ(image->transform()->position(), inner->position());
    EXPECT_TRUE(image->transform()->rotation() == inner->rotation());
    // The image is not under the tile, so its local scale has to equal the world scale of the
    // face.
    EXPECT_EQ(image->transform()->localScale(), inner->lossyScale());
    EXPECT_EQ(image->meshFilter->sharedMesh().identity(), tile->innerTile->GetComponent<Engine::MeshFilter>()->sharedMesh().identity())
        << "the face's own mesh, not a copy";
    const auto alpha = [&] { return image->meshRenderer->material()->GetFloat(DM::TileAfterImage::AlphaID()); };
    EXPECT_FLOAT_EQ(alpha(), kStartAlpha);
    Step(10);
    EXPECT_FLOAT_EQ(alpha(), kStartAlpha) << "it stands until a fade starts";

    DM::TileAfterImage::FadeAllAfterImages();
    // Half of the 60-frame fade.
    Step(30);
    EXPECT_NEAR(alpha(), kStartAlpha * 0.5f, 1e-4f);
    // Frame 59 leaves 1/60 of the starting alpha. The image is still active here, and two more
    // frames carry it past the end whatever the rounding.
    Step(29);
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_LT(alpha(), 0.03f);
    Step(2);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    // The mesh belongs to the tile's face, so the pooled image must not go on referring to it.
    EXPECT_FALSE(image->meshFilter->sharedMesh());
    EXPECT_EQ(AfterImages(), 0);
}

TEST_F(TileReactionTest, FadingWithoutAfterImagesDoesNothing) {
    DM::TileAfterImage::FadeAllAfterImages();
    // The first call has a pool with no images in it, the second has no pool at all. Getting to
    // the end without an exception is the check.
    effects->afterImagePrefabPool = {};
    DM::TileAfterImage::FadeAllAfterImages();
    SUCCEED();
}

TEST_F(TileReactionTest, CracksAppearAtHitsKeepTheirSizeAndArePooledOnDeath) {
    std::shared_ptr<GameObject> crackAsset = GameObject::NewAsset("Crack");
    crackAsset->transform()->localScale(Vector3(3.0f, 3.0f, 1.0f));
    // An uneven tile scale shows whether the crack is corrected separately on each axis.
    tile->transform()->localScale(Vector3(2.0f, 0.5f, 1.0f));
    auto cracks = tile->gameObject()->AddComponent<DM::TileCracks>();
    cracks->crackPrefab = Ref<GameObject>(crackAsset);
    Step();  // Start

    auto hitAt = [&](Vector2 at) {
        // Calls the crack component directly, so the crack is tested without spending the entity's
        // health.
        auto record = std::make_shared<DM::DamageRecord>(Ref<DM::IDamageDealer>(dealer), entity, ImpactAt(at), 0);
        Task<> shown = cracks->OnDamaged(record);
    };
    Task<std::shared_ptr<DM::DamageRecord>> plain = entity->Damage(1, dealer, nullptr, false, 0);
    EXPECT_EQ(cracks->activeCracks.Count(), 0) << "no impact, no crack";
    hitAt({110.0f, 40.0f});
    ASSERT_EQ(cracks->activeCracks.Count(), 1);
    Ref<GameObject> crack = cracks->activeCracks[0];
    EXPECT_EQ(crack->transform()->parent(), tile->transform());
    // The impact's normal is (-1, 0), and 50 units against it lead from x 110 to 160.
    EXPECT_EQ(crack->transform()->position(), Vector3(160.0f, 40.0f, 0.0f)) << "50 units behind the surface";
    // The asset's scale divided by the tile's: 3 / 2 = 1.5 and 3 / 0.5 = 6, which gives 3 by 3
    // again in world space.
    EXPECT_EQ(crack->transform()->localScale(), Vector3(1.5f, 6.0f, 1.0f));
    EXPECT_EQ(crack->transform()->lossyScale(), Vector3(3.0f, 3.0f, 1.0f));

    Task<> dead = cracks->OnDie(nullptr);
    EXPECT_FALSE(crack->activeSelf());
    EXPECT_EQ(cracks->activeCracks.Count(), 0);
    // A different point on purpose: a newly placed crack would land at (140, 60), so the position
    // checked below shows that a reused one keeps its old place.
    hitAt({90.0f, 60.0f});
    ASSERT_EQ(cracks->activeCracks.Count(), 1);
    EXPECT_EQ(cracks->activeCracks[0].identity(), crack.identity()) << "the pooled crack comes back";
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_EQ(crack->transform()->position(), Vector3(160.0f, 40.0f, 0.0f)) << "where it was";
}

} // namespace
} // namespace EffectsTests
