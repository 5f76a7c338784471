// The object model during play. Sections:
//   1. state            4. destruction passes
//   2. scenes           5. frame steps (Start, Update, LateUpdate, end of frame)
//   3. activity         6. scene operations, begin and stop play, messages
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

// ---------------------------------------------------------------------------
// 1. State

namespace {

// A destruction with a delay. `due` is on the Time::timeAsDouble clock, and the shared pointer
// keeps the object in memory until then.
struct DelayedDestroy {
    double due;
    std::shared_ptr<Object> obj;
};

struct State {
    bool playing = false;
    std::vector<std::unique_ptr<SceneData>> scenes;  // loaded, in load order
    std::unique_ptr<SceneData> persistent;
    SceneData* active = nullptr;
    // The scene whose builder is running now. It takes precedence over `active` for new objects,
    // and it is null outside BuildScene.
    SceneData* building = nullptr;
    // Starts at 1 because handle 0 means no scene. StopPlay does not reset it, so a handle kept
    // from an earlier play cannot match a new scene.
    int32_t nextSceneHandle = 1;

    std::vector<std::shared_ptr<MonoBehaviour>> startQueue;
    // Raw pointers, indexed by each behaviour's updateSlot_. That field is the index here when it
    // is 0 or more, -1 when the behaviour is not listed, and -2 while it waits in updateIncoming.
    std::vector<MonoBehaviour*> updateList;      // started behaviours by creation; null = removed
    std::vector<MonoBehaviour*> updateIncoming;  // started in this Start pass
    bool updateHoles = false;

    std::vector<std::shared_ptr<Object>> pendingDestroy;
    std::vector<DelayedDestroy> delayedDestroy;
    // Destroyed objects stay in memory until the end of the frame, so that no
    // object is freed while one of its own callbacks runs.
    std::vector<std::shared_ptr<Object>> graveyard;

    // Objects outside every scene that nothing else owns (copies that
    // Instantiate made of data objects): they live until destroyed or until
    // play stops, as the engine's own objects do.
    std::vector<std::shared_ptr<Object>> loose;

    std::vector<std::shared_ptr<SceneOperation>> sceneOps;
    // Frames run since the process started; a request made in (or after) frame
    // f is due in frame f + 1.
    int64_t frame = 0;
};

State& S() {
    static State state;
    return state;
}

template <class T>
std::shared_ptr<T> Own(T& obj) {
    return SharedFrom(&obj);
}

// Pre-order list of a tree.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (const auto& child : root.children()) CollectTree(*child, out);
}

} // namespace

// ---------------------------------------------------------------------------
// 2. Scenes

bool Lifecycle::playing() noexcept { return S().playing; }

// A scene being removed is still found here until RemoveScene erases it, which lets unload
// handlers resolve its handle. LoadedScenes leaves it out earlier, as soon as it is marked
// unloaded.
SceneData* Lifecycle::FindScene(int32_t handle) noexcept {
    if (handle == 0) return nullptr;
    State& s = S();
    if (s.persistent && s.persistent->handle == handle) return s.persistent.get();
    for (auto& sc : s.scenes) {
        if (sc->handle == handle) return sc.get();
    }
    return nullptr;
}

SceneData* Lifecycle::ActiveScene() noexcept { return S().active; }

SceneData& Lifecycle::PersistentScene() {
    State& s = S();
    if (!s.persistent) throw InvalidOperationException("Play is not running.");
    return *s.persistent;
}

std::vector<SceneData*> Lifecycle::LoadedScenes() {
    std::vector<SceneData*> out;
    for (auto& sc : S().scenes) {
        if (!sc->unloaded) out.push_back(sc.get());
    }
    return out;
}

SceneData& Lifecycle::CreationScene() {
    State& s = S();
    // Checked first so that objects made by a builder land in its own scene, even when that scene
    // is loaded additively and another one is active.
    if (s.building) return *s.building;
    if (!s.playing || !s.active) {
        throw InvalidOperationException(
            "Scene objects exist only while playing (PlayerLoop::BeginPlay); use GameObject::NewAsset for asset trees.");
    }
    return *s.active;
}

