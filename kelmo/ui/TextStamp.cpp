/*
 * Places a text label at a world point and animates it with a coroutine until its lifetime runs
 * out. Spawn marks the stamp as in use, applies the style and starts Float, which moves, scales
 * and fades the label frame by frame, then clears inUse and deactivates the object. Both place the
 * label through TranslatePos, so the cameras must be set before Spawn is called.
 */
#include "kelmo/ui/TextStamp.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"
#include "kelmo/helpers/ZeRereGeneral.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(TextStampInfo, "Kelmo") {
    type.Field("font", &TextStampInfo::font);
    type.Field("fontMaterial", &TextStampInfo::fontMaterial);
    type.Field("fontSize", &TextStampInfo::fontSize);
    type.Field("isOrthographic", &TextStampInfo::isOrthographic);
    type.Field("sortingLayer", &TextStampInfo::sortingLayer);
    type.Field("sortingOrder", &TextStampInfo::sortingOrder);
    type.Field("lifetime", &TextStampInfo::lifetime);
    type.Field("rise", &TextStampInfo::rise);
    type.Field("useUnscaledTime", &TextStampInfo::useUnscaledTime);
    type.Field("moveCurve", &TextStampInfo::moveCurve);
    type.Field("scaleCurve", &TextStampInfo::scaleCurve);
    type.Field("alphaCurve", &TextStampInfo::alphaCurve);
}

ENGINE_DEFINE_TYPE(TextStamp, "Kelmo") {
    type.Field("inUse", &TextStamp::inUse);
    type.Field("worldCamera", &TextStamp::worldCamera);
    type.Field("stampCamera", &TextStamp::stampCamera);
}

Engine::Ref<Engine::TextMeshPro> TextStamp::text() {
    if (!text_) text_ = GetComponent<Engine::TextMeshPro>();
    return text_;
}

Engine::CoroutineHandle TextStamp::Spawn(std::shared_ptr<TextStampInfo> info, Engine::Vector3 position,
                                         Engine::Color color) {
    if (!info) throw Engine::ArgumentNullException("A text stamp needs its style and animation.");
    inUse = true;
    // A finished run leaves the object inactive, and a coroutine cannot be started on an inactive
    // object.
    gameObject()->SetActive(true);
    transform()->position(TranslatePos(position));

    Engine::Ref<Engine::TextMeshPro> label = text();
    label->font(info->font);
    label->isOrthographic(info->isOrthographic);
    label->sortingOrder(info->sortingOrder);
    label->sortingLayerID(Engine::SortingLayer::NameToID(info->sortingLayer));
    label->fontSize(info->fontSize);
    label->color(color);
    if (info->fontMaterial) label->fontSharedMaterial(info->fontMaterial);

    return StartCoroutine(Float(position, info, color));
}

Engine::Vector3 TextStamp::TranslatePos(Engine::Vector3 position) const {
    if (!stampCamera) return position;
    Engine::Vector3 screen = worldCamera->WorldToScreenPoint(position);
    // In a screen point z is the distance from the camera, so the stamp lies one unit deeper than
    // its world point.
    screen.z += 1.0f;
    return stampCamera->ScreenToWorldPoint(screen);
}

Engine::Coroutine TextStamp::Float(Engine::Vector3 position, std::shared_ptr<TextStampInfo> info,
                                   Engine::Color color) {
    float elapsed = 0.0f;
    while (true) {
        // Tested before the division below, so a lifetime of zero ends the stamp without dividing
        // by it.
        if (!(info->lifetime > elapsed)) {
            inUse = false;
            gameObject()->SetActive(false);
            co_return;
        }
        // Worked out again on each pass, because either camera may have moved since the last one.
        const Engine::Vector3 start = TranslatePos(position);
        const Engine::Vector3 end = start + Engine::Vector3::up() * info->rise;
        elapsed += info->useUnscaledTime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
        // With a lifetime of 1.25, 0.3125 seconds give t = 0.25, where the default move curve
        // reaches 1. An overshoot such as 1.26 seconds is clamped to 1, so the curves' end values
        // are applied once before the next pass hides the stamp.
        const float t = Engine::Mathf::Clamp01(elapsed / info->lifetime);
        if (stampCamera) transform()->forward(stampCamera->transform()->forward());
        transform()->position(ZeRere::FreeLerp(start, end, info->moveCurve.Evaluate(t)));
        const float scale = info->scaleCurve.Evaluate(t);
        transform()->localScale(Engine::Vector3(scale, scale, scale));
        text()->color(ZeRere::Alpha(color, info->alphaCurve.Evaluate(t)));
        co_yield nullptr;
    }
}

} // namespace Kelmo
