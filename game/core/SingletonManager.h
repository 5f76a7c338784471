#pragma once
// SingletonManager<T>: a service nobody places in a scene. The first T::I()
// makes the instance on a new game object named "Singleton <full type name>"
// that survives scene loads, or, when T carries a PrefabAttribute, on a copy
// of that Resources prefab. Once the instance's object is destroyed (the end
// of play) I() returns null and creates nothing. A T placed in a scene is
// never adopted, and destroying it changes nothing here.
//
// Every access that passes the shutting-down check takes T's lock (a
// recursive one: the new component's Awake may read I() again). A missing
// prefab, a prefab of another asset kind or one without a T throws and leaves
// the instance empty, so the next access tries again. The state belongs to
// one play: it is cleared when the next play begins.
#include <mutex>

#include "engine/assets/Resources.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/PrefabAttribute.h"

namespace DM {

namespace Detail {
inline constexpr const char* SingletonNamePrefix = "Singleton ";
}

template <class T>
class SingletonManager : public Engine::MonoBehaviour {
public:
    static Engine::Ref<T> Instance() {
        HookPlay();
        if (shuttingDown_) return {};
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (!instance_) Create();
        return instance_;
    }
    static Engine::Ref<T> I() { return Instance(); }

    // Whether the instance's object was destroyed (nothing is made any more).
    static bool isShuttingDown() noexcept { return shuttingDown_; }

protected:
    SingletonManager() = default;

    void OnDestroy() override {
        HookPlay();
        if (instance_.unchecked() == static_cast<T*>(this)) shuttingDown_ = true;
    }

private:
    static void Create() {
        const Engine::TypeInfo& type = Engine::TypeOf<T>();
        Engine::Ref<Engine::GameObject> go;
        Engine::Ref<T> made;
        if (const PrefabAttribute* prefabAttribute = Engine::MemberAttributes::Get<PrefabAttribute>(type, "")) {
            const Engine::String& path = prefabAttribute->PrefabName();
            Engine::Ref<Engine::Object> loaded = Engine::Resources::Load(path);
            Engine::Ref<Engine::GameObject> prefab = loaded.template Cast<Engine::GameObject>();
            if (!prefab)
                throw Engine::Exception("Singleton " + type.FullName() + ": no prefab could be loaded from Resources path '" +
                                        path + "'.");
            go = Engine::Object::Instantiate(prefab);
            made = go->template GetComponent<T>();
            if (!made)
                throw Engine::Exception("Singleton " + type.FullName() + ": the prefab at Resources path '" + path +
                                        "' has no " + type.FullName() + " component.");
        } else {
            go = Engine::GameObject::New(Detail::SingletonNamePrefix + type.FullName());
            made = go->template AddComponent<T>();
        }
        instance_ = made;
        go->name(Detail::SingletonNamePrefix + type.FullName());
        Engine::Object::DontDestroyOnLoad(Engine::Ref<Engine::Object>(go));
    }

    static void HookPlay() {
        static const bool hooked = (Engine::PlayerLoop::AddBeginPlayHook([] {
                                        instance_.reset();
                                        shuttingDown_ = false;
                                    }),
                                    true);
        static_cast<void>(hooked);
    }

    static inline Engine::Ref<T> instance_;
    static inline std::recursive_mutex lock_;
    static inline bool shuttingDown_ = false;
};

} // namespace DM