SceneData& Lifecycle::AddScene(const String& name, int32_t buildIndex, const String& key) {
    State& s = S();
    auto sc = std::make_unique<SceneData>();
    sc->handle = s.nextSceneHandle++;
    sc->name = name;
    sc->buildIndex = buildIndex;
    sc->key = key;
    s.scenes.push_back(std::move(sc));
    return *s.scenes.back();
}

// Only links the tree into the scene. The inert flag and the activity are left as they are, so
// waking takes MakeLive and RefreshActivity as separate steps.
void Lifecycle::AddRoot(SceneData& scene, std::shared_ptr<GameObject> go) {
    go->parent_ = nullptr;
    SetSceneOfTree(*go, scene.handle);
    scene.roots.push_back(std::move(go));
}

void Lifecycle::RemoveRoot(GameObject& go) {
    SceneData* sc = FindScene(go.sceneHandle_);
    if (!sc) return;
    auto& roots = sc->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &go; });
    if (it != roots.end()) roots.erase(it);
}

void Lifecycle::SetSceneOfTree(GameObject& root, int32_t handle) {
    root.sceneHandle_ = handle;
    for (const auto& child : root.children_) SetSceneOfTree(*child, handle);
}

void Lifecycle::SetActiveScene(SceneData* scene) {
    State& s = S();
    if (s.active == scene) return;
    Scene previous(s.active ? s.active->handle : 0);
    // Switched before the event is raised, so handlers that ask for the active scene already get
    // the new one. Handle 0 stands for none on either side.
    s.active = scene;
    Scene current(scene ? scene->handle : 0);
    Guarded(nullptr, [&] { SceneManager::activeSceneChanged.Invoke(previous, current); });
}

// ---------------------------------------------------------------------------
// 3. Activity

void Lifecycle::AwakeAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that re-enters this method or throws is not run a
        // second time.
        c.awoken_ = true;
        Guarded(&c, [&] { c.EngineAwake(); });
    }
    GameObject* go = c.gameObject_;
    // Tested only after Awake, because Awake may have disabled, destroyed or deactivated its own
    // object. enableCalled_ records that OnEnable was delivered, so that each one is paired with
    // at most one OnDisable.
    if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && !c.destroying_ && go && go->activeInHierarchy_) {
        c.enableCalled_ = true;
        Guarded(&c, [&] { c.EngineEnable(); });
    }
}

void Lifecycle::DisableIfEnabled(Component& c) {
    // Tests enableCalled_ and not enabled_, because SetEnabled has already cleared enabled_ when
    // it gets here. A component that never received OnEnable gets no OnDisable.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    Guarded(&c, [&] { c.EngineDisable(); });
}

namespace {
void StopCoroutinesOfObject(GameObject& go) {
    for (const auto& c : go.components()) {
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) Async::StopCoroutinesOf(mb);
    }
}
} // namespace

void Lifecycle::ActivateTree(GameObject& root) {
    // Flags first, for the whole tree, so callbacks see their children active.
    std::vector<std::shared_ptr<GameObject>> woke;
    auto mark = [&](auto& self, GameObject& g) -> void {
        // The parent's flag must be set before its children are visited, since ShouldBeActive
        // reads it. A child with activeSelf off is skipped together with its whole subtree.
        g.activeInHierarchy_ = true;
        woke.push_back(Own(g));
        for (const auto& child : g.children_) {
            if (!child->activeInHierarchy_ && Lifecycle::ShouldBeActive(*child)) self(self, *child);
        }
    };
    mark(mark, root);
    for (const auto& g : woke) {
        // A callback of an earlier object may have switched this one off or destroyed it since it
        // was marked. The shared pointers in `woke` keep it readable either way.
        if (!g->activeInHierarchy_ || g->destroyed_) continue;
        // A copy, because Awake and OnEnable may add or remove components and so invalidate
        // iterators into the real vector. The gameObject_ test below then skips components removed
        // meanwhile.
        auto comps = g->components_;
        for (const auto& c : comps) {
            if (!g->activeInHierarchy_) break;
            if (c->gameObject_ != g.get()) continue;
            AwakeAndEnable(*c);
        }
    }
}

