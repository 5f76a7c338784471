// Shattering a destroyed tile: the cutting, the pieces' speeds by the kind of
// the killing hit, their motion and return to the pool, and the burst.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/FragmentData.h"
#include "EffectsFixture.h"

namespace EffectsTests {
namespace {

using DM::ShatteredTileFragment;

// Shatters tiles through ShatterTile with damage records built by Hit, then reads the spawned
// pieces back from the fragment pool. The kind stored in the record decides how many pieces are
// cut, how fast they fly and how long they hold, so most checks follow from that one number. The
// pools in effects, the random state and the frame time are shared by the code under test and the
// assertions. Measurements that rebuild a piece's cut position must therefore come before the
// first Step, and a second shatter adds its pieces to those still active.
class ShatterTest : public EffectsTest {
protected:
    // The default impact lies at x -60, to the left of a tile at the origin. With withImpact false
    // the record still carries its kind but holds a null impact, which is a different case from
    // passing no record at all.
    std::shared_ptr<DM::DamageRecord> Hit(int kind, bool withImpact = true, bool areaOfEffect = false,
                                          Vector2 at = Vector2(-60.0f, 0.0f)) {
        std::shared_ptr<DM::ImpactRecord> impact;
        if (withImpact)
            impact = std::make_shared<DM::ImpactRecord>(Ref<DM::Projectile>(), at, Vector2(1.0f, 0.0f),
                                                        Vector2(-1.0f, 0.0f), Vector2(-1.0f, 0.0f), 1, false, false,
                                                        areaOfEffect);
        return std::make_shared<DM::DamageRecord>(Ref<DM::IDamageDealer>(), Ref<DM::Entity>(), impact, kind);
    }
    std::vector<Ref<ShatteredTileFragment>> Pieces() const {
        std::vector<Ref<ShatteredTileFragment>> pieces;
        const auto all = effects->shatteredTileFragmentPrefabPool->GetAll<ShatteredTileFragment>();
        for (const auto& p : all.items()) pieces.push_back(p);
        return pieces;
    }
    // The centre a piece was cut around: it sits one sixtieth of its flight ahead.
    static Vector3 CutCentre(const Ref<ShatteredTileFragment>& p) {
        // At 60 frames a second a piece flying at 600 has already moved 10 units when it is read.
        // This holds just after the shatter: a Step changes the velocity by drag and moves the
        // piece again.
        return p->transform()->position() - p->velocity / 60.0f;
    }
    static std::pair<float, float> SpeedRange(const std::vector<Ref<ShatteredTileFragment>>& pieces) {
        // The start values lie outside the expected speeds, so the first piece replaces both. With
        // no pieces the result is 1e9 and 0, which fails the range checks instead of passing
        // unnoticed.
        float lo = 1e9f, hi = 0.0f;
        for (const auto& p : pieces) {
            lo = std::min(lo, p->velocity.magnitude());
            hi = std::max(hi, p->velocity.magnitude());
        }
        return {lo, hi};
    }
    // Sign of the z of each triangle's normal: +1, -1, or 0 when mixed.
    static int Facing(const DM::FragmentData& f) {
        // Zero means no triangle seen yet, so a fragment without triangles also returns 0.
        int sign = 0;
        for (const auto& t : f.triangles) {
            // With a at (0, 0), b at (1, 0) and c at (0, 1) the cross product has z = 1, so
            // counter-clockwise corners give +1 and clockwise ones -1.
            const Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a);
            const int s = n.z > 0.0f ? 1 : -1;
            if (sign == 0) sign = s;
            if (s != sign) return 0;
        }
        return sign;
    }
};

// One row of the table: the kind given to Hit and what it must produce. Speeds are in units per
// second and hold is in seconds.
struct KindCase {
    int kind;
    size_t pieces;
    float slowest;
    float fastest;
    float hold;
};

// Joins the pool and tile helpers of ShatterTest with GetParam, so that a parameterised body can
// use both.
class ShatterKindTest : public ShatterTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ShatterKindTest, PiecesAndSpeedsFollowTheKindOfTheHit) {
    const KindCase& row = GetParam();
    auto tile = MakeTile("Tile");
    ShatteredTileFragment::ShatterTile(tile, Hit(row.kind));
    auto pieces = Pieces();
    EXPECT_EQ(pieces.size(), row.pieces);
    auto [lo, hi] = SpeedRange(pieces);
    // Both ends of the speed range are checked, not just its limits: the nearest piece must get
    // the lowest speed and another the highest, whatever their actual distances are.
    EXPECT_NEAR(lo, row.slowest, 0.5f) << "the piece nearest the blast origin";
    EXPECT_NEAR(hi, row.fastest, 0.5f);
    for (const auto& p : pieces) {
        EXPECT_FLOAT_EQ(p->holdTime, row.hold);
        // The shrink time is drawn at random for a piece, so a range is all that can be checked
        // here; the seed test below covers repeatability.
        EXPECT_GE(p->shrinkTime, 0.15f);
        EXPECT_LE(p->shrinkTime, 0.35f);
        // Without a parent the pieces are not hidden, moved or scaled along with the tile they
        // came from.
        EXPECT_EQ(p->transform()->parent(), nullptr);
    }
}

