#pragma once
// Transform: position, rotation and scale of a game object, and its place in
// the hierarchy. Every game object has exactly one, chosen when the object is
// made (a subclass such as RectTransform replaces the plain one).
//
// World values are computed from the local ones up the parent chain on each
// call; lossyScale multiplies the local scales (exact without skew).
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Engine {

// Values as the engine numbers them.
enum class Space { World = 0, Self = 1 };

class Transform : public Component {
    ENGINE_TYPE(Transform, Component)
public:
    Transform() = default;

    Vector3 localPosition() const noexcept { return localPosition_; }
    void localPosition(Vector3 value);
    Quaternion localRotation() const noexcept { return localRotation_; }
    void localRotation(Quaternion value);
    Vector3 localScale() const noexcept { return localScale_; }
    void localScale(Vector3 value);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(Vector3 value) { localRotation(Quaternion::Euler(value)); }

    Vector3 position() const;
    void position(Vector3 value);
    Quaternion rotation() const;
    void rotation(Quaternion value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 value) { rotation(Quaternion::Euler(value)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    void SetLocalPositionAndRotation(Vector3 localPosition, Quaternion localRotation);

    // The rotated axes in world space.
    Vector3 right() const { return rotation() * Vector3::right(); }
    void right(Vector3 value);
    Vector3 up() const { return rotation() * Vector3::up(); }
    void up(Vector3 value);
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void forward(Vector3 value);

    Vector3 TransformPoint(Vector3 point) const;
    Vector3 TransformPoint(float x, float y, float z) const { return TransformPoint(Vector3(x, y, z)); }
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const;
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;

    // Moves by `translation`, in this transform's own axes (Self) or world axes.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) { Translate({x, y, z}, relativeTo); }
    // Moves by `translation` in the axes of `relativeTo` (world axes when null).
    void Translate(Vector3 translation, Transform* relativeTo);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
        Rotate({xAngle, yAngle, zAngle}, relativeTo);
    }
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);

    Transform* parent() const;
    void parent(Transform* value) { SetParent(value, true); }
    // Moves this object under `parent` (a root of its scene when null), as its
    // last child. worldPositionStays keeps the world position, rotation and
    // scale; otherwise the local values stay. Raises OnTransformParentChanged on
    // this object's tree and OnTransformChildrenChanged on both parents.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* parent) const;

    int32_t childCount() const;
    // ArgumentOutOfRangeException outside [0, childCount).
    Transform* GetChild(int32_t index) const;
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'; null when none.
    Transform* Find(const String& path) const;
    // Every child becomes a root of the scene, keeping its world values.
    void DetachChildren();

    // Walks the children by index, as the runtime's enumerator does.
    class ChildIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Transform*;
        using difference_type = std::ptrdiff_t;
        ChildIterator(const Transform* owner, int32_t index) : owner_(owner), index_(index) {}
        Transform* operator*() const { return owner_->GetChild(index_); }
        ChildIterator& operator++() { ++index_; return *this; }
        // Every position at or past the last child is the end.
        friend bool operator==(const ChildIterator& a, const ChildIterator& b) {
            bool aEnd = a.index_ >= a.owner_->childCount();
            bool bEnd = b.index_ >= b.owner_->childCount();
            return (aEnd && bEnd) || a.index_ == b.index_;
        }
    private:
        const Transform* owner_;
        int32_t index_;
    };
    ChildIterator begin() const { return {this, 0}; }
    ChildIterator end() const { return {this, childCount()}; }

private:
    friend class GameObject;
    friend struct Lifecycle;

    // Copies the local values of `other` (a transform being replaced).
    void CopyLocal(const Transform& other);
    // The list `go` is a member of: its parent's children, or its scene's roots.
    static std::vector<std::shared_ptr<GameObject>>* SiblingList(GameObject& go);

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
};

} // namespace Engine
