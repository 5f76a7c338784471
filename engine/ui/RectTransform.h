#pragma once
// RectTransform: the transform of UI objects. Besides position, rotation and
// scale it holds a rectangle placed relative to the parent's rectangle:
//   anchorMin/anchorMax  fractions of the parent rectangle the corners follow;
//   sizeDelta            the size beyond the anchored area;
//   pivot                the point (fractions of the own rectangle) placed by
//                        anchoredPosition and that rotation and scale turn around;
//   anchoredPosition     the pivot's offset from the anchor reference point.
// The rectangle (`rect`, in the object's local space) is computed from the
// parent's on each call; under a plain transform or at the root the parent
// counts as a rectangle of size zero.
//
// The anchored position and the transform's local position are two views of
// one place: setting either moves the other. When a parent rectangle changes
// (its size, its pivot, or a new parent), children keep their anchored
// positions and their local positions follow; a child whose own size changes
// with it gets OnRectTransformDimensionsChange. Writes through the plain
// Transform API (localPosition, position, a reparent that keeps the world
// position) are picked up by the next RectTransform call on that object.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace Engine {

class GameObject;

class RectTransform : public Transform {
    ENGINE_TYPE(RectTransform, Transform)
public:
    // Values as the engine numbers them.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;

    // The rectangle in local space: size from the parent and the anchors, placed around the pivot.
    Rect rect() const;

    Vector2 anchorMin() const noexcept { return anchorMin_; }
    void anchorMin(Vector2 value);
    Vector2 anchorMax() const noexcept { return anchorMax_; }
    void anchorMax(Vector2 value);
    Vector2 sizeDelta() const noexcept { return sizeDelta_; }
    void sizeDelta(Vector2 value);
    Vector2 pivot() const noexcept { return pivot_; }
    void pivot(Vector2 value);
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 value);
    // The anchored position with the local z.
    Vector3 anchoredPosition3D() const;
    void anchoredPosition3D(Vector3 value);
    // The lower-left / upper-right corner relative to the lower-left / upper-right anchor.
    Vector2 offsetMin() const;
    void offsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 value);

    // Makes the rectangle `size` long on `axis`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order lower-left, upper-left, upper-right, lower-right, in
    // local or world space. The list forms log an error and leave the list
    // alone when it holds fewer than four elements.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    void GetLocalCorners(std::vector<Vector3>& corners) const;
    void GetWorldCorners(std::vector<Vector3>& corners) const;

    // Brings this object and its ancestors up to date now (after direct
    // transform writes), so plain Transform reads see current values.
    void ForceUpdateRectTransforms() const;

    // The parent's rectangle size, zero when the parent is not a RectTransform.
    Vector2 parentSize() const;

protected:
    void EngineAwake() override;
    void EngineParentChanged() override;

private:
    // The point of the parent rectangle `parentRect` where anchoredPosition (0, 0) puts the pivot.
    Vector2 ReferencePoint(const Rect& parentRect) const;
    Rect ParentRect() const;
    Rect RectFor(Vector2 parentSize) const;
    // Reconciles the anchored position and the local position (see the header comment).
    void Sync() const;
    void SyncChain() const;
    void SyncSubtree() const;
    // Applies a change of the anchors, size, pivot or anchored position and
    // carries its consequences to the children.
    template <class Fn>
    void Change(bool mayResize, Fn&& fn);
    void ChildrenFollow(std::vector<GameObject*>& resized) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{};

    // What the last Sync saw.
    mutable bool synced_ = false;
    mutable Vector3 syncedLocal_{};
    mutable Vector2 syncedSize_{};
};

} // namespace Engine
