/*
 * Gives engine objects their identity, names and types, and carries out the static operations that
 * destroy, keep, walk and copy them. The kind_ tag steers most paths: a component defers to its
 * game object, and a plain object is copied by itself. Scene membership, activation and
 * destruction are handed to Lifecycle. InstantiateObject builds a copy in a fixed order:
 * structure, fields, pose and parent, then activation.
 */
#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Object, "Engine") {
    type.Field("hideFlags", &Object::hideFlags_, FieldAccess::Private);
}

namespace {
// Incremented before use, so the first object gets 1. The counter is a plain int without locking,
// so objects must be constructed on one thread.
int32_t nextInstanceId = 0;
// name() returns a reference, so a component without a game object needs a string that outlives
// the call.
const String emptyName = "";
} // namespace

// wasSet picks the exception: a reference that once had a target reports a destroyed object, one
// that never did reports a plain null.
void Detail::ThrowRefAccess(bool wasSet) {
    if (wasSet) {
        throw MissingReferenceException(
            "The object has been destroyed but you are still trying to access it. "
            "Check it against null, or do not destroy it.");
    }
    throw NullReferenceException();
}

Object::Object() : instanceId_(++nextInstanceId) {}

Object::~Object() = default;

const String& Object::name() const {
    if (kind_ == Kind::Component) {
        const auto* c = static_cast<const Component*>(this);
        if (c->gameObject_) return c->gameObject_->name_;
        return emptyName;
    }
    return name_;
}

// Naming a component renames its game object, and with it what name() returns for every sibling
// component. Without a game object the value is dropped silently.
void Object::name(const String& value) {
    if (kind_ == Kind::Component) {
        auto* c = static_cast<Component*>(this);
        if (c->gameObject_) c->gameObject_->name_ = value;
        return;
    }
    name_ = value;
}

const TypeInfo& Object::GetType() const {
    if (!type_) {
        // The lookup runs once and is cached. During construction typeid(*this) names only the
        // class being built, so a call from a constructor would cache a base type for good. An
        // unregistered class falls back to Object.
        type_ = TypeInfo::Find(typeid(*this));
        if (!type_) type_ = &TypeOf<Object>();
    }
    return *type_;
}

String Object::ToString() const {
    return name() + " (" + GetType().FullName() + ")";
}

void Object::Destroy(const Ref<Object>& obj, float t) {
    Object* o = obj.get();
    if (!o) return;
    if (dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not allowed: destroy the game object '" + o->name() +
                            "' instead.",
                        o);
        return;
    }
    Lifecycle::ScheduleDestroy(*o, t);
}

void Object::DestroyImmediate(const Ref<Object>& obj) {
    Object* o = obj.get();
    if (!o) return;
    if (dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not allowed: destroy the game object '" + o->name() +
                            "' instead.",
                        o);
        return;
    }
    Lifecycle::DestroyImmediate(*o);
}

void Object::DontDestroyOnLoad(const Ref<Object>& obj) {
    Object* o = obj.get();
    if (!o) return;
    GameObject* go = nullptr;
    if (o->kind_ == Kind::GameObject) go = static_cast<GameObject*>(o);
    else if (o->kind_ == Kind::Component) go = static_cast<Component*>(o)->gameObject_;
    if (!go) throw ArgumentException("DontDestroyOnLoad takes a game object or a component.");
    // Inert trees are refused before the parent check, so a child inside one throws rather than
    // just logging a warning.
    if (go->inert_) throw InvalidOperationException("DontDestroyOnLoad does not apply to asset trees: " + go->name());
    if (go->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects or components on root game objects.", go);
        return;
    }
    SceneData& persistent = Lifecycle::PersistentScene();
    // An object already kept stays where it is, so a repeated call does not change its place among
    // the roots.
    if (go->sceneHandle_ == persistent.handle) return;
    // Holds an owning pointer across the move: the old scene's root list may have the last one,
    // and removing the root would then delete go before it is added again.
    auto self = SharedFrom(go);
    Lifecycle::RemoveRoot(*go);
    Lifecycle::AddRoot(persistent, std::move(self));
}