// Kind 1 has no row because its speeds grow with distance instead of filling a fixed range; it has
// its own test below.
INSTANTIATE_TEST_SUITE_P(Table, ShatterKindTest,
                         ::testing::Values(KindCase{0, 4, 400.0f, 2000.0f, 0.05f},
                                           KindCase{2, 4, 3500.0f, 5000.0f, 0.05f},
                                           KindCase{3, 19, 3000.0f, 5000.0f, 0.4f}));

TEST_F(ShatterTest, AKindOneHitSpeedsEachPieceByItsDistanceFromTheOrigin) {
    auto tile = MakeTile("Tile");
    auto damage = Hit(1);
    // The same whole fragment that the cut starts from supplies the centre, so the expected origin
    // does not depend on where the mesh's pivot lies.
    const Vector3 centre = ShatteredTileFragment::WholeFragment(tile).center();
    // A direct hit blasts from 55 % of the way from the impact to behind the centre.
    const Vector3 origin = Vector3::Lerp(Vector3(-60.0f, 0.0f, 0.0f), centre - Vector3(1.0f, 0.0f, 0.0f) * 500.0f, 0.55f);
    ShatteredTileFragment::ShatterTile(tile, damage);
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    for (const auto& p : pieces) {
        // The distance is taken from the cut centre, since the piece's present position already
        // includes its first sixtieth of a second of flight.
        const float dist = Vector3::Distance(CutCentre(p), origin);
        // A piece cut 300 units from the origin flies at 4 * (300 + 200) = 2000.
        EXPECT_NEAR(p->velocity.magnitude(), 4.0f * (dist + 200.0f), 0.05f);
        EXPECT_FLOAT_EQ(p->holdTime, 0.15f);
    }
}

TEST_F(ShatterTest, OneSeedGivesOneShatter) {
    auto tile = MakeTile("Tile");
    // The state is set again before the second shatter; otherwise that one would continue the
    // random sequence and cut differently.
    Engine::Random::InitState(42);
    ShatteredTileFragment::ShatterTile(tile, Hit(3));
    std::vector<Vector3> first;
    std::vector<float> shrink;
    for (const auto& p : Pieces()) {
        first.push_back(p->velocity);
        shrink.push_back(p->shrinkTime);
    }
    // Returns the first set to the pool, so that Pieces() yields the second set alone and the
    // sizes can match.
    effects->shatteredTileFragmentPrefabPool->DespawnAll();
    Engine::Random::InitState(42);
    ShatteredTileFragment::ShatterTile(tile, Hit(3));
    auto again = Pieces();
    ASSERT_EQ(again.size(), first.size());
    // Compared by index and without tolerance: the same seed must give the same values in the same
    // order, even though the pieces may be reused objects.
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i]->velocity, first[i]);
        EXPECT_EQ(again[i]->shrinkTime, shrink[i]);
    }
}

