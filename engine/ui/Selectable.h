#pragma once
// Selectable: the base of the interactive UI components (buttons, toggles,
// sliders, scrollbars, input fields).
//
// Select() makes it the event system's selected object (OnDeselect on the
// old one, then OnSelect on this one, synchronously). Its selection state
// (Normal, Highlighted, Pressed, Selected, Disabled) follows pointer and
// selection events; each change is shown by the transition: ColorTint tints
// the target graphic, Animation names a trigger (lastAnimationTrigger, and
// the animation trigger handler when one is installed). Interactable is the
// component's own switch combined with the canvas groups above it.
//
// Navigation: Explicit mode follows selectOnUp/Down/Left/Right; Horizontal,
// Vertical and Automatic modes pick the best-placed interactable selectable
// in the moved direction among all enabled selectables.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;
class Image;

class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_TYPE(Selectable, UIBehaviour)
public:
    // Values as the engine numbers them.
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;

    // Every enabled selectable, in the order they were enabled.
    static std::vector<Ref<Selectable>> allSelectablesArray();
    static int32_t allSelectableCount();

    Navigation navigation() const { return m_Navigation; }
    void navigation(const Navigation& value);
    Transition transition() const noexcept { return m_Transition; }
    void transition(Transition value);
    ColorBlock colors() const { return m_Colors; }
    void colors(const ColorBlock& value);
    AnimationTriggers animationTriggers() const { return m_AnimationTriggers; }
    void animationTriggers(const AnimationTriggers& value);
    const Ref<Graphic>& targetGraphic() const noexcept { return m_TargetGraphic; }
    void targetGraphic(Ref<Graphic> value);
    // The target graphic as an image.
    Ref<Image> image() const;
    void image(Ref<Image> value);

    // The component's own switch. Switching it off deselects it when selected.
    bool interactable() const noexcept { return m_Interactable; }
    void interactable(bool value);
    // Its own switch and every canvas group above it allow interaction.
    virtual bool IsInteractable() const;

    // The best selectable in world direction `dir` (null when none).
    Selectable* FindSelectable(Vector3 dir) const;
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;

    virtual void Select();

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    SelectionState currentSelectionState() const;
    // The trigger the last Animation transition fired (empty before any).
    const String& lastAnimationTrigger() const noexcept { return m_LastAnimationTrigger; }

    // Receives every Animation-transition trigger (the animator module can
    // install one that sets the trigger on the object's animator).
    using AnimationTriggerHandler = std::function<void(Selectable& selectable, const String& trigger)>;
    static void SetAnimationTriggerHandler(AnimationTriggerHandler handler);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnDidApplyAnimationProperties() override;

    virtual void DoStateTransition(SelectionState state, bool instant);
    void InstantClearState();
    bool IsHighlighted() const;
    bool IsPressed() const;
    void EvaluateAndTransitionToSelectionState();
    // Moves the selection to `sel` when it is active.
    void Navigate(AxisEventData& eventData, Selectable* sel);

    Navigation m_Navigation;
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors;
    AnimationTriggers m_AnimationTriggers;
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;

private:
    void OnSetProperty();
    void TriggerAnimation(const String& trigger);

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    String m_LastAnimationTrigger = "";
};

} // namespace Engine