void Lifecycle::DeactivateTree(GameObject& root) {
    std::vector<std::shared_ptr<GameObject>> slept;
    auto mark = [&](auto& self, GameObject& g) -> void {
        // Flags are cleared for the whole tree before the first OnDisable, so callbacks see their
        // children inactive too. Children already inactive are not entered, since they were put to
        // sleep earlier.
        g.activeInHierarchy_ = false;
        slept.push_back(Own(g));
        for (const auto& child : g.children_) {
            if (child->activeInHierarchy_) self(self, *child);
        }
    };
    mark(mark, root);
    for (const auto& g : slept) {
        auto comps = g->components_;
        for (const auto& c : comps) {
            if (c->gameObject_ != g.get()) continue;
            DisableIfEnabled(*c);
        }
        // Comes after the OnDisable calls, so a coroutine that one of them started on this object
        // is stopped as well.
        StopCoroutinesOfObject(*g);
    }
}

// Looks one level up only and trusts the parent's stored flag, so parents must be brought up to
// date before children. For a root the scene takes the parent's place: while it is being built the
// answer is false, which keeps its objects asleep until BuildScene wakes them.
bool Lifecycle::ShouldBeActive(const GameObject& go) noexcept {
    if (!go.activeSelf_ || go.inert_ || go.destroyed_ || go.destroying_) return false;
    if (go.parent_) return go.parent_->activeInHierarchy_;
    SceneData* sc = FindScene(go.sceneHandle_);
    return sc && !sc->building;
}

// Brings the stored state in line after a change of activeSelf_, parent or scene. When nothing
// changes it returns at once, so repeated calls raise no callbacks.
void Lifecycle::RefreshActivity(GameObject& go) {
    bool want = ShouldBeActive(go);
    if (want == go.activeInHierarchy_) return;
    if (want) ActivateTree(go);
    else DeactivateTree(go);
}

void Lifecycle::WakeComponent(Component& c) {
    if (c.gameObject_ && c.gameObject_->activeInHierarchy_) AwakeAndEnable(c);
}

void Lifecycle::SetEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    c.enabled_ = value;
    GameObject* go = c.gameObject_;
    // On an inactive object only the flag is recorded. AwakeAndEnable reads it when the object is
    // next activated.
    if (!go || !go->activeInHierarchy_ || c.destroyed_) return;
    if (value) AwakeAndEnable(c);
    else DisableIfEnabled(c);
}

void Lifecycle::MakeLive(GameObject& root, int32_t sceneHandle) {
    root.inert_ = false;
    root.sceneHandle_ = sceneHandle;
    for (const auto& child : root.children_) MakeLive(*child, sceneHandle);
}

void Lifecycle::QueueStart(MonoBehaviour& mb) {
    // started_ lasts for the behaviour's life, while startQueued_ only prevents a second entry in
    // the queue. StartPass clears the latter, so a behaviour that was skipped there can be queued
    // again.
    if (mb.started_ || mb.startQueued_) return;
    mb.startQueued_ = true;
    S().startQueue.push_back(Own(mb));
}

// ---------------------------------------------------------------------------
// 4. Destruction passes

void Lifecycle::ScheduleDestroy(Object& obj, float delay) {
    if (obj.destroyed_ || obj.destroying_) return;
    State& s = S();
    // A delayed request leaves destroyScheduled_ unset, so a later call without delay can still
    // destroy the object sooner. A zero or negative delay means the end of this frame.
    if (delay > 0.0f) {
        s.delayedDestroy.push_back({Time::timeAsDouble() + static_cast<double>(delay), Own(obj)});
        return;
    }
    if (obj.destroyScheduled_) return;
    obj.destroyScheduled_ = true;
    s.pendingDestroy.push_back(Own(obj));
}

void Lifecycle::KeepLoose(std::shared_ptr<Object> obj) { S().loose.push_back(std::move(obj)); }

void Lifecycle::DestroyImmediate(Object& obj) {
    if (obj.destroyed_ || obj.destroying_) return;
    // Passing false leaves objects scheduled by others in pendingDestroy, so they still wait for
    // the end of the frame.
    DestroyPass({Own(obj)}, false);
    if (!S().playing) {
        // No frame will come to free it (asset trees destroyed outside play).
        auto dead = std::move(S().graveyard);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly. The objects
        // are freed when `dead` leaves scope, by which time destructors can add to the graveyard
        // without touching the list being freed.
        S().graveyard.clear();
    }
}

