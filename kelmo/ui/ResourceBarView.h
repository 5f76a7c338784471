#pragma once
// ResourceBarView: a fill bar (the anchor maximum x of percentBar) that
// animates every gain and loss of its Resource along a curve while tinting
// its graphics along a gradient. A newer animation supersedes a running one
// at that one's next frame. A linked view follows this bar's binding.
//
// The bar listens while it is bound and enabled, never twice to one
// resource; a change reaching it while its object is inactive (a coroutine
// cannot run there) sets the fill at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/ui/ResourceView.h"

namespace Kelmo {

// One animation of a bar.
struct ChangeAnimation {
    ENGINE_TYPE(ChangeAnimation, void)
public:
    float duration = 1.0f;
    Engine::AnimationCurve curve = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Gradient gradient;
};

class ResourceBarView : public ResourceView {
    ENGINE_TYPE(ResourceBarView, ResourceView)
public:
    ResourceBarView() = default;

    // PercentBar is controlled by AnchorMax.x
    Engine::Ref<Engine::RectTransform> percentBar;
    Engine::Ref<ResourceView> linkedView;
    ChangeAnimation gainAnimation;
    ChangeAnimation loseAnimation;
    ChangeAnimation flashAnimation;
    std::vector<Engine::Ref<Engine::Graphic>> tintedGraphics;
    // Number of the latest animation started.
    int32_t animationCounter = 0;

    const std::shared_ptr<Resource>& resource() const noexcept { return resource_; }
    void resource(std::shared_ptr<Resource> value) { resource_ = std::move(value); }

    float percent() const;
    // Clamped to 0..1; the anchor maximum y is kept.
    void percent(float value);

    // A resource without a maximum is logged as an error and bound anyway.
    void SetResource(std::shared_ptr<Resource> resource) override;
    void ClearResource() override;
    // The flash animation in place: only the colours move.
    void Flash() override;
    // percent = amount / max, without animation.
    void UpdateInstant();

    void OnGainResource(std::shared_ptr<ResourceChangeRecord> record);
    void OnLoseResource(std::shared_ptr<ResourceChangeRecord> record);

    Engine::Coroutine AnimateChangeCo(ChangeAnimation animation, float from, float to);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartListening();
    void StopListening();
    void Animate(const ChangeAnimation& animation, float to);

    std::shared_ptr<Resource> resource_;
    // The resource whose callbacks this bar is subscribed to.
    std::shared_ptr<Resource> listened_;
};

} // namespace Kelmo
