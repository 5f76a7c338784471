/*
 * Computes UI rectangles from anchors and keeps anchoredPosition_ and the transform's local
 * position in step. Sync decides which of the two was written last by comparing the local position
 * with the one it stored before, then updates the other. Property setters run through Change,
 * which syncs the ancestors, applies the edit, moves the children and only then sends dimension
 * messages. The const getters may write too, since the anchored position and the sync record are
 * mutable caches.
 */
#include "engine/ui/RectTransform.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// The sync record (synced_, syncedLocal_, syncedSize_) is not registered, so it starts out unset
// and the first Sync places the object from its anchored position.
ENGINE_DEFINE_TYPE(RectTransform, "Engine") {
    type.Field("anchorMin", &RectTransform::anchorMin_, FieldAccess::Private);
    type.Field("anchorMax", &RectTransform::anchorMax_, FieldAccess::Private);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition_, FieldAccess::Private);
    type.Field("sizeDelta", &RectTransform::sizeDelta_, FieldAccess::Private);
    type.Field("pivot", &RectTransform::pivot_, FieldAccess::Private);
}

namespace {

RectTransform* AsRect(Transform* t) { return dynamic_cast<RectTransform*>(t); }

// Compares exactly and ignores the origin, so a pivot change that only shifts the rectangle does
// not count as a resize.
bool SameSize(const Rect& a, const Rect& b) { return a.width() == b.width() && a.height() == b.height(); }

} // namespace

// ---------------------------------------------------------------------------
// Geometry

Rect RectTransform::RectFor(Vector2 parent) const {
    // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, w is 180; a pivot of 0.5
    // then puts the left edge at -90. The pivot itself is at the local origin.
    float w = parent.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parent.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::parentSize() const {
    RectTransform* p = AsRect(parent());
    return p ? p->rect().size() : Vector2::zero();
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = AsRect(parent());
    return p ? p->rect() : Rect::zero();
}

Rect RectTransform::rect() const { return RectFor(parentSize()); }

Vector2 RectTransform::ReferencePoint(const Rect& pr) const {
    // The pivot picks a point between the two anchors. Anchors 0.2 and 0.6 with pivot 0.5 give
    // 0.4, so in a parent spanning -100 to 100 the reference is at -20.
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x() + pr.width() * ax, pr.y() + pr.height() * ay};
}

// ---------------------------------------------------------------------------
// Keeping the two views of the position together

