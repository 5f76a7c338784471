/*
 * Follows the mouse across the links of a text and reports each change once. The pointer handlers
 * mark whether the text is hovered, Update looks up the link only while it is, and SetLinkIndex
 * compares the result with the current link and raises the events.
 */
#include "game/dialogue/HoverText.h"

#include "engine/core/Exceptions.h"
#include "engine/input/Mouse.h"
#include "engine/text/Number.h"
#include "engine/textmesh/TMP_TextUtilities.h"
#include "engine/ui/Canvas.h"
#include "kelmo/platform/PlatformState.h"

namespace DM {

ENGINE_DEFINE_TYPE(HoverText, "DM") { type.Field("text", &HoverText::text); }

void HoverText::Reset() { text = GetComponent<Engine::TMP_Text>(); }

void HoverText::Awake() {
    // The camera is read once, so a later change of render mode or camera goes unnoticed. In other
    // modes it stays null and is passed on as null.
    Engine::Ref<Engine::Canvas> canvas = GetComponentInParent<Engine::Canvas>();
    if (canvas && canvas->renderMode() == Engine::RenderMode::ScreenSpaceCamera) eventCamera = canvas->worldCamera();
}

void HoverText::Update() {
    if (!isPointerOver || !Kelmo::PlatformState::isUsingMouse()) return;
    std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current();
    if (!mouse) return;
    if (!text) throw Engine::NullReferenceException("The hover text '" + name() + "' has no text to read links from.");
    const Engine::Vector2 position = mouse->position().ReadValue();
    SetLinkIndex(Engine::TMP_TextUtilities::FindIntersectingLink(text.get(), {position.x, position.y, 0.0f},
                                                                 eventCamera.get()));
}

void HoverText::SetLinkIndex(int32_t index) {
    // A resting mouse gives the same index each Update and raises nothing. Going from link 0 to
    // link 2 raises exit while linkIndex is still 0, stores 2, then raises enter with the
    // identifier of link 2.
    if (index == linkIndex) return;
    if (linkIndex != -1) onPointerExitLink.Invoke();
    linkIndex = index;
    if (index == -1) return;
    const auto& links = text->textInfo().linkInfo;
    if (index < 0 || static_cast<size_t>(index) >= links.size())
        throw Engine::IndexOutOfRangeException("The text '" + name() + "' has no link " + Engine::ToString(index) + ".");
    onPointerEnterLink.Invoke(links[static_cast<size_t>(index)].GetLinkID());
}

void HoverText::OnPointerEnter(Engine::PointerEventData&) { isPointerOver = true; }

void HoverText::OnPointerExit(Engine::PointerEventData&) {
    isPointerOver = false;
    if (linkIndex == -1) return;
    onPointerExitLink.Invoke();
    linkIndex = -1;
}

} // namespace DM
