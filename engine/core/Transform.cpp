/*
 * Converts between local and world space and edits the object tree. Only local values are stored:
 * world getters recurse through parent(), and world setters turn their value into the parent's
 * space and store the result, so moving a parent moves its whole subtree with no update pass. The
 * links themselves live in GameObject, as a raw parent pointer and a list of shared child
 * pointers, while objects without a parent are listed in their scene. SetParent keeps both sides
 * of these links in step and then tells Lifecycle.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Transform, "Engine") {
    type.Field("localPosition", &Transform::localPosition_, FieldAccess::Private);
    type.Field("localRotation", &Transform::localRotation_, FieldAccess::Private);
    type.Field("localScale", &Transform::localScale_, FieldAccess::Private);
}

namespace {
// An axis scaled to 0 has lost its information, so the inverse gives 0 there instead of infinity
// or NaN, which would spread through later results.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 SafeDivide(Vector3 a, Vector3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }
} // namespace

void Transform::localPosition(Vector3 value) { localPosition_ = value; }
void Transform::localRotation(Quaternion value) { localRotation_ = value; }
void Transform::localScale(Vector3 value) { localScale_ = value; }

void Transform::CopyLocal(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parentObject();
    return p ? p->transform() : nullptr;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::position(Vector3 value) {
    Transform* p = parent();
    localPosition(p ? p->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(Quaternion value) {
    Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    localRotation(p ? Quaternion::Inverse(p->rotation()) * value : value);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 pos, Quaternion rot) {
    position(pos);
    rotation(rot);
}

void Transform::SetLocalPositionAndRotation(Vector3 pos, Quaternion rot) {
    localPosition(pos);
    localRotation(rot);
}

void Transform::right(Vector3 value) { rotation(Quaternion::FromToRotation(Vector3::right(), value)); }
void Transform::up(Vector3 value) { rotation(Quaternion::FromToRotation(Vector3::up(), value)); }
void Transform::forward(Vector3 value) { rotation(Quaternion::LookRotation(value)); }

Vector3 Transform::TransformPoint(Vector3 point) const {
    // The order is scale, rotate, move, then the parent's own steps. Without rotation, a scale of
    // 2 and a position of x = 1 take x = 3 to 7.
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, point) + localPosition_;
    Transform* p = parent();
    return p ? p->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    Transform* p = parent();
    // Undoes TransformPoint in reverse, so the outermost ancestor's step comes off first. In the
    // same example x = 7 goes back to (7 - 1) / 2 = 3.
    Vector3 v = p ? p->InverseTransformPoint(point) : point;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (v - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    // As in TransformPoint but without adding the position, so a vector is scaled and rotated but
    // not moved.
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, vector);
    Transform* p = parent();
    return p ? p->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    Transform* p = parent();
    Vector3 v = p ? p->InverseTransformVector(vector) : vector;
    return SafeDivide(Quaternion::Inverse(localRotation_) * v, localScale_);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::World) position(position() + translation);
    else position(position() + TransformDirection(translation));
}

void Transform::Translate(Vector3 translation, Transform* relativeTo) {
    if (relativeTo) position(position() + relativeTo->TransformDirection(translation));
    else position(position() + translation);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left it would turn
        // about the parent's.
        localRotation(localRotation_ * q);
    } else {
        Quaternion r = rotation();
        // The product reduces to q * r, a turn about the world axes.
        rotation(r * (Quaternion::Inverse(r) * q * r));
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
    rotation(Quaternion::AngleAxis(angle, worldAxis) * rotation());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    GameObject* old = go->parent_;
    // Setting the same parent again changes nothing: sibling order stays and no message is raised.
    if (target == old) return;
    // Starts at the target itself, so both self-parenting and parenting to a descendant are
    // caught. A cycle would make each walk up the parents endless.
    for (GameObject* a = target; a; a = a->parent_) {
        if (a == go) {
            Debug::LogError("Cannot make '" + go->name() + "' a child of itself or of one of its children.", go);
            return;
        }
    }
    // Checked before any link changes, so the throw leaves the tree as it was.
    if (target && target->inert_ != go->inert_) {
        throw InvalidOperationException("Cannot parent '" + go->name() +
                                        "' across an asset tree and a scene; Instantiate the asset instead.");
    }

    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // World values are computed through the current parent, so they must be read before the links
    // change.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    // Holds a reference across the move; erasing the list entry could otherwise drop the last one
    // and destroy the object halfway.
    std::shared_ptr<GameObject> self = SharedFrom(go);
    if (old) {
        auto& siblings = old->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    } else if (!go->inert_) {
        Lifecycle::RemoveRoot(*go);
    }
    if (target) {
        target->AdoptChild(self);
    } else {
        go->parent_ = nullptr;
        if (!go->inert_) {
            SceneData* scene = Lifecycle::FindScene(go->sceneHandle_);
            // A detached object goes back to the scene its handle names, or to the creation scene
            // if that one is not found.
            if (!scene) scene = &Lifecycle::CreationScene();
            Lifecycle::AddRoot(*scene, self);
        }
    }

    if (worldPositionStays) {
        Transform* p = parent();
        // Scale is solved per axis: a world scale of 2 under a parent whose lossy scale is 4 is
        // stored as 0.5. Where the parent's scale is 0 the stored scale becomes 0.
        localScale(p ? SafeDivide(worldScale, p->lossyScale()) : worldScale);
        rotation(worldRot);
        position(worldPos);
    }

    // Runs last so that handlers see the finished links and the final position.
    if (!go->inert_) {
        Lifecycle::RefreshActivity(*go);
        Lifecycle::RaiseParentChanged(*go);
        if (old && old->IsAlive()) Lifecycle::RaiseChildrenChanged(*old);
        if (target) Lifecycle::RaiseChildrenChanged(*target);
    }
}

Transform* Transform::root() const {
    GameObject* g = gameObject();
    while (g->parentObject()) g = g->parentObject();
    return g->transform();
}

bool Transform::IsChildOf(const Transform* p) const {
    if (!p) return false;
    for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
        // The walk begins at this object, so a transform counts as a child of itself.
        if (g->transform() == p) return true;
    }
    return false;
}

int32_t Transform::childCount() const { return static_cast<int32_t>(gameObject()->children().size()); }

Transform* Transform::GetChild(int32_t index) const {
    const auto& children = gameObject()->children();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        throw ArgumentOutOfRangeException("Transform child index " + std::to_string(index) + " is out of bounds (" +
                                          std::to_string(children.size()) + " children).");
    }
    return children[static_cast<std::size_t>(index)]->transform();
}

std::vector<std::shared_ptr<GameObject>>* Transform::SiblingList(GameObject& go) {
    if (go.parent_) return &go.parent_->children_;
    if (SceneData* sc = Lifecycle::FindScene(go.sceneHandle_)) return &sc->roots;
    // Reached by a root whose scene handle matches no scene; callers must handle null.
    return nullptr;
}

int32_t Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    auto* list = SiblingList(*go);
    if (!list) return 0;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& g) { return g.get() == go; });
    // Also 0 when the object is not in the list, so 0 does not prove that it is first.
    return it == list->end() ? 0 : static_cast<int32_t>(it - list->begin());
}

void Transform::SetSiblingIndex(int32_t index) {
    GameObject* go = gameObject();
    auto* list = SiblingList(*go);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& g) { return g.get() == go; });
    if (it == list->end()) return;
    std::shared_ptr<GameObject> self = *it;
    list->erase(it);
    // The index refers to the list without this object. In A, B, C, moving A to 2 leaves B, C with
    // last = 2 and gives B, C, A. Clamping makes INT32_MAX mean the end.
    int32_t last = static_cast<int32_t>(list->size());
    int32_t at = index < 0 ? 0 : (index > last ? last : index);
    list->insert(list->begin() + at, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

Transform* Transform::Find(const String& path) const {
    const Transform* at = this;
    std::string_view rest = path.view();
    while (at) {
        std::size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        Transform* next = nullptr;
        for (const auto& child : at->gameObject()->children()) {
            // The first child with a matching name wins, and there is no backtracking: if a later
            // part of the path is missing under it, a sibling of the same name is not tried.
            if (child->name().view() == name) {
                next = child->transform();
                break;
            }
        }
        if (!next || slash == std::string_view::npos) return next;
        at = next;
        rest.remove_prefix(slash + 1);
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // Iterates over a copy, because SetParent erases each child from the live list.
    auto children = gameObject()->children();
    for (const auto& child : children) child->transform()->SetParent(nullptr, true);
}

} // namespace Engine
