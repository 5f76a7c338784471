#pragma once
// KelmoCanvas: sits on every UI canvas of the game. It scales its canvas with
// the screen height (so the interface keeps its proportions from small
// windows to 4K screens), times one global UI scale the player chooses, and
// answers, for all such canvases together, whether a screen position lies on
// UI, so that presses that begin on a menu never reach the game world.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventData.h"

namespace Engine {
class CanvasScaler;
class EventSystem;
} // namespace Engine

namespace Kelmo {

class KelmoCanvas : public Engine::MonoBehaviour {
    ENGINE_TYPE(KelmoCanvas, Engine::MonoBehaviour)
public:
    KelmoCanvas() = default;

    // Serialized: this canvas takes part in RaycastScreenPos.
    bool blocksPointers = true;
    // Serialized: scale with the screen height; when false the canvas scaler is never touched.
    bool scaleRelatively = true;
    // Serialized: the screen height (pixels) at and above which maxHeightScale applies.
    float maxHeight = 2160.0f;
    // Serialized: the screen height at and below which minHeightScale applies; below maxHeight.
    float minHeight = 720.0f;
    float maxHeightScale = 1.0f;
    float minHeightScale = 0.5f;

    // Raised whenever scaleFactor is set.
    static inline Engine::Action<> onScaleFactorChange;
    // The global UI scale; setting it rescales every enabled canvas at once.
    static float scaleFactor() noexcept { return scaleFactor_; }
    static void scaleFactor(float value);
    // Back to 1 without raising onScaleFactorChange; done when play begins.
    static void ResetScaleFactor() noexcept;

    // The GraphicRaycaster on this object, looked up again when the cached one is gone.
    Engine::Ref<Engine::GraphicRaycaster> raycaster();
    // The CanvasScaler on this object, taken when the canvas wakes.
    const Engine::Ref<Engine::CanvasScaler>& canvasScaler() const noexcept { return canvasScaler_; }
    void canvasScaler(Engine::Ref<Engine::CanvasScaler> value) { canvasScaler_ = std::move(value); }

    // The enabled instances, in the order they were enabled.
    static inline Engine::List<Engine::Ref<KelmoCanvas>> canvases;
    // Reused by RaycastScreenPos, which runs for every pointer every frame.
    static inline Engine::List<Engine::RaycastResult> raycastResults;
    static inline std::shared_ptr<Engine::PointerEventData> pointerData;
    static inline Engine::EventSystem* pointerDataEventSystem = nullptr;

    // The position lies on a UI element of a blocking canvas. False with no
    // enabled canvas or no current event system.
    static bool RaycastScreenPos(Engine::Vector2 screenPosition);

    // Recomputes this canvas's scale from the screen height and the global
    // scale, then marks every layout group for rebuilding.
    void UpdateScale();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Delegate<void()> UpdateScaleHandler();

    static inline float scaleFactor_ = 1.0f;

    Engine::Ref<Engine::GraphicRaycaster> raycaster_;
    Engine::Ref<Engine::CanvasScaler> canvasScaler_;
};

} // namespace Kelmo
