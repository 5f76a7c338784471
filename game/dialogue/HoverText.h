#pragma once
// HoverText: reports the link under the mouse in a text. While the pointer is
// over the text and the mouse is the primary input, each Update asks the text
// for the link under the mouse and raises onPointerExitLink for the link
// left, then onPointerEnterLink with the identifier of the link reached, so
// moving straight from one link to another raises exit, then enter. Leaving
// the text always ends the current link; with a gamepad no link event fires.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Camera.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/EventSystemHandlers.h"

namespace DM {

class HoverText : public Engine::MonoBehaviour, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler {
    ENGINE_TYPE(HoverText, Engine::MonoBehaviour)
public:
    HoverText() = default;

    Engine::Action<Engine::String> onPointerEnterLink;
    Engine::Action<> onPointerExitLink;
    // Serialized: the text whose links are reported.
    Engine::Ref<Engine::TMP_Text> text;

    bool isPointerOver = false;
    // The current link's index in the text's link information; -1 for none.
    int32_t linkIndex = -1;
    // Maps the mouse onto the text; only for a canvas in screen-space-camera mode.
    Engine::Ref<Engine::Camera> eventCamera;

    // Makes `index` the current link (-1: none), raising exit and enter as it changes.
    void SetLinkIndex(int32_t index);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    // Editor hook: takes the text on the same object.
    void Reset();

protected:
    void Awake() override;
    void Update() override;
};

} // namespace DM
