#pragma once
// Scene: a handle to one loaded (or formerly loaded) scene. A scene holds its
// root game objects in order.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace Engine {

class GameObject;

class Scene {
public:
    Scene() noexcept = default;

    // A scene that was created and not yet unloaded.
    bool IsValid() const noexcept;
    bool isLoaded() const noexcept;
    // The name the registry entry gives (empty for an invalid scene).
    String name() const;
    // -1 when the entry has none.
    int32_t buildIndex() const;
    // The entry's addressable key (empty when none).
    String path() const;
    int32_t handle() const noexcept { return handle_; }
    int32_t rootCount() const;
    // The root objects in order (the scene's hierarchy order).
    std::vector<Ref<GameObject>> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) noexcept { return a.handle_ == b.handle_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend struct Lifecycle;
    explicit Scene(int32_t handle) noexcept : handle_(handle) {}

    int32_t handle_ = 0;
};

} // namespace Engine