// Works in two stages. First every entry gets its callbacks while it still reads as alive, guarded
// by destroying_. Then all are marked destroyed, unlinked and moved to the graveyard. With
// absorbPending, objects that the callbacks schedule join this same pass.
void Lifecycle::DestroyPass(std::vector<std::shared_ptr<Object>> items, bool absorbPending) {
    State& s = S();
    std::vector<std::shared_ptr<GameObject>> trees;
    std::vector<std::shared_ptr<Component>> lone;
    std::vector<std::shared_ptr<Object>> plain;

    // The loop has no bound of its own because `items` can grow. With two entries, i reaches 2,
    // and if one object is pending it is appended and handled as entry 2. Only when nothing more
    // is pending does the loop end.
    for (std::size_t i = 0;; ++i) {
        if (i == items.size() && absorbPending && !s.pendingDestroy.empty()) {
            auto more = std::move(s.pendingDestroy);
            s.pendingDestroy.clear();
            for (auto& m : more) items.push_back(std::move(m));
        }
        if (i >= items.size()) break;
        std::shared_ptr<Object> obj = items[i];
        // An object may be listed twice, or as itself and as part of a listed tree. If the parent
        // came first, the child is already destroying and is skipped here. If the child came
        // first, `collect` leaves it out of the parent's nodes.
        if (obj->destroyed_ || obj->destroying_) continue;

        if (obj->kind_ == Object::Kind::GameObject) {
            auto go = std::static_pointer_cast<GameObject>(obj);
            std::vector<GameObject*> nodes;
            auto collect = [&](auto& self, GameObject& g) -> void {
                if (g.destroying_ || g.destroyed_) return;  // handled by its own entry
                // Besides stopping a second destruction, this makes ShouldBeActive answer false,
                // so a callback cannot wake the object again. The same flag on components stops
                // AwakeAndEnable from enabling them.
                g.destroying_ = true;
                for (const auto& c : g.components_) c->destroying_ = true;
                nodes.push_back(&g);
                for (const auto& child : g.children_) self(self, *child);
            };
            collect(collect, *go);
            // OnDisable for the whole tree, then OnDestroy for the whole tree.
            std::vector<GameObject*> slept;
            // The flags drop for all nodes before the first OnDisable. `slept` keeps only those
            // that were active, since the others had their OnDisable when they went inactive.
            for (GameObject* g : nodes) {
                if (g->activeInHierarchy_) {
                    g->activeInHierarchy_ = false;
                    slept.push_back(g);
                }
            }
            for (GameObject* g : slept) {
                auto comps = g->components_;
                for (const auto& c : comps) DisableIfEnabled(*c);
                StopCoroutinesOfObject(*g);
            }
            for (GameObject* g : nodes) {
                auto comps = g->components_;
                for (const auto& c : comps) {
                    // A component that never woke gets no OnDestroy, which is the case for asset
                    // trees and for objects that were never active.
                    if (c->awoken_) Guarded(c.get(), [&] { c->EngineDestroy(); });
                }
            }
            trees.push_back(std::move(go));
        } else if (obj->kind_ == Object::Kind::Component) {
            auto c = std::static_pointer_cast<Component>(obj);
            c->destroying_ = true;
            DisableIfEnabled(*c);
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) Async::StopCoroutinesOf(mb);
            if (c->awoken_) Guarded(c.get(), [&] { c->EngineDestroy(); });
            lone.push_back(std::move(c));
        } else {
            obj->destroying_ = true;
            Guarded(obj.get(), [&] { obj->OnObjectDestroy(); });
            plain.push_back(std::move(obj));
        }
    }

    // Every callback of the pass ran: now the objects read as null.
    auto finish = [&](Component& c) {
        c.destroyed_ = true;
        c.destroying_ = false;
        c.enableCalled_ = false;
        if (auto* mb = dynamic_cast<MonoBehaviour*>(&c)) {
            // Leaves a null in the update list instead of shifting it, so an Update pass now
            // running keeps its indices.
            RemoveFromUpdate(*mb);
            // A second stop, for coroutines that were started during OnDestroy, after the first
            // one.
            Async::StopCoroutinesOf(mb);
        }
    };
    // Notices to parents wait until everything in the pass is marked and unlinked, so their
    // handlers see the final state.
    std::vector<std::shared_ptr<GameObject>> changedParents;
    for (const auto& root : trees) {
        GameObject* parent = root->parent_;
        if (parent) {
            // A parent that is dying too keeps the child linked, because its own tree is being
            // taken down. A living parent lets go of it and is notified at the end.
            if (!parent->destroying_ && !parent->destroyed_) {
                auto& siblings = parent->children_;
                auto it = std::find(siblings.begin(), siblings.end(), root);
                if (it != siblings.end()) siblings.erase(it);
                root->parent_ = nullptr;
                changedParents.push_back(Own(*parent));
            }
        } else if (!root->inert_) {
            RemoveRoot(*root);
        }
        std::vector<GameObject*> all;
        CollectTree(*root, all);
        for (GameObject* g : all) {
            g->destroyed_ = true;
            g->destroying_ = false;
            g->activeInHierarchy_ = false;
            for (const auto& c : g->components_) finish(*c);
        }
        s.graveyard.push_back(root);
    }
    for (const auto& c : lone) {
        finish(*c);
        if (GameObject* go = c->gameObject_) {
            auto& comps = go->components_;
            auto it = std::find(comps.begin(), comps.end(), c);
            if (it != comps.end()) comps.erase(it);
        }
        // ActivateTree and DeactivateTree compare this pointer with their object, so a component
        // removed while they walk a copied list is passed over.
        c->gameObject_ = nullptr;
        s.graveyard.push_back(c);
    }
    for (const auto& o : plain) {
        o->destroyed_ = true;
        o->destroying_ = false;
        // Drops the owning entry of a copied data object. The graveyard then holds it until the
        // frame ends.
        std::erase(s.loose, o);
        s.graveyard.push_back(o);
    }
    for (const auto& parent : changedParents) {
        if (!parent->destroyed_) RaiseChildrenChanged(*parent);
    }
}

