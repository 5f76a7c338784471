#pragma once
// PlatformController: the persistent component that sets up PlatformState,
// feeds it every frame, applies the cursor and sleep settings when the
// primary device switches, sets the frame rate and quits the application.
// One live instance (I); a later duplicate destroys its own object in Awake.
#include <cstdint>

#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace Kelmo {

class PlatformController : public AddressableMonoBehaviour {
    ENGINE_TYPE(PlatformController, AddressableMonoBehaviour)
public:
    // The live instance.
    static inline Engine::Ref<PlatformController> I;

    PlatformController() = default;

    // Serialized: applied to the application's target frame rate in Awake.
    int32_t targetFrameRate = 60;
    // Serialized: when the mouse becomes primary, apply the cursor visibility at once.
    bool controllersHideMouse = true;
    // Serialized: when a gamepad becomes primary, apply the screen sleep setting at once.
    bool controllersPreventSleep = true;

    void OnChangeGamepad();
    void OnChangeMouse();
    void Quit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace Kelmo