TEST_F(ShatterTest, CuttingStopsOncePassesHoldFivePieces) {
    auto tile = MakeTile("Round", Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f), 60, 80.0f);
    DM::FragmentData whole = ShatteredTileFragment::WholeFragment(tile);
    // The cut can be called without spawning anything. Its second argument is the hit's kind, and
    // the counts agree with the table rows for kinds 0 and 3.
    EXPECT_EQ(ShatteredTileFragment::Cut(whole, 0).size(), 4u);
    EXPECT_EQ(ShatteredTileFragment::Cut(whole, 3).size(), 19u);
    size_t triangles = 0;
    float area = 0.0f;
    for (const auto& f : ShatteredTileFragment::Cut(whole, 3)) {
        triangles += f.triangles.size();
        // Half the length of the cross product is the triangle's area, whichever way the triangle
        // is turned in space.
        for (const auto& t : f.triangles) area += Vector3::Cross(t.b - t.a, t.c - t.a).magnitude() / 2.0f;
    }
    float wholeArea = 0.0f;
    for (const auto& t : whole.triangles) wholeArea += Vector3::Cross(t.b - t.a, t.c - t.a).magnitude() / 2.0f;
    // A cut that runs through a triangle splits it, so the pieces together hold more triangles
    // than the face while their summed area stays the same. The tolerance is a thousandth of the
    // face's area, for float rounding.
    EXPECT_GT(triangles, whole.triangles.size());
    EXPECT_NEAR(area, wholeArea, wholeArea * 1e-3f) << "the pieces cover the face exactly";
}

TEST_F(ShatterTest, AMirroredTileKeepsItsWinding) {
    auto plain = MakeTile("Plain");
    // A scale of -1 in x reverses the order of the corners as seen from the front, so the fragment
    // has to turn its triangles back to face the same way.
    auto mirrored = MakeTile("Mirrored", Vector3(300.0f, 0.0f, 0.0f), Vector3(-1.0f, 1.0f, 1.0f));
    const int facing = Facing(ShatteredTileFragment::WholeFragment(plain));
    // Facing returns 0 for mixed or missing triangles, and two such zeros would compare equal
    // below, so the reference is checked first.
    ASSERT_NE(facing, 0);
    EXPECT_EQ(Facing(ShatteredTileFragment::WholeFragment(mirrored)), facing);
    // Kind 3 makes 19 pieces, which puts the winding through repeated cuts and not just the first
    // copy of the mesh.
    for (const auto& f : ShatteredTileFragment::Cut(ShatteredTileFragment::WholeFragment(mirrored), 3))
        EXPECT_EQ(Facing(f), facing);
}

TEST_F(ShatterTest, APieceDragsOncePerFrameShrinksAndReturnsWithoutItsMesh) {
    // A frame of 1/30 s tells the two kinds of drag apart: a factor fitted to 60 frames a second
    // would be 0.95 squared, or 0.9025, per step here, while a per-frame one stays 0.95.
    Engine::Time::frameTime(1.0 / 30.0);
    auto tile = MakeTile("Tile");
    ShatteredTileFragment::ShatterTile(tile, Hit(0));
    // The reference is kept across the return to the pool, because the piece can no longer be
    // found among the active ones after that.
    Ref<ShatteredTileFragment> piece = Pieces().front();
    const Vector3 v0 = piece->velocity;
    Ref<Engine::Mesh> mesh = piece->meshFilter->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->vertexCount(), 0);
    const Vector3 p0 = piece->transform()->position();
    Step();
    EXPECT_NEAR((piece->velocity - v0 * 0.95f).magnitude(), 0.0f, 1e-3f) << "not scaled by the frame time";
    // The move uses the velocity after the drag: v0 * 0.95 / 30, not v0 / 30. Swapping the two
    // steps in the piece's update would fail here.
    EXPECT_NEAR((piece->transform()->position() - (p0 + v0 * 0.95f / 30.0f)).magnitude(), 0.0f, 1e-3f);
    Step();
    EXPECT_NEAR((piece->velocity - v0 * (0.95f * 0.95f)).magnitude(), 0.0f, 1e-3f);
    // Two frames make an age of 0.0667 s, which is 0.0167 s past the hold of 0.05. With a shrink
    // time of 0.25 s the scale is 1 - 0.0167 / 0.25 = 0.933.
    const float s = 1.0f - Engine::Mathf::Clamp01((2.0f / 30.0f - piece->holdTime) / piece->shrinkTime);
    EXPECT_NEAR(piece->transform()->localScale().x, s, 1e-4f);
    EXPECT_EQ(piece->transform()->localScale().x, piece->transform()->localScale().z);
    // The longest life for kind 0 is 0.05 + 0.35 = 0.4 s, or 12 frames, so the limit of 100 stops
    // the loop only if the piece never returns.
    const int frames = StepUntil([&] { return !piece->gameObject()->activeSelf(); }, 100);
    const float lived = static_cast<float>(frames + 2) / 30.0f;
    EXPECT_GE(lived + 1e-4f, piece->holdTime + piece->shrinkTime);
    // The piece leaves in the first frame that reaches its full time, so it may live up to one
    // frame longer. A total of 0.25 s ends after 8 frames, at 0.267 s.
    EXPECT_LT(lived, piece->holdTime + piece->shrinkTime + 1.0f / 30.0f + 1e-4f);
    EXPECT_FALSE(mesh) << "the piece's mesh is released with it";
}