// ---------------------------------------------------------------------------
// 5. Frame steps

bool Lifecycle::Runs(const MonoBehaviour* mb) noexcept {
    // Null is accepted because removed behaviours leave null entries in the update list.
    if (!mb || mb->destroyed_ || !mb->enabled_) return false;
    const GameObject* go = mb->gameObject_;
    return go && go->activeInHierarchy_;
}

void Lifecycle::RemoveFromUpdate(MonoBehaviour& mb) noexcept {
    State& s = S();
    if (mb.updateSlot_ >= 0) {
        s.updateList[static_cast<std::size_t>(mb.updateSlot_)] = nullptr;
        s.updateHoles = true;
    }
    // For a behaviour still waiting with -2, this is the whole removal: MergeIncoming drops
    // entries whose slot is no longer -2.
    mb.updateSlot_ = -1;
}

void Lifecycle::MergeIncoming() {
    State& s = S();
    if (s.updateIncoming.empty()) return;
    auto incoming = std::move(s.updateIncoming);
    s.updateIncoming.clear();
    std::erase_if(incoming, [](MonoBehaviour* mb) { return mb->destroyed_ || mb->updateSlot_ != -2; });
    // Instance IDs serve as creation order, so updates run oldest first whatever order the Starts
    // ran in.
    auto byCreation = [](const MonoBehaviour* a, const MonoBehaviour* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    };
    std::sort(incoming.begin(), incoming.end(), byCreation);
    auto& list = s.updateList;
    std::size_t firstNew = list.size();
    // Usually every newcomer is younger than everything listed: append.
    MonoBehaviour* last = nullptr;
    for (auto it = list.rbegin(); it != list.rend() && !last; ++it) last = *it;
    // With IDs 10 and 20 listed, a newcomer 30 is appended and only its slot is set. A newcomer 15
    // forces the merge into 10, 15, 20, and every slot is numbered again.
    if (!last || last->GetInstanceID() < incoming.front()->GetInstanceID()) {
        list.insert(list.end(), incoming.begin(), incoming.end());
    } else {
        std::erase(list, nullptr);
        std::vector<MonoBehaviour*> merged;
        merged.reserve(list.size() + incoming.size());
        std::merge(list.begin(), list.end(), incoming.begin(), incoming.end(), std::back_inserter(merged), byCreation);
        list = std::move(merged);
        s.updateHoles = false;
        firstNew = 0;
    }
    for (std::size_t i = firstNew; i < list.size(); ++i) {
        if (list[i]) list[i]->updateSlot_ = static_cast<int32_t>(i);
    }
}

