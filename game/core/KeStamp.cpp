/*
 * Plays one floating text label from start to finish. Spawn marks the stamp busy, styles the label
 * and hands its arguments to Float, a coroutine that moves, scales and fades the label frame by
 * frame and then gives the stamp back. Text and cameras must be set before Spawn, because it
 * places the label through the cameras at once. TranslatePos and ClampPos are the two position
 * steps that Float repeats while the label rises.
 */
#include "game/core/KeStamp.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"
#include "kelmo/helpers/ZeRereGeneral.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

using Engine::Mathf;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(KeStamp, "DM") {
    type.Field("inUse", &KeStamp::inUse);
    type.Field("sourceCamera", &KeStamp::sourceCamera);
    type.Field("targetCamera", &KeStamp::targetCamera);
}

Engine::Ref<Engine::TextMeshPro> KeStamp::text() {
    if (!text_) text_ = GetComponent<Engine::TextMeshPro>();
    return text_;
}

void KeStamp::Spawn(std::shared_ptr<StampInfo> info, Vector3 position, Engine::Color color,
                    std::optional<Engine::Rect> clampArea) {
    // Checked before inUse is set, so a failed call does not leave the stamp marked busy.
    if (!info) throw Engine::ArgumentNullException("A text stamp needs its StampInfo.");
    inUse = true;
    gameObject()->SetActive(true);
    transform()->position(TranslatePos(position));
    Engine::Ref<Engine::TextMeshPro> label = text();
    label->font(info->font);
    label->sortingOrder(info->sortingOrder);
    label->sortingLayerID(Engine::SortingLayer::NameToID(info->sortingLayer));
    label->fontSize(info->fontSize);
    // Also brings back the alpha that the fade of an earlier use took away.
    label->color(color);
    // Without a material the label keeps the one it has once the font is set.
    if (info->material) label->fontSharedMaterial(info->material);
    StartCoroutine(Float(position, color, std::move(info), clampArea));
}

Vector3 KeStamp::TranslatePos(Vector3 position) const {
    if (!targetCamera) return position;
    Vector3 screen = sourceCamera->WorldToScreenPoint(position);
    // Screen z is the distance from the camera, so the stamp lands one unit further from the
    // target camera than the point is from the source camera.
    screen.z += 1.0f;
    return targetCamera->ScreenToWorldPoint(screen);
}

Vector3 KeStamp::ClampPos(Vector3 position, const std::optional<Engine::Rect>& clampArea) {
    if (!clampArea) return position;
    Engine::Bounds bounds = text()->rendererBounds();
    float hx = bounds.size().x * 0.5f;
    float hy = bounds.size().y * 0.5f;
    Engine::Vector2 a = clampArea->min();
    Engine::Vector2 b = clampArea->max();
    // With x running from 0 to 10 and a label 4 wide, the centre stays within 2 to 8, so 9 becomes
    // 8. Min and Max sort the two edges first: y edges given as 6 and 0 with a height of 2 still
    // give 1 to 5.
    position.x = Mathf::Clamp(position.x, Mathf::Min(a.x, b.x) + hx, Mathf::Max(a.x, b.x) - hx);
    position.y = Mathf::Clamp(position.y, Mathf::Min(a.y, b.y) + hy, Mathf::Max(a.y, b.y) - hy);
    return position;
}

Engine::Coroutine KeStamp::Float(Vector3 position, Engine::Color color, std::shared_ptr<StampInfo> info,
                                 std::optional<Engine::Rect> clampArea) {
    co_yield nullptr;  // the text's mesh and bounds are built by now

    position = ClampPos(position, clampArea);
    float elapsed = 0.0f;
    while (elapsed < info->riseTime) {
        // Translated anew each frame, so the stamp follows its world point when a camera moves.
        Vector3 p = TranslatePos(position);
        // Time is added before drawing, so the last pass is drawn at the full ratio: with riseTime
        // 0.5 and frames of 0.2, the ratios are 0.4, 0.8 and 1. A riseTime of 0 skips the loop.
        elapsed += Engine::Time::deltaTime();
        float s = Kelmo::ZeRere::SmoothOut(Mathf::Clamp01(elapsed / info->riseTime));
        transform()->position(ClampPos(Vector3::Lerp(p, p + Vector3::up() * info->riseDistance, s), clampArea));
        transform()->localScale(Vector3(s, s, s));
        co_yield nullptr;
    }

    elapsed = 0.0f;
    if (info->fadeTime > 0.0f) {
        while (elapsed < info->fadeTime) {
            elapsed += Engine::Time::deltaTime();
            // Starts from the spawn colour, not the label's current one, so the fading does not
            // compound from frame to frame.
            text()->color(Kelmo::ZeRere::Alpha(color, 1.0f - Mathf::Clamp01(elapsed / info->fadeTime)));
            co_yield nullptr;
        }
    }

    // This is the only place that frees the stamp; a Float stopped earlier leaves inUse true, and
    // the pool passes the stamp over.
    inUse = false;
    gameObject()->SetActive(false);
}

} // namespace DM
