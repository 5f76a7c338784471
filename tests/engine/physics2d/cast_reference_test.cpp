// Casts and overlaps against an independent reference: the exact signed
// distance to the collider's outline, sampled densely along each cast's path.
// Random scenes (fixed seed) far from the origin, concave and rotated shapes.
#include <cmath>
#include <random>

#include "physics_fixture.h"

namespace {

using namespace Engine;

// Compares the engine's circle casts and overlaps with a signed distance worked out in double
// precision from the outline of each random shape. MakeShape creates a collider and returns the
// matching Outline, and SignedDistance measures points against that outline without calling the
// physics code. One test walks each cast's path in small steps, one compares the first hit with
// the full hit list, and one compares overlap answers with the sign of the distance. The random
// draws share one generator, so adding or reordering a draw changes the scenes that follow it in
// the same test.
struct Outline {
    std::vector<std::vector<Vector2>> rings;  // world space, in double-friendly floats
    bool isCircle = false;
    Vector2 centre;
    double radius = 0.0;
};

// Projects the point onto the line through a and b, then clamps t so that points beyond an end
// measure to that end. For a (0, 0), b (10, 0) and the point (13, 4), t is 1.3, clamps to 1 and
// gives 5. A segment of zero length keeps t at 0 and measures to a.
double SegmentDistance(double px, double py, Vector2 a, Vector2 b) {
    double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    double dx = bx - ax, dy = by - ay;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Even-odd test: a ray toward +x flips the answer at each edge it crosses, so winding does not
// matter. j trails i and starts at the last point, which brings in the closing edge.
bool InsideRing(const std::vector<Vector2>& ring, double px, double py) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
        // The strict comparison puts a vertex level with py on one side only, so a ray through a
        // vertex is not counted twice. It also skips horizontal edges, which keeps yj - yi from
        // being zero in the division.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Distance from the point to the shape, negative inside.
double SignedDistance(const Outline& o, double px, double py) {
    if (o.isCircle) return std::hypot(px - o.centre.x, py - o.centre.y) - o.radius;
    double best = 1e300;
    bool inside = false;
    for (const auto& ring : o.rings) {
        for (std::size_t i = 0; i < ring.size(); ++i)
            best = std::min(best, SegmentDistance(px, py, ring[i], ring[(i + 1) % ring.size()]));
        // A point inside at least one ring is inside the shape: rings add up and do not cut holes.
        inside = inside || InsideRing(ring, px, py);
    }
    return inside ? -best : best;
}

class CastReferenceTest : public PhysicsTesting::Physics2DTest {
protected:
    // GoogleTest builds a new fixture for each test, so each test starts from this seed whichever
    // tests ran before it.
    std::mt19937 rng{20240611u};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    // A random collider near `centre` and its outline in world space.
    Outline MakeShape(int kind, Vector2 centre) {
        Outline o;
        float degrees = Uniform(0, 360);
        auto go = Place("shape", centre, 0, degrees);
        // The reference applies the rotation the transform ended with.
        Vector3 right = go->transform()->right();
        // Dividing by the length in double precision keeps float rounding in the rotation from
        // scaling the outline.
        double len = std::hypot(right.x, right.y);
        double c = right.x / len, s = right.y / len;
        // Rotates first, then moves to the centre. At 90 degrees c is 0 and s is 1, so local (10,
        // 0) lands 10 above the centre.
        auto toWorld = [&](Vector2 p) {
            return Vector2(static_cast<float>(centre.x + c * p.x - s * p.y), static_cast<float>(centre.y + s * p.x + c * p.y));
        };
        std::vector<Vector2> local;
        switch (kind) {
            case 0: {  // box
                float w = Uniform(20, 200), h = Uniform(20, 200);
                go->AddComponent<BoxCollider2D>()->size({w, h});
                local = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
                break;
            }
            case 1: {  // circle
                float r = Uniform(10, 120);
                go->AddComponent<CircleCollider2D>()->radius(r);
                o.isCircle = true;
                o.centre = centre;
                o.radius = r;
                // A circle needs no ring and no rotation, so it returns before the outline is
                // built below.
                return o;
            }
            case 2: {  // star, 5 to 9 tips, clockwise half the time
                int tips = 5 + static_cast<int>(rng() % 5);
                // The inner radius stays at or below 0.7 of the outer one. Even five tips would
                // need cos(36 degrees), about 0.81, to lose their dents, so each star is concave.
                float outer = Uniform(60, 150), inner = outer * Uniform(0.3f, 0.7f);
                for (int i = 0; i < 2 * tips; ++i) {
                    // Two points per tip make the step pi / tips: with 5 tips, ten points 36
                    // degrees apart, even ones on the outer radius.
                    double a = i * 3.14159265358979323846 / tips;
                    double r = i % 2 == 0 ? outer : inner;
                    local.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
                }
                if (rng() % 2) std::reverse(local.begin(), local.end());
                go->AddComponent<PolygonCollider2D>()->SetPath(0, local);
                break;
            }
            default: {  // U of random unit, centred
                float unit = Uniform(20, 60);
                local = UShape(unit);
                // The U spans three units each way, so moving it by 1.5 units puts its middle on
                // the object's position.
                for (Vector2& p : local) p -= Vector2(1.5f * unit, 1.5f * unit);
                go->AddComponent<PolygonCollider2D>()->SetPath(0, local);
                break;
            }
        }
        std::vector<Vector2> ring;
        for (Vector2 p : local) ring.push_back(toWorld(p));
        o.rings.push_back(ring);
        return o;
    }
};

TEST_F(CastReferenceTest, CastsStopAtTheFirstTrueContact) {
    // Counted so that the minimums at the end fail if a changed draw leaves one outcome nearly
    // untested.
    int hits = 0, misses = 0, starts = 0;
    for (int scene = 0; scene < 48; ++scene) {
        Vector2 centre(Uniform(-4000, 4000), Uniform(-3000, 3000));
        Outline shape = MakeShape(scene % 4, centre);
        for (int cast = 0; cast < 12; ++cast) {
            float angle = Uniform(0, 6.2831853f);
            Vector2 origin = centre + Vector2(std::cos(angle), std::sin(angle)) * Uniform(0, 400);
            float aim = Uniform(0, 6.2831853f);
            Vector2 dir(std::cos(aim), std::sin(aim));
            // Aim near the shape half the time.
            if (cast % 2 == 0) dir = (centre + Vector2(Uniform(-80, 80), Uniform(-80, 80)) - origin).normalized();
            // Casts 0, 5 and 10 of each scene are plain rays.
            float radius = cast % 5 == 0 ? 0.0f : Uniform(0.005f, 60);
            float distance = Uniform(50, 800);
            SCOPED_TRACE(testing::Message() << "scene " << scene << " cast " << cast << " origin (" << origin.x << ", "
                                            << origin.y << ") dir (" << dir.x << ", " << dir.y << ") r " << radius
                                            << " d " << distance);
            RaycastHit2D hit = Physics2D::CircleCast(origin, radius, dir, distance, Physics2D::AllLayers);
            // Coordinates run into the thousands, where neighbouring floats lie about 0.0002 to
            // 0.0005 apart, so exact agreement cannot be expected.
            const double tol = 2e-3;
            double atStart = SignedDistance(shape, origin.x, origin.y);
            Vector2 unit = dir.normalized();
            // Clear overlap at the start must give a hit at distance 0. Starts within tol of
            // touching fall through, since either answer is acceptable there.
            if (atStart <= radius - tol) {
                ASSERT_TRUE(hit);
                EXPECT_EQ(hit.distance, 0.0f);
                ++starts;
                continue;
            }
            double travel = hit ? hit.distance : distance;
            // Nothing touched before the reported contact (or along the whole path).
            int samples = static_cast<int>(travel / 0.05) + 1;
            // Steps are at most 0.05 long, and i stays below samples so the contact itself is left
            // out. The + 1 above keeps samples at 1 when travel is 0, which avoids dividing by
            // zero.
            for (int i = 0; i < samples; ++i) {
                double t = travel * i / samples;
                // The distance changes no faster than the point moves, so between two samples it
                // can dip at most 0.025 below the smaller of them.
                double d = SignedDistance(shape, origin.x + unit.x * t, origin.y + unit.y * t);
                ASSERT_GT(d, radius - tol) << "touched at t = " << t << " before the reported " << travel;
            }
            if (!hit) {
                ++misses;
                continue;
            }
            ++hits;
            if (atStart <= radius + tol) continue;  // a graze at the start is a matter of tolerance
            // At the contact the circle touches the surface; point and normal agree.
            EXPECT_NEAR(SignedDistance(shape, hit.centroid.x, hit.centroid.y), radius, tol);
            EXPECT_NEAR(SignedDistance(shape, hit.point.x, hit.point.y), 0.0, tol);
            EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f);
            // The small allowance admits glancing contacts, where normal and direction are almost
            // perpendicular.
            EXPECT_LE(Vector2::Dot(hit.normal, unit), 1e-3f) << "the normal faces the caster";
            EXPECT_NEAR(Vector2::Distance(hit.centroid, origin + unit * hit.distance), 0.0f, tol);
            EXPECT_NEAR(hit.fraction, hit.distance / distance, 1e-5f);
        }
        // The outline describes one shape only, so this collider must be gone before the next
        // scene. Object::Destroy would leave it answering until the end of the frame.
        Object::DestroyImmediate(Object::FindObjectOfType<Collider2D>()->gameObject());
    }
    // The draw covers all three outcomes.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 50);
    EXPECT_GT(starts, 10);
}

// Needs no outline: the two queries check each other, so the shapes may overlap freely and
// MakeShape's result is dropped.
TEST_F(CastReferenceTest, TheFirstHitIsTheHeadOfAllHits) {
    // Forty overlapping shapes in a 1200 x 1200 square, casts in every direction.
    for (int i = 0; i < 40; ++i) MakeShape(i % 4, Vector2(Uniform(2400, 3600), Uniform(-600, 600)));
    int hits = 0;
    for (int cast = 0; cast < 400; ++cast) {
        Vector2 origin(Uniform(2200, 3800), Uniform(-800, 800));
        float aim = Uniform(0, 6.2831853f);
        Vector2 dir(std::cos(aim), std::sin(aim));
        float radius = cast % 7 == 0 ? 0.0f : Uniform(1, 60);
        float distance = Uniform(10, 1500);
        RaycastHit2D first = Physics2D::CircleCast(origin, radius, dir, distance);
        std::vector<RaycastHit2D> all = Physics2D::CircleCastAll(origin, radius, dir, distance);
        ASSERT_EQ(static_cast<bool>(first), !all.empty()) << cast;
        if (!first) continue;
        ++hits;
        EXPECT_EQ(first.collider.get(), all.front().collider.get()) << cast;
        // Compared exactly, because both queries must report the very same float for the same
        // contact.
        EXPECT_EQ(first.distance, all.front().distance) << cast;
        for (std::size_t k = 1; k < all.size(); ++k) EXPECT_LE(all[k - 1].distance, all[k].distance) << cast;
    }
    EXPECT_GT(hits, 200);
}

TEST_F(CastReferenceTest, PointAndCircleOverlapsAgreeWithTheOutline) {
    for (int scene = 0; scene < 24; ++scene) {
        Vector2 centre(Uniform(-4000, 4000), Uniform(-3000, 3000));
        Outline shape = MakeShape(scene % 4, centre);
        Ref<Collider2D> collider = Object::FindObjectOfType<Collider2D>();
        for (int probe = 0; probe < 200; ++probe) {
            Vector2 p = centre + Vector2(Uniform(-200, 200), Uniform(-200, 200));
            float radius = probe % 3 == 0 ? 0.0f : Uniform(0, 30);
            // Taking off the radius turns the circle test into a sign test: a centre 12 outside
            // the shape with radius 15 gives -3, an overlap.
            double d = SignedDistance(shape, p.x, p.y) - radius;
            if (std::fabs(d) < 2e-3) continue;  // too close to call
            bool expected = d < 0;
            EXPECT_EQ(!Physics2D::OverlapCircleAll(p, radius).empty(), expected)
                << "scene " << scene << " at (" << p.x << ", " << p.y << ") r " << radius << " d " << d;
            // OverlapPoint takes no radius, so only the zero-radius probes can be compared with
            // it.
            if (radius == 0.0f) {
                EXPECT_EQ(collider->OverlapPoint(p), expected);
            }
        }
        Object::DestroyImmediate(collider->gameObject());
    }
}

} // namespace