// Moves entries to new indices, so it must not run while an update pass is walking the list.
// EndOfFramePass calls it after the destructions that leave the holes.
void Lifecycle::CompactUpdateList() {
    State& s = S();
    if (!s.updateHoles) return;
    std::erase(s.updateList, nullptr);
    for (std::size_t i = 0; i < s.updateList.size(); ++i) s.updateList[i]->updateSlot_ = static_cast<int32_t>(i);
    s.updateHoles = false;
}

void Lifecycle::StartPass() {
    State& s = S();
    // Behaviours enabled by a Start of this pass start in this pass too.
    for (std::size_t i = 0; i < s.startQueue.size(); ++i) {
        // Copied out of the queue, because a Start can queue more behaviours and make the vector
        // reallocate.
        std::shared_ptr<MonoBehaviour> mb = s.startQueue[i];
        // Cleared before the test below, so a behaviour that is disabled now can be queued again
        // when it is enabled.
        mb->startQueued_ = false;
        if (mb->started_ || !Runs(mb.get())) continue;  // started when next enabled
        // Set before Start is called. A Start that throws is logged and not repeated, and the
        // behaviour still goes on to receive updates.
        mb->started_ = true;
        mb->updateSlot_ = -2;
        s.updateIncoming.push_back(mb.get());
        Guarded(mb.get(), [&] { mb->Start(); });
    }
    s.startQueue.clear();
    MergeIncoming();
}

void Lifecycle::UpdatePass() {
    auto& list = S().updateList;
    // The raw pointers stay valid through the pass, because behaviours destroyed in it are nulled
    // in the list and kept in the graveyard until the end of the frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        MonoBehaviour* mb = list[i];
        if (!Runs(mb)) continue;
        Guarded(mb, [mb] { mb->Update(); });
    }
}

void Lifecycle::LateUpdatePass() {
    auto& list = S().updateList;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        MonoBehaviour* mb = list[i];
        // Tested again here, so a behaviour that was disabled during Update gets no LateUpdate.
        if (!Runs(mb)) continue;
        Guarded(mb, [mb] { mb->LateUpdate(); });
    }
}

void Lifecycle::EndOfFramePass() {
    State& s = S();
    if (!s.delayedDestroy.empty()) {
        // Summed frame times fall just short of round values, as for waits.
        double now = Time::timeAsDouble() + 1e-5;
        std::vector<DelayedDestroy> keep;
        for (auto& d : s.delayedDestroy) {
            // If a delay of 1 is asked for at time 2, `due` is 3. With the clock at 2.999995,
            // `now` is 3.000005, so the object goes this frame and not one frame late.
            if (d.due <= now) {
                // Already scheduled by another request, so this entry is simply dropped.
                if (!d.obj->destroyScheduled_) {
                    d.obj->destroyScheduled_ = true;
                    s.pendingDestroy.push_back(std::move(d.obj));
                }
            } else {
                keep.push_back(std::move(d));
            }
        }
        s.delayedDestroy = std::move(keep);
    }
    if (!s.pendingDestroy.empty()) {
        auto batch = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        DestroyPass(std::move(batch), true);
    }
    CompactUpdateList();
    auto dead = std::move(s.graveyard);
    s.graveyard.clear();
    dead.clear();  // frees; destructors may schedule more, which waits for the next pass
}

// ---------------------------------------------------------------------------
// 6. Scene operations, begin and stop play, messages

// Destroys every root of `scenes` in passes until none is left (callbacks may
// make new objects in them).
void Lifecycle::EmptyScenes(const std::vector<SceneData*>& scenes) {
    // The limit stops an endless loop when callbacks make a new object each time one is destroyed.
    for (int round = 0; round < 16; ++round) {
        std::vector<std::shared_ptr<Object>> roots;
        for (SceneData* sc : scenes) {
            // Copied as owning pointers, because DestroyPass erases the roots from the scene's
            // list as it goes.
            for (const auto& r : sc->roots) roots.push_back(r);
        }
        if (roots.empty()) return;
        DestroyPass(std::move(roots), true);
    }
    for (SceneData* sc : scenes) {
        if (!sc->roots.empty()) {
            Debug::LogError("Objects kept being created while their scene was unloaded; they were dropped.");
            for (const auto& r : sc->roots) S().graveyard.push_back(r);
            sc->roots.clear();
        }
    }
}