void RectTransform::Sync() const {
    Rect pr = ParentRect();
    Vector2 ref = ReferencePoint(pr);
    Vector3 local = localPosition();
    // A difference from the stored position means someone wrote the transform directly, and that
    // write wins. On the first call there is nothing to compare with, so the anchored position
    // wins.
    if (synced_ && !local.Equals(syncedLocal_)) {
        // Moved through the Transform API: the anchored position follows.
        anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
    } else {
        Vector3 target{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
        // The local z is kept, and the write is skipped when nothing moved.
        if (!target.Equals(local)) const_cast<RectTransform*>(this)->localPosition(target);
    }
    synced_ = true;
    // Read back after the possible write, so that this function's own move is not taken for an
    // outside one next time.
    syncedLocal_ = localPosition();
    syncedSize_ = RectFor(pr.size()).size();
}

void RectTransform::SyncChain() const {
    // Ancestors first: a child's place depends on the parent's.
    std::vector<const RectTransform*> chain;
    for (const Transform* t = this; t; t = t->parent()) {
        // Plain transforms in between are skipped; they have no anchored position to reconcile.
        if (auto* r = dynamic_cast<const RectTransform*>(t)) chain.push_back(r);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::SyncSubtree() const {
    Sync();
    for (int32_t i = 0; i < childCount(); ++i) {
        if (auto* c = AsRect(GetChild(i))) c->SyncSubtree();
    }
}

void RectTransform::ChildrenFollow(std::vector<GameObject*>& resized) const {
    for (int32_t i = 0; i < childCount(); ++i) {
        RectTransform* c = AsRect(GetChild(i));
        if (!c) continue;
        // syncedSize_ still holds the size from before the parent changed; the Sync below replaces
        // it.
        Vector2 before = c->syncedSize_;
        c->Sync();
        // A child that kept its size also kept its rectangle, so its own children need no update
        // and the walk stops there.
        if (!(before.x == c->syncedSize_.x && before.y == c->syncedSize_.y)) {
            resized.push_back(c->gameObject());
            c->ChildrenFollow(resized);
        }
    }
}

template <class Fn>
void RectTransform::Change(bool mayResize, Fn&& fn) {
    // Folds pending transform writes into the anchored positions first; otherwise the Sync after
    // fn would take them for newer than the edit and overwrite it.
    SyncChain();
    if (mayResize) {
        // Children measure their anchored positions against the rectangle as it is now.
        for (int32_t i = 0; i < childCount(); ++i) {
            if (auto* c = AsRect(GetChild(i))) c->SyncSubtree();
        }
    }
    Rect before = rect();
    fn();
    Sync();
    Rect after = rect();
    // Moving only the anchored position leaves the rectangle unchanged, so such edits end here and
    // the children just travel with the transform.
    if (before == after) return;
    std::vector<GameObject*> resized;
    if (!SameSize(before, after)) resized.push_back(gameObject());
    ChildrenFollow(resized);
    // Messages after the whole tree is consistent; handlers may change it again.
    std::vector<std::shared_ptr<GameObject>> targets;
    targets.reserve(resized.size());
    // Shared ownership keeps each object's memory valid while handlers run, even if one of them
    // destroys a later target; IsAlive then skips the destroyed ones.
    for (GameObject* g : resized) targets.push_back(SharedFrom(g));
    for (const auto& g : targets) {
        if (g->IsAlive()) UIBehaviour::SendRectTransformDimensionsChange(*g);
    }
}

void RectTransform::EngineAwake() { SyncChain(); }

void RectTransform::EngineParentChanged() {
    // The old size must be read before Sync overwrites it. An object that was never synced has no
    // size to compare with and gets no message.
    Vector2 before = syncedSize_;
    bool known = synced_;
    Sync();
    if (known && !(before.x == syncedSize_.x && before.y == syncedSize_.y)) {
        UIBehaviour::SendRectTransformDimensionsChange(*gameObject());
    }
}

void RectTransform::ForceUpdateRectTransforms() const { SyncChain(); }

// ---------------------------------------------------------------------------
// Properties

void RectTransform::anchorMin(Vector2 value) {
    Change(true, [&] { anchorMin_ = value; });
}

void RectTransform::anchorMax(Vector2 value) {
    Change(true, [&] { anchorMax_ = value; });
}

void RectTransform::sizeDelta(Vector2 value) {
    Change(true, [&] { sizeDelta_ = value; });
}

void RectTransform::pivot(Vector2 value) {
    Change(true, [&] { pivot_ = value; });
}

Vector2 RectTransform::anchoredPosition() const {
    // Picks up a direct transform write before answering. Only this object is synced here, not its
    // ancestors.
    Sync();
    return anchoredPosition_;
}

void RectTransform::anchoredPosition(Vector2 value) {
    Change(false, [&] { anchoredPosition_ = value; });
}

Vector3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::anchoredPosition3D(Vector3 value) {
    Change(false, [&] {
        anchoredPosition_ = {value.x, value.y};
        Vector3 local = localPosition();
        localPosition({local.x, local.y, value.z});
        // The z write would look like an outside move to the Sync that follows, which would then
        // discard the new x and y. Recording it here prevents that.
        syncedLocal_ = localPosition();
    });
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

void RectTransform::offsetMin(Vector2 value) {
    Change(true, [&] {
        // Change has already synced, so the field is read directly.
        Vector2 current{anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
        Vector2 offset = value - current;
        sizeDelta_ -= offset;
        // Moves the lower-left corner while the upper-right one stays. With pivot 0.5, size 100
        // and position 0, going from -50 to -30 gives size 80 and position 10, so the upper corner
        // is still at 50.
        anchoredPosition_ += Vector2(offset.x * (1.0f - pivot_.x), offset.y * (1.0f - pivot_.y));
    });
}

Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1.0f - pivot_.x), ap.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::offsetMax(Vector2 value) {
    Change(true, [&] {
        Vector2 current{anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
                        anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
        Vector2 offset = value - current;
        sizeDelta_ += offset;
        // The mirror case: the growth is shared out by the pivot so that the lower-left corner
        // stays in place.
        anchoredPosition_ += Vector2(offset.x * pivot_.x, offset.y * pivot_.y);
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parent = parentSize();
    // Solves the size formula of RectFor for sizeDelta. With a parent length of 200 and anchors
    // 0.25 and 0.75, a size of 150 needs a sizeDelta of 50.
    Change(true, [&] { sizeDelta_[i] = size - parent[i] * (anchorMax_[i] - anchorMin_[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Change(true, [&] {
        anchorMin_[i] = anchor;
        anchorMax_[i] = anchor;
        sizeDelta_[i] = size;
        // Turns the edge distance into a pivot distance. For Right with inset 10, size 100 and
        // pivot 0.5 the result is -60, which puts the right edge 10 inside the parent's.
        anchoredPosition_[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    });
}

// ---------------------------------------------------------------------------
// Corners

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // TransformPoint reads the whole parent chain, so every RectTransform ancestor has to be in
    // place first.
    SyncChain();
    GetLocalCorners(corners);
    for (auto& c : corners) c = TransformPoint(c);
}

void RectTransform::GetLocalCorners(std::vector<Vector3>& corners) const {
    if (corners.size() < 4) {
        Debug::LogError("Calling GetLocalCorners with an array that is null or has less than 4 elements.", this);
        return;
    }
    std::array<Vector3, 4> c;
    GetLocalCorners(c);
    for (std::size_t i = 0; i < 4; ++i) corners[i] = c[i];
}

void RectTransform::GetWorldCorners(std::vector<Vector3>& corners) const {
    if (corners.size() < 4) {
        Debug::LogError("Calling GetWorldCorners with an array that is null or has less than 4 elements.", this);
        return;
    }
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    // Elements past the fourth are left as they were.
    for (std::size_t i = 0; i < 4; ++i) corners[i] = c[i];
}

} // namespace Engine
