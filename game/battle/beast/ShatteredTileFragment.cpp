/*
 * Breaks a tile's inner mesh into flat pieces that fly apart, shrink and go back to a pool.
 * ShatterTile drives the burst: it copies the mesh triangles into world space, cuts them along
 * random planes, picks a speed for each piece and spawns it. Each spawned piece then runs on its
 * own, with Show setting it up and Update moving, scaling and finally retiring it. The damage kind
 * decides the number of cuts, the speeds, the drag and the timing.
 */
#include "game/battle/beast/ShatteredTileFragment.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/MeshGenerator.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(ShatteredTileFragment, "DM") {}

namespace {

// Missing damage counts as kind 0, which takes the default branch wherever the kind is tested.
int32_t KindOf(const std::shared_ptr<DamageRecord>& damage) { return damage ? damage->damageFlavor : 0; }

// Plays a pooled burst that hands itself back to the pool it came from.
void PlayBurst(const Ref<Kelmo::PrefabPool>& pool, Vector3 at, float angle) {
    if (!pool) return;
    Ref<ParticleEffect> effect = pool->Spawn<ParticleEffect>();
    if (!effect) return;
    // A pooled effect may still carry the parent and transform of its last use, so all of them are
    // set again here.
    effect->transform()->SetParent(nullptr);
    effect->transform()->position(at);
    effect->transform()->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
    effect->transform()->localScale(Vector3(1.0f, 1.0f, 1.0f));
    Ref<Kelmo::PrefabPool> owner = pool;
    // Subscribed before Play, so a finish raised during Play still returns the effect. The handler
    // clears the event first; otherwise the next use of this pooled object would still carry the
    // old subscription and despawn twice.
    effect->onFinished += Engine::Action<>::Handler::Bind(effect.identity(), [effect, owner]() {
        effect->onFinished.Clear();
        owner->Despawn(effect);
    });
    effect->Play();
}

} // namespace

// Prefers the effects of the running fight and searches the scene only when there is no fight or
// it has none. The result can still be null, and callers handle that.
Ref<BattleEffects> ShatteredTileFragment::FindEffects() {
    Ref<FightManager> fight = FightManager::I();
    if (fight && fight->battleEffects) return fight->battleEffects;
    return Engine::Object::FindObjectOfType<BattleEffects>();
}

// These are starting values only; Show overwrites them for each spawn. shrinkTime must stay above
// zero because Update divides by it.
void ShatteredTileFragment::Awake() {
    meshRenderer = GetComponent<Engine::MeshRenderer>();
    meshFilter = GetComponent<Engine::MeshFilter>();
    velocity = Vector3::zero();
    drag = 0.0f;
    age = 0.0f;
    holdTime = 1.0f;
    shrinkTime = 1.0f;
}

// Throws without a tile or inner tile, but a missing mesh filter or mesh just gives a fragment
// with no triangles.
FragmentData ShatteredTileFragment::WholeFragment(const Ref<Tile>& tile) {
    if (!tile || !tile->innerTile)
        throw Engine::NullReferenceException("Shattering needs a tile with an inner mesh.");
    Engine::Transform* inner = tile->innerTile->transform();
    Ref<Engine::MeshFilter> filter = tile->innerTile->GetComponent<Engine::MeshFilter>();
    Ref<Engine::Mesh> mesh = filter ? filter->sharedMesh() : Ref<Engine::Mesh>();
    FragmentData whole;
    if (!mesh) return whole;
    std::vector<Vector3> v = mesh->vertices();
    // From here on the pieces are in world space, which is why Show detaches each one from any
    // parent.
    for (auto& p : v) p = inner->TransformPoint(p);
    const std::vector<int32_t> t = mesh->triangles();
    // Mirroring on both axes, such as a scale of (-1, -1), is only a half turn and keeps the
    // winding, so the swap is made when exactly one of x and y is positive.
    const Vector3 lossy = inner->lossyScale();
    // A mirrored face would turn its triangles over; swapping two corners keeps them facing the camera.
    const size_t flip = ((lossy.x > 0.0f) != (lossy.y > 0.0f)) ? 1 : 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        whole.AddTriangle(Triangle{v[static_cast<size_t>(t[i])], v[static_cast<size_t>(t[i + 1 + flip])],
                                   v[static_cast<size_t>(t[i + 2 - flip])]});
    return whole;
}

