#pragma once
// ScrollToSelected: keeps an item of a vertical scroll list in view for
// players who do not drag with a pointer. It can follow the event system's
// selected object every frame (so keyboard and gamepad focus never leaves the
// visible part of the list), scroll to an item with a short animation
// (ScrollTo) or at once (SnapTo).
//
// Positions are vertical positions in the content's space: 0 at the content's
// top edge, decreasing downwards. Every item must be a direct child of the
// scroll view's content with its vertical pivot at its top edge (pivot y = 1),
// so that its anchored y is the position of its top edge.
//
// While an animated scroll runs the scroll rect is switched off, so dragging
// and inertia do not fight it; a newer animation takes over and switches it
// back on when it ends. An animation abandoned without a successor (its
// object deactivated, or stopped) switches it back on as it goes.
#include <cstdint>

#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Kelmo {

class ScrollToSelected : public Engine::MonoBehaviour {
    ENGINE_TYPE(ScrollToSelected, Engine::MonoBehaviour)
public:
    // Where an item stands among the content's children that carry an active
    // and enabled selectable.
    enum class SelectablePosition : int32_t { None = 0, First = 1, Middle = 2, Last = 3, Only = 4 };

    static constexpr const char* RequiredHeader = "Required: Children must have a Y Pivot of 1!";
    static constexpr const char* OffsetHackTooltip =
        "This value can manually adjust the offset if the ScrollRect is misbehaving. Have you made all your "
        "children have a Y pivot of 1?";

    ScrollToSelected() = default;

    // Serialized: each frame of a smooth scroll covers frame time x scrollSpeed
    // (at most all) of the remaining way.
    float scrollSpeed = 10.0f;
    // Serialized: follow the event system's selected object every frame.
    bool followSelection = false;
    // Serialized: space kept visible above the first and below the last selectable item.
    float topMargin = 0.0f;
    float bottomMargin = 0.0f;
    // Serialized: added to every item's top position.
    float offsetHack = 0.0f;

    // Taken once, when the component wakes.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::RectTransform> content;
    // The selected object last scrolled to while following.
    Engine::Ref<Engine::GameObject> lastFollowed;
    // Counts the animated scrolls started; the newest one owns the scroll rect.
    int32_t scrollCounter = 0;

    // Starts an animated scroll to `item`.
    Engine::CoroutineHandle ScrollTo(Engine::Ref<Engine::RectTransform> item);
    // Scrolls at once so that `item` is in view; the normalised distance still
    // to go (0 after a successful snap).
    float SnapTo(const Engine::Ref<Engine::RectTransform>& item);
    // One step towards showing `item`; the normalised distance still to go.
    float ScrollStep(const Engine::Ref<Engine::RectTransform>& item, SelectablePosition kind, bool instant);

    SelectablePosition GetSelectablePosition(const Engine::Ref<Engine::RectTransform>& item) const;
    // The content's height minus the viewport's height.
    float GetContentHeightDifference() const;
    static float NormalizedToPosition(float n, float difference) { return (n - 1.0f) * difference; }
    static float PositionToNormalized(float p, float difference) { return p / difference + 1.0f; }

protected:
    void Awake() override;
    void Update() override;

    Engine::Coroutine ScrollToCo(Engine::Ref<Engine::RectTransform> item);

private:
    Engine::RectTransform* viewport() const;
};

} // namespace Kelmo