void Lifecycle::RemoveScene(SceneData* sc) {
    State& s = S();
    Scene gone(sc->handle);
    // Handlers still read the scene's name; it no longer counts as loaded.
    sc->unloaded = true;
    if (s.active == sc) {
        // The scene is already marked unloaded, so it cannot be picked as its own successor. The
        // earliest loaded of the others becomes active, or none.
        std::vector<SceneData*> rest = LoadedScenes();
        SetActiveScene(rest.empty() ? nullptr : rest.front());
    }
    Guarded(nullptr, [&] { SceneManager::sceneUnloaded.Invoke(gone); });
    // Looked up only now, because the handlers above may have changed the list and an earlier
    // iterator could be stale.
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == sc; });
    if (it != s.scenes.end()) s.scenes.erase(it);
}

void Lifecycle::RunLoad(const std::shared_ptr<SceneOperation>& op) {
    State& s = S();
    if (op->mode_ == LoadSceneMode::Single) {
        auto old = LoadedScenes();
        EmptyScenes(old);
        // With A active and B loaded after it, removing A makes B active and removing B leaves
        // none. The new scene then takes over in BuildScene, so activeSceneChanged is raised three
        // times.
        for (SceneData* sc : old) RemoveScene(sc);
    }
    SceneData& sc = BuildScene(op->entry_, op->mode_ == LoadSceneMode::Single || !s.active);
    op->scene_ = Scene(sc.handle);
    Scene scene(sc.handle);
    LoadSceneMode mode = op->mode_;
    Guarded(nullptr, [&] { SceneManager::sceneLoaded.Invoke(scene, mode); });
    // Completed after sceneLoaded was raised, so the handlers have run before the operation counts
    // as done.
    op->SetProgress(1.0f);
    op->Complete();
}

void Lifecycle::RunUnload(const std::shared_ptr<SceneOperation>& op) {
    // A scene that is already gone, or the persistent one, is left alone. The operation still
    // completes, so nothing waits on it forever.
    if (SceneData* sc = FindScene(op->unloadHandle_); sc && !sc->persistent) {
        op->scene_ = Scene(sc->handle);
        EmptyScenes({sc});
        RemoveScene(sc);
    }
    op->SetProgress(1.0f);
    op->Complete();
}

void Lifecycle::BeginFrame() { ++S().frame; }

void Lifecycle::EnqueueSceneOperation(std::shared_ptr<SceneOperation> op) {
    // A request made in frame 5 is due in 6, so SceneOperations holds it back until BeginFrame has
    // run again.
    op->dueFrame_ = S().frame + 1;
    S().sceneOps.push_back(std::move(op));
}

void Lifecycle::SceneOperations() {
    State& s = S();
    // In request order; one held before activation holds those after it.
    while (!s.sceneOps.empty()) {
        std::shared_ptr<SceneOperation> op = s.sceneOps.front();
        if (op->dueFrame_ > s.frame) break;
        if (!op->unload_ && !op->allowSceneActivation()) {
            op->SetProgress(0.9f);
            break;
        }
        // Taken out before it runs, so operations that its callbacks request queue up behind the
        // others. The local shared pointer keeps it alive meanwhile.
        s.sceneOps.erase(s.sceneOps.begin());
        if (op->unload_) RunUnload(op);
        else RunLoad(op);
    }
}

SceneData& Lifecycle::BuildScene(const SceneEntry& entry, bool makeActive) {
    State& s = S();
    SceneData& sc = AddScene(entry.name, entry.buildIndex, entry.key);
    // Made active before the builder runs, so code in the builder already sees its own scene as
    // the active one.
    if (makeActive) SetActiveScene(&sc);
    // Saved and restored so that a build started inside another builder hands creation back to the
    // outer scene.
    SceneData* outer = s.building;
    sc.building = true;
    s.building = &sc;
    if (entry.builder) {
        Scene scene(sc.handle);
        // A builder that throws is logged, and whatever it had made by then is still woken below.
        Guarded(nullptr, [&] { entry.builder(scene); });
    }
    s.building = outer;
    sc.building = false;
    // The whole scene exists: wake it, roots in order.
    auto roots = sc.roots;
    for (const auto& r : roots) RefreshActivity(*r);
    return sc;
}