// Each pass splits every piece in two until the limit is reached, so two passes turn one piece
// into at most four.
std::vector<FragmentData> ShatteredTileFragment::Cut(FragmentData whole, int32_t kind) {
    const int32_t passes = kind == 3 ? 7 : 2;
    std::vector<FragmentData> fragments;
    fragments.push_back(std::move(whole));
    for (int32_t pass = 0; pass < passes; ++pass) {
        std::vector<FragmentData> next;
        for (auto& f : fragments) {
            // The limit is tested before a split, so the count can pass it. Pieces beyond it are
            // carried over whole rather than dropped, and no part of the tile goes missing.
            if (static_cast<int32_t>(next.size()) < kFragmentsPerPass) {
                for (auto& half : SplitFragmentInHalf(f)) next.push_back(std::move(half));
            } else {
                next.push_back(std::move(f));
            }
        }
        fragments = std::move(next);
    }
    return fragments;
}

void ShatteredTileFragment::ShatterTile(const Ref<Tile>& tile, const std::shared_ptr<DamageRecord>& damage) {
    std::shared_ptr<ImpactRecord> impact = damage ? damage->impact : nullptr;
    const int32_t kind = KindOf(damage);
    FragmentData whole = WholeFragment(tile);
    // The centre has to be read before whole is moved into Cut.
    const Vector3 center = whole.center();
    std::vector<FragmentData> fragments = Cut(std::move(whole), kind);

    // Pieces fly away from this point. Without an impact, and for kinds 2 and 3, it is the tile's
    // centre, so they spread evenly outward. An area hit uses the impact position. A direct hit
    // uses a point behind the tile, so the pieces mostly follow the blow: with centre (0, 0),
    // direction (1, 0) and impact at (-100, 0), the origin is 55% of the way to (-500, 0), which
    // is (-320, 0).
    Vector3 origin = center;
    if (impact && kind != 2 && kind != 3) {
        const Vector3 pos(impact->pos.x, impact->pos.y, 0.0f);
        if (impact->isAreaOfEffect)
            origin = pos;
        else
            origin = Vector3::Lerp(pos, center - Vector3(impact->preImpactDir) * 500.0f, 0.55f);
    }

    float minDist = std::numeric_limits<float>::max();
    float maxDist = -std::numeric_limits<float>::max();
    for (const auto& f : fragments) {
        const float d = Vector3::Distance(origin, f.center());
        minDist = std::min(minDist, d);
        maxDist = std::max(maxDist, d);
    }
    for (const auto& f : fragments) {
        const Vector3 offset = f.center() - origin;
        Vector3 v = Vector3::zero();
        // A piece centred exactly on the origin has no direction to fly in, so it keeps zero
        // velocity and the division by dist is avoided.
        if (!(offset == Vector3::zero())) {
            const float dist = offset.magnitude();
            const Vector3 dir = offset / dist;
            float speed;
            if (kind == 1) {
                // Kind 1 uses the real distance, not the relative one: a piece 100 units away gets
                // (100 + 200) * 4 = 1200.
                speed = (dist + 200.0f) * 4.0f;
            } else {
                // Runs from 0 for the nearest piece to 1 for the farthest, so outer pieces fly
                // faster: 3500 to 5000 for kind 2, 3000 to 5000 for kind 3, 400 to 2000 otherwise.
                // The lower bound of 1 prevents a division by zero when all distances are equal.
                const float t = (dist - minDist) / std::max(1.0f, maxDist - minDist);
                if (kind == 2)
                    speed = Engine::Mathf::Lerp(0.7f, 1.0f, t) * 5000.0f;
                else if (kind == 3)
                    speed = Engine::Mathf::Lerp(0.6f, 1.0f, t) * 5000.0f;
                else
                    speed = Engine::Mathf::Lerp(0.2f, 1.0f, t) * 2000.0f;
            }
            v = dir * speed;
        }
        SpawnShatteredTileFragment(f, damage, v);
    }

    // The pieces are already flying by now; only the particle burst depends on an impact and on
    // the effects.
    if (!impact) return;
    Ref<BattleEffects> effects = FindEffects();
    if (!effects) return;
    const Ref<Kelmo::PrefabPool>& pool =
        kind == 2 || kind == 3 ? effects->shatterParticlePoolAlt : effects->shatterParticlePool;
    // The angle is measured from straight up. A tile directly to the right of an area impact gives
    // -90, and a direct hit with an angle of 90 gives 0.
    const float angle = impact->isAreaOfEffect
                            ? Vector2::SignedAngle(Vector2::up(), Vector2(center.x, center.y) - impact->pos)
                            : impact->preImpactAngle() - 90.0f;
    PlayBurst(pool, center, angle);
}

