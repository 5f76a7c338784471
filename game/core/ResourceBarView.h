#pragma once
// ResourceBarView: a fill bar (the anchor maximum x of percentBar) that
// animates gains and losses along a curve while tinting its graphics along a
// gradient. A newer animation supersedes a running one at its next frame,
// leaving the bar where it stood; a change while the object is inactive sets
// the fill at once. A linked view is given the same resource and cleared with
// this one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ResourceView.h"

namespace DM {

// One animation of a bar (ResourceBarView::ChangeAnimation).
struct ResourceBarChangeAnimation {
    ENGINE_TYPE(ResourceBarChangeAnimation, void)
public:
    float duration = 1.0f;
    Engine::AnimationCurve curve = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Gradient gradient;
};

class ResourceBarView : public ResourceView {
    ENGINE_TYPE(ResourceBarView, ResourceView)
public:
    using ChangeAnimation = ResourceBarChangeAnimation;

    ResourceBarView() = default;

    // PercentBar is controlled by AnchorMax.x
    Engine::Ref<Engine::RectTransform> percentBar;
    Engine::Ref<ResourceView> linkedView;
    ChangeAnimation gainAnimation;
    ChangeAnimation loseAnimation;
    ChangeAnimation flashAnimation;
    std::vector<Engine::Ref<Engine::Graphic>> tintedGraphics;
    // Counts started animations; the newest is the one whose number equals it.
    int32_t animationCount = 0;

    float percent() const;
    // Clamped to 0..1; the anchor maximum y is kept.
    void percent(float value);

    // A resource is required (NullReferenceException); one without a maximum
    // is logged as an error and shown anyway.
    void SetResource(std::shared_ptr<Resource> resource) override;
    void ClearResource() override;
    // Runs the flash animation in place: the fill stays, the graphics tint.
    void Flash() override;
    // The fill at the resource's percent, without animation.
    void UpdateInstant();

    void OnGainResource(std::shared_ptr<ResourceChangeRecord> record);
    void OnLoseResource(std::shared_ptr<ResourceChangeRecord> record);

    // One change animation (a coroutine on this view).
    Engine::Coroutine AnimateChange(ChangeAnimation animation, std::function<void()> onComplete, float from, float to);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A bar handed a resource while inactive listens without having been
    // enabled: it lets go when destroyed.
    void OnDestroy() override;

private:
    void StartListening();
    void StopListening();
    void Animate(const ChangeAnimation& animation);

    // The resource whose events this view is subscribed to (never twice).
    std::shared_ptr<Resource> listened_;
};

} // namespace DM
