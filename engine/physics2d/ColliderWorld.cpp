#include "engine/physics2d/ColliderWorld.h"

#include <cfloat>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

namespace Engine {

ColliderWorld& ColliderWorld::Get() {
    // Never destroyed: colliders of scenes still alive at exit leave it from
    // their destructors during static teardown.
    static ColliderWorld* world = new ColliderWorld();
    return *world;
}

// ---------------------------------------------------------------------------
// Membership and poses

bool ColliderWorld::ReadPose(Collider2D& c) {
    Transform* t = c.transform();
    Vector3 p = t->position();
    Vector3 right = t->rotation() * Vector3::right();
    Vector3 s = t->lossyScale();
    c.position_ = Vector2(p.x, p.y);
    float len = std::sqrt(right.x * right.x + right.y * right.y);
    c.rotation_ = len > 1e-6f ? Vector2(right.x / len, right.y / len) : Vector2(1.0f, 0.0f);
    Vector2 scale(s.x, s.y);
    bool changed = !scale.Equals(c.scale_);
    c.scale_ = scale;
    return changed;
}

void ColliderWorld::BuildShapes(Collider2D& c) {
    c.shapes_.clear();
    ColliderShapeBuilder builder(c.shapes_);
    c.BuildShapes(builder, c.scale_);
    for (ColliderShape& s : c.shapes_) s.owner = &c;
}

b2AABB ColliderWorld::Bounds(const ColliderShape& s) {
    const Collider2D& c = *s.owner;
    b2Transform xf;
    xf.p.Set(c.position_.x, c.position_.y);
    xf.q.s = c.rotation_.y;
    xf.q.c = c.rotation_.x;
    b2AABB box;
    s.shape().ComputeAABB(&box, xf, 0);
    return box;
}

void ColliderWorld::Grow(const b2AABB& box) {
    if (!hasReach_) {
        reach_ = box;
        hasReach_ = true;
    } else {
        reach_.Combine(box);
    }
}

void ColliderWorld::CreateProxies(Collider2D& c) {
    for (ColliderShape& s : c.shapes_) {
        b2AABB box = Bounds(s);
        s.proxyId = tree_.CreateProxy(box, &s);
        Grow(box);
    }
}

void ColliderWorld::DestroyProxies(Collider2D& c) {
    for (ColliderShape& s : c.shapes_) {
        if (s.proxyId >= 0) tree_.DestroyProxy(s.proxyId);
        s.proxyId = -1;
    }
}

void ColliderWorld::Add(Collider2D& c) {
    if (c.worldIndex_ >= 0) return;
    c.worldIndex_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(&c);
    ReadPose(c);
    BuildShapes(c);
    CreateProxies(c);
}

void ColliderWorld::Remove(Collider2D& c) {
    if (c.worldIndex_ < 0) return;
    DestroyProxies(c);
    c.shapes_.clear();
    std::size_t slot = static_cast<std::size_t>(c.worldIndex_);
    Collider2D* last = colliders_.back();
    colliders_[slot] = last;
    last->worldIndex_ = static_cast<int32_t>(slot);
    colliders_.pop_back();
    c.worldIndex_ = -1;
}

void ColliderWorld::Rebuild(Collider2D& c) {
    if (c.worldIndex_ < 0) return;
    DestroyProxies(c);
    ReadPose(c);
    BuildShapes(c);
    CreateProxies(c);
}

void ColliderWorld::SyncTransforms() {
    for (Collider2D* c : colliders_) {
        Vector2 oldPosition = c->position_;
        Vector2 oldRotation = c->rotation_;
        if (ReadPose(*c)) {
            DestroyProxies(*c);
            BuildShapes(*c);
            CreateProxies(*c);
            continue;
        }
        if (c->position_.Equals(oldPosition) && c->rotation_.Equals(oldRotation)) continue;
        b2Vec2 displacement(c->position_.x - oldPosition.x, c->position_.y - oldPosition.y);
        for (ColliderShape& s : c->shapes_) {
            b2AABB box = Bounds(s);
            tree_.MoveProxy(s.proxyId, box, displacement);
            Grow(box);
        }
    }
}

void ColliderWorld::Query(const b2AABB& box, std::vector<int32_t>& proxies) const {
    struct Collect {
        std::vector<int32_t>* out;
        bool QueryCallback(int32 proxy) {
            out->push_back(proxy);
            return true;
        }
    } collect{&proxies};
    tree_.Query(&collect, box);
}

// ---------------------------------------------------------------------------
// Narrow phase

b2Transform ColliderWorld::Place(const ColliderShape& s, Vector2 origin) {
    const Collider2D& c = *s.owner;
    b2Transform xf;
    xf.p.Set(c.position_.x - origin.x, c.position_.y - origin.y);
    xf.q.s = c.rotation_.y;
    xf.q.c = c.rotation_.x;
    return xf;
}

float ColliderWorld::CoreDistanceToPoint(const ColliderShape& s, const b2Transform& xf, b2Vec2 p, b2Vec2* nearest) {
    b2DistanceInput input;
    input.proxyA.Set(&s.shape(), 0);
    input.proxyB.Set(&p, 1, 0.0f);
    input.transformA = xf;
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (nearest) *nearest = output.pointA;
    return output.distance;
}

float ColliderWorld::CoreDistance(const ColliderShape& a, const b2Transform& xa, const ColliderShape& b,
                                  const b2Transform& xb) {
    b2DistanceInput input;
    input.proxyA.Set(&a.shape(), 0);
    input.proxyB.Set(&b.shape(), 0);
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

bool ColliderWorld::CastCircle(const ColliderShape& s, const b2Transform& xf, b2Vec2 translation, float radius,
                               CastHit& hit) {
    const float target = s.radius + radius;
    const float length = translation.Length();
    const b2Vec2 zero(0.0f, 0.0f);
    b2Vec2 nearest;

    // Start: touching or overlapping at the origin. b2ShapeCast reports no hit
    // there, and b2TestOverlap would count the polygon skin, so test the cores.
    const float d0 = CoreDistanceToPoint(s, xf, zero, &nearest);
    if (d0 <= target + kTouch) {
        hit.inside = true;
        hit.lambda = 0.0f;
        hit.normal = (-1.0f / length) * translation;
        if (d0 > s.radius) {
            b2Vec2 away = (-1.0f / d0) * nearest;
            hit.point = nearest + s.radius * away;
        } else {
            hit.point = zero;
        }
        return true;
    }

    if (radius <= 0.0f) {
        b2RayCastInput ray;
        ray.p1 = zero;
        ray.p2 = translation;
        ray.maxFraction = 1.0f;
        b2RayCastOutput out;
        if (!s.shape().RayCast(&out, ray, xf, 0)) return false;
        hit.inside = false;
        hit.lambda = out.fraction;
        hit.normal = out.normal;
        hit.point = out.fraction * translation;
        return true;
    }

    // Where the two cores are `target` apart: the true contact, since the
    // polygon skin is not part of the surface.
    auto gapAt = [&](float lambda, b2Vec2* normal) {
        b2Vec2 centre = lambda * translation;
        b2Vec2 onCore;
        float d = CoreDistanceToPoint(s, xf, centre, &onCore);
        b2Vec2 away = centre - onCore;
        // Normalised by its own length: GJK's distance and its witness points
        // differ by rounding, which shows at small distances.
        if (away.Normalize() > 0.0f) *normal = away;
        else *normal = (-1.0f / length) * translation;
        return d - target;
    };

    float lambda = 0.0f;
    if (d0 - target > 2.0f * ColliderShapeBuilder::kWeldDistance) {
        // Box2D's cast stops where the core distance reaches max(polygon skin,
        // the two radii - skin), within half a linear slop. Putting the whole
        // target on the circle and the bare skin on the collider makes that
        // stop the true contact (or short of it for targets under the skin);
        // the refinement below makes it exact.
        b2ShapeCastInput input;
        input.proxyA.Set(&s.shape(), 0);
        input.proxyA.m_radius = b2_polygonRadius;
        input.proxyB.Set(&zero, 1, target);
        input.transformA = xf;
        input.transformB.SetIdentity();
        input.translationB = translation;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &input)) return false;
        lambda = out.lambda;
    }