// Returns one piece when the plane misses all the triangles, and none for an empty fragment, so
// the result is not always two.
std::vector<FragmentData> ShatteredTileFragment::SplitFragmentInHalf(const FragmentData& f) {
    FragmentData positive;
    FragmentData negative;
    // The normal has no z part, so the cut runs straight through the depth of the tile. The point
    // it passes through lies within the middle 30% to 70% of the bounds on each axis, which avoids
    // thin slivers at the edge.
    const Vector2 n = Engine::Random::insideUnitCircle().normalized();
    const float r1 = Engine::Random::Range(0.3f, 0.7f);
    const float r2 = Engine::Random::Range(0.3f, 0.7f);
    const float r3 = Engine::Random::Range(0.3f, 0.7f);
    const Vector3 point(Engine::Mathf::Lerp(f.minX, f.maxX, r1), Engine::Mathf::Lerp(f.minY, f.maxY, r2),
                        Engine::Mathf::Lerp(f.minZ, f.maxZ, r3));
    const Engine::Plane plane(Vector3(n.x, n.y, 0.0f), point);
    for (const Triangle& tri : f.triangles) {
        const bool sa = plane.GetSide(tri.a);
        const bool sb = plane.GetSide(tri.b);
        const bool sc = plane.GetSide(tri.c);
        if (sa && sb && sc) {
            positive.AddTriangle(tri);
        } else if (!sa && !sb && !sc) {
            negative.AddTriangle(tri);
        } else if (sa != sb && sa != sc) {
            // One corner is alone on its side. The corners are passed rotated, not swapped, so
            // that the lone one comes first and the winding stays the same.
            SplitTriangle(sa ? positive : negative, sa ? negative : positive, tri.a, tri.b, tri.c, plane);
        } else if (sb != sa && sb != sc) {
            SplitTriangle(sb ? positive : negative, sb ? negative : positive, tri.b, tri.c, tri.a, plane);
        } else {
            SplitTriangle(sc ? positive : negative, sc ? negative : positive, tri.c, tri.a, tri.b, plane);
        }
    }
    std::vector<FragmentData> halves;
    if (!positive.triangles.empty()) halves.push_back(std::move(positive));
    if (!negative.triangles.empty()) halves.push_back(std::move(negative));
    return halves;
}

// Cuts off the lone corner as one triangle and splits the remaining four-sided part into two, all
// wound like the input.
void ShatteredTileFragment::SplitTriangle(FragmentData& lone, FragmentData& other, Vector3 a, Vector3 b, Vector3 c,
                                          const Engine::Plane& plane) {
    const Vector3 p1 = FindCut(a, b, plane);
    const Vector3 p2 = FindCut(a, c, plane);
    lone.AddTriangle(Triangle{a, p1, p2});
    other.AddTriangle(Triangle{p1, b, c});
    other.AddTriangle(Triangle{c, p2, p1});
}

// Callers pass ends on opposite sides of the plane, so the ray from one towards the other meets
// it.
Vector3 ShatteredTileFragment::FindCut(Vector3 from, Vector3 to, const Engine::Plane& plane) {
    const Engine::Ray ray(from, to - from);
    float enter = 0.0f;
    plane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

// Searches the whole list for each vertex, so the cost grows with the square of the piece's vertex
// count.
int32_t ShatteredTileFragment::GetOrAddVertexToList(std::vector<Vector3>& list, Vector3 v) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == v) return static_cast<int32_t>(i);
    list.push_back(v);
    return static_cast<int32_t>(list.size() - 1);
}