void Lifecycle::BeginPlay() {
    State& s = S();
    if (s.playing) throw InvalidOperationException("Play is already running.");
    s.playing = true;
    s.persistent = std::make_unique<SceneData>();
    s.persistent->handle = s.nextSceneHandle++;
    // Play starts with this scene alone and no active one, so CreationScene throws until a scene
    // is built or made active.
    s.persistent->name = "DontDestroyOnLoad";
    s.persistent->persistent = true;
}

void Lifecycle::StopPlay() {
    State& s = S();
    if (!s.playing) return;
    std::vector<SceneData*> all = LoadedScenes();
    // Placed last, so that in each round of EmptyScenes the persistent roots are destroyed after
    // those of the loaded scenes.
    all.push_back(s.persistent.get());
    // Objects scheduled for destruction but not yet destroyed go with everything else.
    std::vector<std::shared_ptr<Object>> pending = std::move(s.pendingDestroy);
    s.pendingDestroy.clear();
    for (auto& d : s.delayedDestroy) pending.push_back(std::move(d.obj));
    s.delayedDestroy.clear();
    if (!pending.empty()) DestroyPass(std::move(pending), true);
    EmptyScenes(all);
    s.sceneOps.clear();
    s.active = nullptr;
    s.building = nullptr;
    s.scenes.clear();
    s.persistent.reset();
    for (auto& mb : s.startQueue) mb->startQueued_ = false;
    s.startQueue.clear();
    // Behaviours can outlive play if something else holds them, so their slots are reset before
    // the list they index is cleared.
    for (MonoBehaviour* mb : s.updateList) {
        if (mb) mb->updateSlot_ = -1;
    }
    s.updateList.clear();
    s.updateIncoming.clear();
    s.updateHoles = false;
    auto dead = std::move(s.graveyard);
    s.graveyard.clear();
    dead.clear();
    auto loose = std::move(s.loose);
    s.loose.clear();
    // These are only marked destroyed and get no OnObjectDestroy call. Anyone still holding one
    // sees it as destroyed.
    for (auto& o : loose) o->destroyed_ = true;
    loose.clear();
    // Cleared last. While it is true, a DestroyImmediate made inside a callback leaves the
    // graveyard alone, so no object is freed during its own call.
    s.playing = false;
}

void Lifecycle::RaiseParentChanged(GameObject& root) {
    std::vector<GameObject*> nodes;
    CollectTree(root, nodes);
    // Collected with ownership before the first call, because a handler may move or destroy parts
    // of the tree being walked.
    std::vector<std::shared_ptr<Component>> targets;
    for (GameObject* g : nodes) {
        if (!g->activeInHierarchy_) continue;
        for (const auto& c : g->components_) targets.push_back(c);
    }
    for (const auto& c : targets) {
        if (!c->destroyed_) Guarded(c.get(), [&] { c->EngineParentChanged(); });
    }
}

void Lifecycle::RaiseChildrenChanged(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    auto comps = go.components_;
    for (const auto& c : comps) {
        if (!c->destroyed_) Guarded(c.get(), [&] { c->EngineChildrenChanged(); });
    }
}

void Lifecycle::ForgetBehaviour(MonoBehaviour& mb) noexcept {
    // Stricter than RemoveFromUpdate: the slot is used only if it lies in range and still holds
    // this behaviour. A waiting behaviour is also erased from updateIncoming, so neither list
    // keeps a raw pointer to it.
    if (mb.updateSlot_ >= 0 && static_cast<std::size_t>(mb.updateSlot_) < S().updateList.size() &&
        S().updateList[static_cast<std::size_t>(mb.updateSlot_)] == &mb) {
        S().updateList[static_cast<std::size_t>(mb.updateSlot_)] = nullptr;
        S().updateHoles = true;
    }
    if (mb.updateSlot_ == -2) std::erase(S().updateIncoming, &mb);
    mb.updateSlot_ = -1;
}

} // namespace Engine
