/*
 * Keeps a shared list of enabled UI elements, works out the visual state of an element from a few
 * flags, and finds the neighbour that a directional move should select. Pointer and selection
 * events set the flags and call EvaluateAndTransitionToSelectionState, while property and canvas
 * group changes go through OnSetProperty; both lead to DoStateTransition, which fades a colour or
 * fires an animation trigger. OnEnable puts the element in the list and OnDisable takes it out, so
 * an override of either has to call the base to keep list and flags right.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Navigation, "Engine") {
    type.Field("m_Mode", &Navigation::m_Mode);
    type.Field("m_WrapAround", &Navigation::m_WrapAround);
    type.Field("m_SelectOnUp", &Navigation::m_SelectOnUp);
    type.Field("m_SelectOnDown", &Navigation::m_SelectOnDown);
    type.Field("m_SelectOnLeft", &Navigation::m_SelectOnLeft);
    type.Field("m_SelectOnRight", &Navigation::m_SelectOnRight);
}

ENGINE_DEFINE_TYPE(ColorBlock, "Engine") {
    type.Field("m_NormalColor", &ColorBlock::m_NormalColor);
    type.Field("m_HighlightedColor", &ColorBlock::m_HighlightedColor);
    type.Field("m_PressedColor", &ColorBlock::m_PressedColor);
    type.Field("m_SelectedColor", &ColorBlock::m_SelectedColor);
    type.Field("m_DisabledColor", &ColorBlock::m_DisabledColor);
    type.Field("m_ColorMultiplier", &ColorBlock::m_ColorMultiplier);
    type.Field("m_FadeDuration", &ColorBlock::m_FadeDuration);
}

ENGINE_DEFINE_TYPE(AnimationTriggers, "Engine") {
    type.Field("m_NormalTrigger", &AnimationTriggers::m_NormalTrigger);
    type.Field("m_HighlightedTrigger", &AnimationTriggers::m_HighlightedTrigger);
    type.Field("m_PressedTrigger", &AnimationTriggers::m_PressedTrigger);
    type.Field("m_SelectedTrigger", &AnimationTriggers::m_SelectedTrigger);
    type.Field("m_DisabledTrigger", &AnimationTriggers::m_DisabledTrigger);
}

// The pointer and selection flags are not registered: they are runtime state, driven by events and
// cleared in OnDisable.
ENGINE_DEFINE_TYPE(Selectable, "Engine") {
    type.Field("m_Navigation", &Selectable::m_Navigation, FieldAccess::Protected);
    type.Field("m_Transition", &Selectable::m_Transition, FieldAccess::Protected);
    type.Field("m_Colors", &Selectable::m_Colors, FieldAccess::Protected);
    type.Field("m_AnimationTriggers", &Selectable::m_AnimationTriggers, FieldAccess::Protected);
    type.Field("m_Interactable", &Selectable::m_Interactable, FieldAccess::Protected);
    type.Field("m_TargetGraphic", &Selectable::m_TargetGraphic, FieldAccess::Protected);
}

namespace {

// A function-local static is built on first use, so elements enabled early don't depend on the
// initialization order of other globals.
std::vector<Ref<Selectable>>& Selectables() {
    static std::vector<Ref<Selectable>> list;
    return list;
}

// One handler serves all elements; it is empty until SetAnimationTriggerHandler is called, so
// callers test it first.
Selectable::AnimationTriggerHandler& TriggerHandler() {
    static Selectable::AnimationTriggerHandler handler;
    return handler;
}

bool HasFlag(Navigation::Mode mode, Navigation::Mode flag) {
    // Modes are compared as bits, so a mode that combines several directions passes for each of
    // them. Explicit is refused whatever its bits, because its neighbours come from stored links
    // rather than a search.
    return (static_cast<int>(mode) & static_cast<int>(flag)) != 0 && mode != Navigation::Mode::Explicit;
}

// The point of the rectangle's edge in local direction `dir`.
Vector3 PointOnRectEdge(const RectTransform* rect, Vector2 dir) {
    if (!rect) return Vector3::zero();
    // Scales the direction until its larger component is 1 or -1, which puts the point on the
    // border instead of inside. For a 100 by 40 rectangle centred on 0, (0.8, 0.4) becomes (1,
    // 0.5) and yields (50, 10). A zero direction skips the division and yields the centre.
    if (!(dir.x == 0.0f && dir.y == 0.0f)) dir /= Mathf::Max(Mathf::Abs(dir.x), Mathf::Abs(dir.y));
    Rect r = rect->rect();
    Vector2 p = r.center() + Vector2::Scale(r.size(), dir * 0.5f);
    return {p.x, p.y, 0.0f};
}

} // namespace

// ---------------------------------------------------------------------------
// Registry

std::vector<Ref<Selectable>> Selectable::allSelectablesArray() {
    auto& list = Selectables();
    // Drops empty references first, so the count is right too. The result is a copy, and callers
    // can loop over it while elements are enabled or disabled.
    std::erase_if(list, [](const Ref<Selectable>& s) { return !s; });
    return list;
}

int32_t Selectable::allSelectableCount() { return static_cast<int32_t>(allSelectablesArray().size()); }

void Selectable::SetAnimationTriggerHandler(AnimationTriggerHandler handler) { TriggerHandler() = std::move(handler); }

void Selectable::OnEnable() {
    auto& list = Selectables();
    // Removing this element before adding it keeps it in the list at most once, even if OnEnable
    // runs again without OnDisable.
    std::erase_if(list, [this](const Ref<Selectable>& s) { return !s || s == this; });
    list.push_back(Ref<Selectable>(this));
    EventSystem* es = EventSystem::current();
    // The event system may already hold this object as its selection, in which case the flag is
    // taken from there rather than from an OnSelect call.
    if (es && es->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    isPointerDown_ = false;
    // Instant, so the element appears in its proper colour at once instead of fading into it.
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    std::erase_if(Selectables(), [this](const Ref<Selectable>& s) { return !s || s == this; });
    InstantClearState();
}

// ---------------------------------------------------------------------------
// Properties

void Selectable::navigation(const Navigation& value) {
    m_Navigation = value;
    // Unlike transition and interactable, the setters for whole blocks make no equality test and
    // refresh on each call.
    OnSetProperty();
}

void Selectable::transition(Transition value) {
    if (m_Transition == value) return;
    m_Transition = value;
    OnSetProperty();
}

void Selectable::colors(const ColorBlock& value) {
    m_Colors = value;
    OnSetProperty();
}

void Selectable::animationTriggers(const AnimationTriggers& value) {
    m_AnimationTriggers = value;
    OnSetProperty();
}

void Selectable::targetGraphic(Ref<Graphic> value) {
    m_TargetGraphic = std::move(value);
    OnSetProperty();
}

Ref<Image> Selectable::image() const { return m_TargetGraphic.As<Image>(); }

void Selectable::image(Ref<Image> value) { targetGraphic(Ref<Graphic>(value)); }

void Selectable::interactable(bool value) {
    if (m_Interactable == value) return;
    m_Interactable = value;
    EventSystem* es = EventSystem::current();
    // An element that stops being interactable gives up the selection, so that later moves aren't
    // sent to it. This comes before the refresh below, which then picks the Disabled look.
    if (!m_Interactable && es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    OnSetProperty();
}

// The element's own flag is not enough: canvas groups can also forbid interaction, which is why
// OnCanvasGroupChanged refreshes the state.
bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::AllowsInteraction(transform()); }

void Selectable::OnSetProperty() {
    // Has no IsInteractable test, unlike EvaluateAndTransitionToSelectionState, because this is
    // the path by which an active element takes on the Disabled look.
    if (IsAlive() && IsActive()) DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnCanvasGroupChanged() { OnSetProperty(); }

void Selectable::OnDidApplyAnimationProperties() { OnSetProperty(); }

// ---------------------------------------------------------------------------
// State

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A selected element under the pointer reads Selected,
    // not Highlighted, and while held down it reads Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsHighlighted() const { return IsActive() && IsInteractable() && isPointerInside_ && !isPointerDown_ && !hasSelection_; }

bool Selectable::IsPressed() const { return IsActive() && IsInteractable() && isPointerDown_; }

void Selectable::InstantClearState() {
    // Clears the flags because the matching exit, release or deselect event may not reach a
    // disabled element; a flag left set would show the wrong state on the next enable.
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    switch (m_Transition) {
        case Transition::ColorTint:
            // Zero duration removes the state tint at once, leaving no fade half done.
            if (Graphic* g = m_TargetGraphic.get()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
            break;
        case Transition::Animation:
            TriggerAnimation(m_AnimationTriggers.normalTrigger());
            break;
        default:
            break;
    }
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    // While the element isn't interactable the flags still change but the look stays Disabled.
    // OnSetProperty reads the flags again when interaction returns.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Checks the whole hierarchy, so no fade or trigger starts on an object that an inactive
    // parent hides.
    if (!gameObject()->activeInHierarchy()) return;
    Color tint;
    String trigger;
    switch (state) {
        case SelectionState::Normal: tint = m_Colors.normalColor(); trigger = m_AnimationTriggers.normalTrigger(); break;
        case SelectionState::Highlighted: tint = m_Colors.highlightedColor(); trigger = m_AnimationTriggers.highlightedTrigger(); break;
        case SelectionState::Pressed: tint = m_Colors.pressedColor(); trigger = m_AnimationTriggers.pressedTrigger(); break;
        case SelectionState::Selected: tint = m_Colors.selectedColor(); trigger = m_AnimationTriggers.selectedTrigger(); break;
        case SelectionState::Disabled: tint = m_Colors.disabledColor(); trigger = m_AnimationTriggers.disabledTrigger(); break;
    }
    switch (m_Transition) {
        case Transition::ColorTint:
            if (Graphic* g = m_TargetGraphic.get()) {
                // The multiplier scales the block's colour before the fade; a missing graphic
                // simply means no tint.
                g->CrossFadeColor(tint * m_Colors.colorMultiplier(), instant ? 0.0f : m_Colors.fadeDuration(), true, true);
            }
            break;
        case Transition::Animation:
            TriggerAnimation(trigger);
            break;
        default:
            break;
    }
}

void Selectable::TriggerAnimation(const String& trigger) {
    if (m_Transition != Transition::Animation || String::IsNullOrEmpty(trigger)) return;
    // Recorded before the handler is looked up, so the last trigger is known even when no handler
    // is installed.
    m_LastAnimationTrigger = trigger;
    if (auto& handler = TriggerHandler()) handler(*this, trigger);
}

// ---------------------------------------------------------------------------
// Navigation

Selectable* Selectable::FindSelectable(Vector3 dir) const {
    dir = dir.normalized();
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (self) self->ForceUpdateRectTransforms();
    // The search direction is in world space but the rectangle is local, so the rotation is undone
    // to find which edge faces that way. Distances are then measured from that edge point, not
    // from the element's centre.
    Vector3 localDir = Quaternion::Inverse(transform()->rotation()) * dir;
    Vector3 pos = transform()->TransformPoint(PointOnRectEdge(self, {localDir.x, localDir.y}));
    float maxScore = Mathf::NegativeInfinity;
    float maxFurthestScore = Mathf::NegativeInfinity;
    // Wrapping applies to the single-axis modes only. In other modes elements behind the direction
    // are never chosen.
    bool wantsWrapAround = m_Navigation.wrapAround() &&
                           (m_Navigation.mode() == Navigation::Mode::Vertical || m_Navigation.mode() == Navigation::Mode::Horizontal);
    Selectable* bestPick = nullptr;
    Selectable* bestFurthestPick = nullptr;
    for (const auto& ref : allSelectablesArray()) {
        Selectable* sel = ref.get();
        if (!sel || sel == this) continue;
        // Elements that can't be interacted with, or whose mode is None, are passed over as
        // targets.
        if (!sel->IsInteractable() || sel->m_Navigation.mode() == Navigation::Mode::None) continue;
        auto* selRect = dynamic_cast<RectTransform*>(sel->transform());
        if (selRect) selRect->ForceUpdateRectTransforms();
        Vector3 selCenter = selRect ? Vector3(selRect->rect().center()) : Vector3::zero();
        Vector3 toSel = sel->transform()->TransformPoint(selCenter) - pos;
        float dot = Vector3::Dot(dir, toSel);
        if (wantsWrapAround && dot < 0.0f) {
            // Behind the start point the farthest, best aligned element wins, which is the
            // opposite end of a row. Searching right, one at (-300, 0) scores 300 * 90000 and
            // beats one at (-100, 0) with 100 * 10000.
            float score = -dot * toSel.sqrMagnitude();
            if (score > maxFurthestScore) {
                maxFurthestScore = score;
                bestFurthestPick = sel;
            }
            continue;
        }
        // Leaves out elements behind or exactly sideways. It also catches a target at zero
        // distance, whose dot is 0, before the division below.
        if (dot <= 0.0f) continue;
        // Dividing by the squared distance favours near and well aligned elements. Searching
        // right, (100, 0) scores 100 / 10000 = 0.01 and (200, 0) only 0.005, while (50, 50) scores
        // 50 / 5000 = 0.01. On a tie the element earlier in the list stays.
        float score = dot / toSel.sqrMagnitude();
        if (score > maxScore) {
            maxScore = score;
            bestPick = sel;
        }
    }
    // Wrapping is a last resort: anything found ahead wins, however far away it is.
    if (wantsWrapAround && !bestPick) return bestFurthestPick;
    return bestPick;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    // Explicit mode returns the stored link as it is, possibly null, without the search's tests
    // for interactability or mode.
    if (m_Navigation.mode() == Navigation::Mode::Explicit) return m_Navigation.selectOnLeft().get();
    // Turning the direction with the element makes left mean its own left, so a rotated element
    // still starts the search from its left edge.
    if (HasFlag(m_Navigation.mode(), Navigation::Mode::Horizontal)) return FindSelectable(transform()->rotation() * Vector3::left());
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (m_Navigation.mode() == Navigation::Mode::Explicit) return m_Navigation.selectOnRight().get();
    if (HasFlag(m_Navigation.mode(), Navigation::Mode::Horizontal)) return FindSelectable(transform()->rotation() * Vector3::right());
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (m_Navigation.mode() == Navigation::Mode::Explicit) return m_Navigation.selectOnUp().get();
    if (HasFlag(m_Navigation.mode(), Navigation::Mode::Vertical)) return FindSelectable(transform()->rotation() * Vector3::up());
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (m_Navigation.mode() == Navigation::Mode::Explicit) return m_Navigation.selectOnDown().get();
    if (HasFlag(m_Navigation.mode(), Navigation::Mode::Vertical)) return FindSelectable(transform()->rotation() * Vector3::down());
    return nullptr;
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* sel) {
    // An inactive target, which an explicit link can name, leaves the selection where it is.
    if (sel && sel->IsActive()) eventData.selectedObject(Ref<GameObject>(sel->gameObject()));
}

void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.moveDir()) {
        case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
        case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
        case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

// ---------------------------------------------------------------------------
// Selection and pointer events

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Does nothing while the event system is in the middle of a selection change, so a call from a
    // select or deselect handler can't start a nested one.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(Ref<GameObject>(gameObject()));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    EventSystem* es = EventSystem::current();
    if (IsInteractable() && m_Navigation.mode() != Navigation::Mode::None && es) {
        // The press takes the selection before the flag below is set; the transition that follows
        // then shows Pressed, which outranks Selected.
        es->SetSelectedGameObject(Ref<GameObject>(gameObject()), &eventData);
    }
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // The release falls back to whatever flags remain: Selected if the press took the selection,
    // else Highlighted while the pointer is inside.
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    // Leaves isPointerDown_ alone, so an element dragged off while held keeps its Pressed look
    // until the release.
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    // With the selection gone, an element still under the pointer goes back to Highlighted rather
    // than Normal.
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

} // namespace Engine
