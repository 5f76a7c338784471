/*
 * Builds game objects, attaches and replaces their components, clones trees, delivers messages by
 * method name and searches the active objects. New and NewAsset share Make; New then makes the
 * object live, adds it to its scene's roots and refreshes its activity, while NewAsset stops at
 * the built object. The component list owns the components, and the transform pointer only refers
 * into it. Inert objects keep their own active flag but get no activity refresh from SetActive, so
 * queries on them read the flags up the parent chain.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

// Components, children and the scene handle are not registered as fields; CloneStructure rebuilds
// the component list and the tree itself.
ENGINE_DEFINE_TYPE(GameObject, "Engine") {
    type.Field("name", &GameObject::name_);
    type.Field("activeSelf", &GameObject::activeSelf_, FieldAccess::Private);
    type.Field("layer", &GameObject::layer_, FieldAccess::Private);
    type.Field("tag", &GameObject::tag_, FieldAccess::Private);
}

GameObject::GameObject() { kind_ = Kind::GameObject; }

GameObject::~GameObject() {
    // Whoever still holds a component or a child of a freed object must not
    // reach back into it.
    for (const auto& c : components_) c->gameObject_ = nullptr;
    for (const auto& child : children_) child->parent_ = nullptr;
}

// The whole list is checked before anything is created, so a null entry or a second transform type
// throws with no object half built. Without a transform type in the list, a plain Transform is
// used.
std::shared_ptr<GameObject> GameObject::Make(const String& name, std::initializer_list<const TypeInfo*> components) {
    const TypeInfo* transformType = nullptr;
    for (const TypeInfo* t : components) {
        if (!t) throw ArgumentNullException("A component type given to a new game object is null.");
        if (!t->IsTransform()) continue;
        if (transformType) throw ArgumentException("A game object has one transform; two transform types were given.");
        transformType = t;
    }
    auto go = std::make_shared<GameObject>();
    go->name_ = name;
    // The transform goes in first whatever its place in the list, because ReplaceTransform takes
    // components_.front() to be the transform.
    go->AttachComponent(transformType ? *transformType : TypeOf<Transform>());
    for (const TypeInfo* t : components) {
        if (!t->IsTransform()) go->AddComponent(*t);
    }
    return go;
}

Ref<GameObject> GameObject::New(const String& name, std::initializer_list<const TypeInfo*> components) {
    SceneData& scene = Lifecycle::CreationScene();
    // Make comes before AddRoot, so an object whose construction throws never reaches the scene's
    // roots. Activity is refreshed last, once the object has its scene and its place among the
    // roots.
    auto go = Make(name, components);
    Lifecycle::MakeLive(*go, scene.handle);
    Lifecycle::AddRoot(scene, go);
    Lifecycle::RefreshActivity(*go);
    return Ref<GameObject>(go);
}

std::shared_ptr<GameObject> GameObject::NewAsset(const String& name, std::initializer_list<const TypeInfo*> components) {
    return Make(name, components);
}

// Only links the component: required types and waking are left to AddComponent. A transform type
// on an object that already has one becomes a replacement, which keeps the object at one
// transform.
std::shared_ptr<Component> GameObject::AttachComponent(const TypeInfo& type) {
    if (!type.IsComponent()) throw ArgumentException(type.FullName() + " is not a component type.");
    if (!type.CanCreate()) throw ArgumentException("Cannot add a component of abstract type " + type.FullName() + ".");
    if (type.IsTransform() && transform_) return ReplaceTransform(type);
    auto made = std::static_pointer_cast<Component>(type.CreateObject());
    made->gameObject_ = this;
    components_.push_back(made);
    if (type.IsTransform()) transform_ = static_cast<Transform*>(made.get());
    return made;
}

// Asking for the current type or a base of it returns the existing transform; a type derived from
// the current one is swapped in; an unrelated type throws. So a plain Transform can be upgraded to
// a subclass, but requesting Transform on that subclass changes nothing.
std::shared_ptr<Component> GameObject::ReplaceTransform(const TypeInfo& type) {
    const TypeInfo& current = transform_->GetType();
    if (current.Is(type)) return components_.front();
    if (!type.Is(current)) {
        throw ArgumentException("Cannot replace the " + current.FullName() + " of '" + name_ + "' with a " +
                                type.FullName() + ".");
    }
    auto made = std::static_pointer_cast<Transform>(type.CreateObject());
    made->gameObject_ = this;
    // Must run while transform_ still points at the old transform, whose local values are carried
    // over.
    made->CopyLocal(*transform_);
    // This share keeps the old transform alive after its slot is overwritten, so it can still be
    // marked destroyed and unlinked for whoever holds it.
    std::shared_ptr<Component> old = components_.front();
    components_.front() = made;
    transform_ = made.get();
    old->destroyed_ = true;
    old->gameObject_ = nullptr;
    return made;
}

// Nothing here takes the child off a former parent's list, so the caller must pass one that is not
// in another. The child's whole tree takes this object's scene handle before the pointer is moved
// away.
void GameObject::AdoptChild(std::shared_ptr<GameObject> child) {
    child->parent_ = this;
    Lifecycle::SetSceneOfTree(*child, sceneHandle_);
    children_.push_back(std::move(child));
}

Ref<Component> GameObject::AddComponent(const TypeInfo& type) {
    if (!IsAlive()) throw MissingReferenceException("AddComponent on a destroyed game object.");
    if (!type.IsComponent()) throw ArgumentException(type.FullName() + " is not a component type.");
    // Requirements are added first, each with its own requirements, so they are attached and woken
    // before the component that needs them. A subclass already present satisfies a requirement.
    for (const TypeInfo* required : type.RequiredComponents()) {
        if (!GetComponent(*required)) AddComponent(*required);
    }
    std::shared_ptr<Component> c = AttachComponent(type);
    Lifecycle::WakeComponent(*c);
    return Ref<Component>(c);
}

// Matches the type or a subclass and returns the first in list order, or an empty Ref when there
// is none.
Ref<Component> GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (c->GetType().Is(type)) return Ref<Component>(c);
    }
    return {};
}

Component* GameObject::GetComponentAtIndex(int32_t index) const {
    if (index < 0 || index >= GetComponentCount()) {
        throw ArgumentOutOfRangeException("index " + std::to_string(index) + " is outside the components of '" +
                                          name_.str() + "'.");
    }
    return components_[static_cast<std::size_t>(index)].get();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // An inert object just stores the flag; ActiveForQuery works out its state when asked.
    if (!inert_) Lifecycle::RefreshActivity(*this);
}

void GameObject::layer(int32_t value) {
    if (value < 0 || value > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31] (was " +
                            std::to_string(value) + ").",
                        this);
        // An invalid layer such as -1 or 32 is logged, not thrown, and the old layer stays.
        return;
    }
    layer_ = value;
}

// Handle 0 stands in when the stored handle no longer finds a scene.
Scene GameObject::scene() const { return Scene(Lifecycle::FindScene(sceneHandle_) ? sceneHandle_ : 0); }

bool GameObject::isPersistent() const noexcept {
    SceneData* sc = Lifecycle::FindScene(sceneHandle_);
    return sc && sc->persistent;
}

// For an inert object each flag up to the root must be set: an active child under an inactive
// parent counts as inactive.
bool GameObject::ActiveForQuery() const noexcept {
    if (!inert_) return activeInHierarchy_;
    for (const GameObject* g = this; g; g = g->parent_) {
        if (!g->activeSelf_) return false;
    }
    return true;
}

// Depth first, an object's own components before its children. Unless inactive objects are
// included, an inactive one hides its whole subtree. The lists are walked in place, so fn must not
// add or remove components or children.
void GameObject::Walk(bool includeInactive, const std::function<bool(Component*)>& fn) const {
    bool going = true;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (!includeInactive && !g.ActiveForQuery()) return;
        for (const auto& c : g.components_) {
            if (!fn(c.get())) {
                // Returning leaves only this level; the flag makes each enclosing level stop as
                // well.
                going = false;
                return;
            }
        }
        for (const auto& child : g.children_) {
            self(self, *child);
            if (!going) return;
        }
    };
    visit(visit, *this);
}

// Copies the shape only: new objects and components are created and paired with their sources, and
// no field values are copied here. A parent is recorded in pairs before its children, and
// destroyed components and children are left out.
std::shared_ptr<GameObject> GameObject::CloneStructure(const GameObject& src, CopyContext& ctx, ClonePairs& pairs) {
    auto dst = std::make_shared<GameObject>();
    ctx.Add(&src, dst.get());
    pairs.objects.emplace_back(const_cast<GameObject*>(&src), dst.get());
    for (const auto& c : src.components_) {
        if (!c->IsAlive()) continue;
        const TypeInfo& type = c->GetType();
        if (!type.CanCreate()) {
            throw InvalidOperationException("Instantiate cannot copy a component of type " + type.FullName() +
                                            " (it has no default constructor).");
        }
        auto made = std::static_pointer_cast<Component>(type.CreateObject());
        made->gameObject_ = dst.get();
        // Added directly rather than through AttachComponent, so the source's component order is
        // kept and nothing is woken.
        dst->components_.push_back(made);
        if (type.IsTransform() && !dst->transform_) dst->transform_ = static_cast<Transform*>(made.get());
        ctx.Add(c.get(), made.get());
        pairs.components.emplace_back(c.get(), made.get());
    }
    for (const auto& child : src.children_) {
        if (!child->IsAlive()) continue;
        dst->AdoptChild(CloneStructure(*child, ctx, pairs));
    }
    return dst;
}

// --- SendMessage

void GameObject::SendMessage(const String& methodName, SendMessageOptions options) {
    SendMessage(methodName, MessageArg::None(), options);
}
void GameObject::SendMessage(const String& methodName, const String& value, SendMessageOptions options) {
    SendMessage(methodName, MessageArg::Of(value), options);
}
void GameObject::SendMessage(const String& methodName, int32_t value, SendMessageOptions options) {
    SendMessage(methodName, MessageArg::Of(value), options);
}
void GameObject::SendMessage(const String& methodName, float value, SendMessageOptions options) {
    SendMessage(methodName, MessageArg::Of(value), options);
}
void GameObject::SendMessage(const String& methodName, Object* value, SendMessageOptions options) {
    SendMessage(methodName, MessageArg::Of(value), options);
}
void GameObject::SendMessage(const String& methodName, const AnimationEvent& value, SendMessageOptions options) {
    SendMessage(methodName, MessageArg::Of(value), options);
}

void GameObject::SendMessage(const String& methodName, const MessageArg& arg, SendMessageOptions options) {
    if (!activeInHierarchy_ || !IsAlive()) return;
    bool received = false;
    // Works on a copy because a receiver may change the component list. Components added during
    // the message do not get it, and ones destroyed meanwhile are skipped.
    auto comps = components_;
    for (const auto& c : comps) {
        if (!c->IsAlive()) continue;
        const TypeInfo& type = c->GetType();
        if (!type.FindReceiver(methodName)) continue;
        // Set before the call, so a receiver that rejects the argument or throws still counts, and
        // the missing receiver error is not logged on top.
        received = true;
        ReceiverResult result = ReceiverResult::Called;
        Guarded(c.get(), [&] { result = type.Invoke(type.FromObject(c.get()), methodName, arg); });
        if (result == ReceiverResult::WrongArgument) {
            Debug::LogError("Failed to call function " + methodName + " of class " + type.Name() +
                                ": the argument does not match its parameter.",
                            c.get());
        }
    }
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("SendMessage " + methodName + " has no receiver!", this);
    }
}

// --- Find

namespace {
// False means fn asked to stop. An inactive or destroyed object returns true, which skips its
// subtree but lets the search go on to its siblings.
bool VisitActive(GameObject& g, const std::function<bool(GameObject&)>& fn) {
    if (!g.activeInHierarchy() || !g.IsAlive()) return true;
    if (!fn(g)) return false;
    auto children = g.children();
    for (const auto& child : children) {
        if (!VisitActive(*child, fn)) return false;
    }
    return true;
}

void ForEachActive(const std::function<bool(GameObject&)>& fn) {
    if (!Lifecycle::playing()) return;
    std::vector<SceneData*> scenes = Lifecycle::LoadedScenes();
    // Appended after the loaded scenes, so a first-match search prefers an object in one of those.
    scenes.push_back(&Lifecycle::PersistentScene());
    for (SceneData* sc : scenes) {
        auto roots = sc->roots;
        for (const auto& r : roots) {
            if (!VisitActive(*r, fn)) return;
        }
    }
}
} // namespace

// A name with a slash is a path: "/A/B/C" needs a parentless "A" and looks up "B/C" from its
// transform, while "A/B" accepts an "A" at any depth. Without a slash the first active object of
// that name wins. The result is empty when nothing matches.
Ref<GameObject> GameObject::Find(const String& name) {
    std::string_view path = name.view();
    if (path.find('/') != std::string_view::npos) {
        bool fromRoot = !path.empty() && path.front() == '/';
        if (fromRoot) path.remove_prefix(1);
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        String rest = slash == std::string_view::npos ? String("") : String(path.substr(slash + 1));
        Ref<GameObject> found;
        ForEachActive([&](GameObject& g) {
            if (fromRoot && g.parent_) return true;
            if (g.name_.view() != first) return true;
            Transform* t = rest.empty() ? g.transform_ : g.transform_->Find(rest);
            // ForEachActive vouches only for g, so the object at the path's end is checked too; if
            // it is missing or inactive, the search goes on to the next object named like the
            // first part.
            if (t && t->gameObject()->activeInHierarchy()) {
                found = Ref<GameObject>(t->gameObject());
                return false;
            }
            return true;
        });
        return found;
    }
    Ref<GameObject> found;
    ForEachActive([&](GameObject& g) {
        if (g.name_ == name) {
            found = Ref<GameObject>(&g);
            return false;
        }
        return true;
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(const String& tag) {
    Ref<GameObject> found;
    ForEachActive([&](GameObject& g) {
        if (g.tag_ == tag) {
            found = Ref<GameObject>(&g);
            return false;
        }
        return true;
    });
    return found;
}

// Returning true each time keeps the walk going, so matches come in visiting order, parents before
// children; the list is empty when there are none or the game is not playing.
std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(const String& tag) {
    std::vector<Ref<GameObject>> found;
    ForEachActive([&](GameObject& g) {
        if (g.tag_ == tag) found.emplace_back(&g);
        return true;
    });
    return found;
}

} // namespace Engine