void Object::ForEachSceneObject(bool includeInactive, const std::function<bool(Object*)>& fn) {
    if (!Lifecycle::playing()) return;
    std::vector<SceneData*> scenes = Lifecycle::LoadedScenes();
    scenes.push_back(&Lifecycle::PersistentScene());
    bool going = true;
    // The lambda receives itself as an argument because it cannot name itself. Once going is
    // false, every pending call in the recursion returns at once.
    auto visit = [&](auto& self, GameObject& g) -> void {
        if (!going || g.destroyed_) return;
        // Leaves the whole subtree, since nothing below an object that is inactive in the
        // hierarchy can be active there.
        if (!includeInactive && !g.activeInHierarchy_) return;
        if (!fn(&g)) {
            going = false;
            return;
        }
        // This loop runs over the live component list, so fn must not add components to g or
        // remove them.
        for (const auto& c : g.components_) {
            if (c->destroyed_) continue;
            if (!fn(c.get())) {
                going = false;
                return;
            }
        }
        // Copied after fn has seen g and its components: children they add are still visited,
        // while reparenting during the descent cannot upset the loop.
        auto children = g.children_;
        for (const auto& child : children) self(self, *child);
    };
    for (SceneData* sc : scenes) {
        auto roots = sc->roots;
        for (const auto& r : roots) {
            visit(visit, *r);
            if (!going) return;
        }
    }
}

Ref<Object> Object::InstantiateObject(Object* original, Transform* parent, bool worldSpace, const Vector3* position,
                                      const Quaternion* rotation) {
    if (!original || !original->IsAlive()) throw ArgumentException("The Object you want to instantiate is null.");
    if (parent && !parent->IsAlive()) throw MissingReferenceException("The parent given to Instantiate has been destroyed.");

    if (original->kind_ == Kind::Plain) {
        const TypeInfo& type = original->GetType();
        if (!type.CanCreate()) {
            throw InvalidOperationException("Instantiate cannot copy an object of type " + type.FullName() + ".");
        }
        auto copy = type.CreateObject();
        CopyContext ctx;
        // Registered before the fields are copied, so that a field pointing at the original itself
        // points at the copy afterwards.
        ctx.Add(original, copy.get());
        type.CopyFields(type.FromObject(original), type.FromObject(copy.get()), ctx);
        copy->name_ = original->name() + " (Clone)";
        Lifecycle::KeepLoose(copy);
        return Ref<Object>(copy);
    }

    // A component cannot be copied alone: its game object is cloned with everything on and below
    // it, and the matching component is returned at the end.
    GameObject* srcRoot = original->kind_ == Kind::GameObject ? static_cast<GameObject*>(original)
                                                               : static_cast<Component*>(original)->gameObject_;
    // A copy placed under an inert parent joins that inert tree: it gets no scene and is never
    // made live or activated here.
    bool live = parent ? !parent->gameObject()->inert_ : true;
    SceneData* scene = nullptr;
    if (live) scene = parent ? Lifecycle::FindScene(parent->gameObject()->sceneHandle_) : &Lifecycle::CreationScene();

    CopyContext ctx;
    GameObject::ClonePairs pairs;
    // The complete structure exists before any field is copied, so a reference from an early
    // object to a later one in the tree can already be remapped.
    std::shared_ptr<GameObject> root = GameObject::CloneStructure(*srcRoot, ctx, pairs);
    const TypeInfo& goType = TypeOf<GameObject>();
    for (auto [src, dst] : pairs.objects) goType.CopyFields(src, dst, ctx);
    for (auto [src, dst] : pairs.components) {
        const TypeInfo& type = src->GetType();
        type.CopyFields(type.FromObject(src), type.FromObject(dst), ctx);
    }
    root->name_ = srcRoot->name_ + " (Clone)";

    Transform* t = root->transform_;
    Transform* srcT = srcRoot->transform_;
    // A missing position or rotation falls back to the source's world value. Under a parent with
    // worldSpace false neither is applied, and the copied local pose stands. Without a parent,
    // local and world pose are the same, so the world values are set as local ones.
    Vector3 worldPos = position ? *position : srcT->position();
    Quaternion worldRot = rotation ? *rotation : srcT->rotation();
    if (parent) {
        // Adoption comes first because a world pose can only be turned into a local one once the
        // parent is known.
        parent->gameObject()->AdoptChild(root);
        if (worldSpace) t->SetPositionAndRotation(worldPos, worldRot);
    } else {
        t->SetLocalPositionAndRotation(worldPos, worldRot);
    }
    if (live) {
        // The parent's scene lookup may give null, hence handle 0. The next line can dereference
        // scene because without a parent it is the creation scene. RefreshActivity comes last, so
        // callbacks it triggers find the copy posed, parented and in its scene.
        Lifecycle::MakeLive(*root, scene ? scene->handle : 0);
        if (!parent) Lifecycle::AddRoot(*scene, root);
        Lifecycle::RefreshActivity(*root);
    }
    Object* copy = ctx.Remap(original);
    return Ref<Object>(SharedFrom(copy));
}

} // namespace Engine
