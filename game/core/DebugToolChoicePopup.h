#pragma once
// DebugToolChoicePopup: the debug menu's popup that asks for one of several
// choices. Show makes one button per choice (copies of the hidden template
// button) and returns a pending promise; pressing a button resolves it with
// that button's index and hides the popup, which destroys the copies. Hiding
// it with the promise pending rejects the promise.
//
// Show on a popup that is showing hides it first, so the earlier promise is
// rejected and its buttons go, instead of answering the new promise.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/promise/Promise.h"

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine
namespace Kelmo {
class ToggleButton;
class ToggleButtonGroup;
} // namespace Kelmo

namespace DM {

class DebugToolChoicePopup : public Engine::MonoBehaviour {
    ENGINE_TYPE(DebugToolChoicePopup, Engine::MonoBehaviour)
public:
    // Focus priority of the popup (above the menu, below the value popup).
    static constexpr int32_t FocusPriority = 9999;

    DebugToolChoicePopup() = default;

    // Serialized.
    Engine::Ref<Engine::Transform> buttonParent;
    Engine::Ref<Engine::RectTransform> window;
    // The template choice button, a child of buttonParent, kept hidden.
    Engine::Ref<Kelmo::ToggleButton> buttonPrefab;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;

    // The pending promise, or none. A rejected one stays stored until the next Show.
    std::shared_ptr<Engine::Promise<int32_t>> promise;

    // Shows one button per choice with the window at `position`; the promise
    // resolves with the index of the chosen entry.
    std::shared_ptr<Engine::Promise<int32_t>> Show(const std::vector<Engine::String>& choices,
                                                   Engine::Vector2 position);
    void Hide();
    void ResolvePromise(int32_t index);
};

} // namespace DM