std::shared_ptr<Engine::Mesh> ShatteredTileFragment::CreateMesh(const FragmentData& f, Vector3 origin) {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    triangles.reserve(f.triangles.size() * 3);
    // Vertices are stored relative to origin, and triangles that meet at a corner share one
    // vertex.
    for (const Triangle& tri : f.triangles) {
        triangles.push_back(GetOrAddVertexToList(vertices, tri.a - origin));
        triangles.push_back(GetOrAddVertexToList(vertices, tri.b - origin));
        triangles.push_back(GetOrAddVertexToList(vertices, tri.c - origin));
    }
    std::shared_ptr<Engine::Mesh> mesh = Engine::Mesh::New();
    mesh->vertices(std::move(vertices));
    mesh->triangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

Ref<ShatteredTileFragment> ShatteredTileFragment::SpawnShatteredTileFragment(const FragmentData& f,
                                                                            const std::shared_ptr<DamageRecord>& damage,
                                                                            Vector3 velocity) {
    Ref<BattleEffects> effects = FindEffects();
    Ref<Kelmo::PrefabPool> pool = effects ? effects->shatteredTileFragmentPrefabPool : Ref<Kelmo::PrefabPool>();
    if (!pool) throw Engine::NullReferenceException("Shattering needs the fight's fragment pool.");
    Ref<ShatteredTileFragment> fragment = pool->Spawn<ShatteredTileFragment>();
    if (!fragment) return fragment;
    fragment->pool_ = pool;
    // The mesh is built around a point one sixtieth of a second ahead along the velocity. Show
    // moves the object by the same amount, so the two offsets must stay equal or the piece would
    // jump when it appears.
    const Vector3 pivot = f.center() + velocity / 60.0f;
    fragment->Show(f.center(), CreateMesh(f, pivot), damage, velocity);
    return fragment;
}

void ShatteredTileFragment::Show(Vector3 position, const std::shared_ptr<Engine::Mesh>& mesh,
                                 const std::shared_ptr<DamageRecord>& damage, Vector3 velocity_) {
    Engine::Transform* t = transform();
    t->SetParent(nullptr);
    t->position(position);
    t->rotation(Engine::Quaternion::identity());
    t->localScale(Vector3(1.0f, 1.0f, 1.0f));
    // The filter holds the piece's mesh; the one it replaces is released.
    if (meshFilter) meshFilter->sharedMesh(Ref<Engine::Mesh>(mesh));
    velocity = velocity_;
    switch (KindOf(damage)) {
        case 2: drag = 0.3f; holdTime = 0.05f; break;
        case 3: drag = 0.05f; holdTime = 0.4f; break;
        case 1: drag = 0.05f; holdTime = 0.15f; break;
        default: drag = 0.05f; holdTime = 0.05f; break;
    }
    // Pieces are reused, so the age has to restart or a respawned one would vanish at once. The
    // random shrink time keeps pieces of one tile from disappearing together.
    age = 0.0f;
    shrinkTime = Engine::Random::Range(0.15f, 0.35f);
    // The object sits at the pivot, so the piece is drawn exactly where it was cut.
    t->position(t->position() + velocity / 60.0f);
}

void ShatteredTileFragment::Update() {
    const float dt = Engine::Time::deltaTime();
    age += dt;
    // Drag applies once per frame, not scaled by time.
    velocity = velocity * (1.0f - drag);
    Engine::Transform* t = transform();
    t->position(t->position() + velocity * dt);
    // Full size until holdTime, then linear to zero: with a hold of 0.05 and a shrink of 0.2, the
    // scale at age 0.15 is 0.5.
    const float s = 1.0f - Engine::Mathf::Clamp01((age - holdTime) / shrinkTime);
    t->localScale(Vector3(s, s, s));
    if (age < holdTime + shrinkTime) return;
    // Lets go of the mesh before pooling, since each spawn builds its own.
    if (meshFilter) meshFilter->sharedMesh(Ref<Engine::Mesh>());
    Ref<Kelmo::PrefabPool> pool = pool_;
    // Falls back to the current effects' pool when none was recorded at spawn, and destroys the
    // object if that is missing too.
    if (!pool) {
        Ref<BattleEffects> effects = FindEffects();
        if (effects) pool = effects->shatteredTileFragmentPrefabPool;
    }
    if (pool)
        pool->Despawn(Engine::Ref<ShatteredTileFragment>(this));
    else
        Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