TEST_F(ShatterTest, TheBurstGoesBackToThePoolItCameFrom) {
    auto tile = MakeTile("Tile");
    // Kind 2 takes its burst from the alternative pool; the kind 0 hits in these tests use the
    // plain one.
    auto damage = Hit(2);
    ShatteredTileFragment::ShatterTile(tile, damage);
    auto& alt = *effects->shatterParticlePoolAlt;
    auto& plain = *effects->shatterParticlePool;
    ASSERT_EQ(alt.active.Count(), 1);
    EXPECT_EQ(plain.active.Count(), 0);
    Ref<DM::ParticleEffect> burst = alt.GetAll<DM::ParticleEffect>()[0];
    EXPECT_TRUE(burst->isPlaying);
    EXPECT_TRUE(burst->transform()->rotation() ==
                Engine::Quaternion::Euler(0.0f, 0.0f, damage->impact->preImpactAngle() - 90.0f))
        << "turned square to the shot";
    Step(2);
    // Checking both free lists matters: a burst handed to the wrong pool would also leave the
    // active count at 0.
    EXPECT_EQ(alt.active.Count(), 0);
    EXPECT_EQ(alt.pool.size(), 1u);
    EXPECT_TRUE(plain.pool.empty());
}

TEST_F(ShatterTest, WithoutAnImpactTheTileBlastsFromItsCentreWithoutABurst) {
    // Away from the world origin, so a blast wrongly centred on (0, 0, 0) would send the pieces in
    // visibly different directions.
    auto tile = MakeTile("Tile", Vector3(200.0f, 100.0f, 0.0f));
    ShatteredTileFragment::ShatterTile(tile, Hit(0, false));
    // A missing record is cut into four like kind 0, so the two calls make eight pieces. The tile
    // itself is left usable by the first call.
    ShatteredTileFragment::ShatterTile(tile, nullptr);
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 8u);
    const Vector3 centre = ShatteredTileFragment::WholeFragment(tile).center();
    for (const auto& p : pieces) {
        const Vector3 out = CutCentre(p) - centre;
        // A dot product above 0.999 between unit vectors allows about 2.6 degrees of deviation.
        EXPECT_GT(Vector3::Dot(out.normalized(), p->velocity.normalized()), 0.999f) << "straight out from the centre";
    }
    EXPECT_EQ(effects->shatterParticlePool->active.Count(), 0);
    EXPECT_EQ(effects->shatterParticlePoolAlt->active.Count(), 0);
}

TEST_F(ShatterTest, AnAreaHitBlastsFromTheImpactAndTurnsTheBurstAway) {
    auto tile = MakeTile("Tile");
    // The impact lies 200 below the tile. With the area flag set the blast starts there, not at
    // the point 55 % of the way to behind the centre that a direct hit uses.
    ShatteredTileFragment::ShatterTile(tile, Hit(0, true, true, Vector2(0.0f, -200.0f)));
    Ref<DM::ParticleEffect> burst = effects->shatterParticlePool->GetAll<DM::ParticleEffect>()[0];
    EXPECT_NEAR(std::fmod(burst->transform()->eulerAngles().z + 360.0f, 360.0f), 0.0f, 0.5f)
        << "the centre lies straight up from the impact";
    for (const auto& p : Pieces()) EXPECT_GT(p->velocity.y, 0.0f) << "every piece flies away from below";
}

} // namespace
} // namespace EffectsTests