    // Newton steps on the core distance, which is convex along the path: from
    // the near side they never overshoot, so a step past the end or away from
    // the shape proves a miss. A bracket with bisection covers float noise.
    // The tolerance follows the size of the coordinates at the contact.
    float tol = 0.0f;
    float lo = 0.0f, hi = -1.0f;
    b2Vec2 normal;
    bool found = false;
    for (int iteration = 0; iteration < 60; ++iteration) {
        float gap = gapAt(lambda, &normal);
        tol = 4.0f * FLT_EPSILON * (lambda * length + target + xf.p.Length()) + 1e-6f;
        if (std::fabs(gap) <= tol) {
            found = true;
            break;
        }
        if (gap > 0.0f) lo = lambda;
        else hi = lambda;
        float closing = -b2Dot(translation, normal);
        if (hi < 0.0f) {
            if (!(closing > 0.0f)) return false;
            float next = lambda + gap / closing;
            if (next > 1.0f) return false;
            if (!(next > lambda)) {
                // No representable progress: a graze at the tolerance.
                if (gap > 4.0f * tol) return false;
                found = true;
                break;
            }
            lambda = next;
        } else {
            if ((hi - lo) * length <= tol) {
                lambda = lo;
                gapAt(lambda, &normal);
                found = true;
                break;
            }
            float next = closing > 0.0f ? lambda + gap / closing : -1.0f;
            lambda = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
        }
    }
    if (!found) {
        if (hi < 0.0f) return false;
        lambda = lo;
        gapAt(lambda, &normal);
    }
    hit.inside = false;
    hit.lambda = lambda;
    hit.normal = normal;
    hit.point = lambda * translation - radius * normal;
    return true;
}

} // namespace Engine
