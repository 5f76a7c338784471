/*
 * Drives a fill bar from a bound Resource. Binding subscribes to the gain and loss callbacks and
 * sets the fill at once; after that a callback works out the new fraction and hands it to Animate,
 * which starts a coroutine or, on an inactive bar, writes the fill directly. Both routes raise
 * animationCounter, which is how a newer change stops an older animation.
 */
#include "kelmo/ui/ResourceBarView.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(ChangeAnimation, "Kelmo") {
    type.Field("duration", &ChangeAnimation::duration);
    type.Field("curve", &ChangeAnimation::curve);
    type.Field("gradient", &ChangeAnimation::gradient);
}

ENGINE_DEFINE_TYPE(ResourceBarView, "Kelmo") {
    type.Field("percentBar", &ResourceBarView::percentBar);
    type.Field("linkedView", &ResourceBarView::linkedView);
    type.Field("gainAnimation", &ResourceBarView::gainAnimation);
    type.Field("loseAnimation", &ResourceBarView::loseAnimation);
    type.Field("flashAnimation", &ResourceBarView::flashAnimation);
    type.Field("tintedGraphics", &ResourceBarView::tintedGraphics);
}

namespace {
using Handler = Engine::Delegate<void(std::shared_ptr<ResourceChangeRecord>)>;

// The casts come before the division, so 3 of 12 gives 0.25 and not an integer 0. Without a
// maximum the divisor is negative, and a positive amount ends as an empty bar once percent clamps
// it.
float Fraction(const Resource& r) { return static_cast<float>(r.amount()) / static_cast<float>(r.max()); }
} // namespace

float ResourceBarView::percent() const { return percentBar->anchorMax().x; }

void ResourceBarView::percent(float value) {
    const Engine::Vector2 anchor = percentBar->anchorMax();
    percentBar->anchorMax(Engine::Vector2(Engine::Mathf::Clamp01(value), anchor.y));
}

void ResourceBarView::StartListening() {
    // listened_ can differ from resource_ because the plain resource setter swaps the resource
    // without touching the subscriptions.
    if (!resource_ || listened_ == resource_) return;
    StopListening();
    resource_->onGain += Handler(this, &ResourceBarView::OnGainResource);
    resource_->onLose += Handler(this, &ResourceBarView::OnLoseResource);
    listened_ = resource_;
}

void ResourceBarView::StopListening() {
    if (!listened_) return;
    listened_->onGain -= Handler(this, &ResourceBarView::OnGainResource);
    listened_->onLose -= Handler(this, &ResourceBarView::OnLoseResource);
    listened_.reset();
}

void ResourceBarView::SetResource(std::shared_ptr<Resource> value) {
    if (!value) throw Engine::ArgumentNullException("A resource bar needs a resource to show.");
    if (!value->hasMax())
        Engine::Debug::LogError("The resource bar '" + gameObject()->name() + "' shows a resource without a maximum.",
                                this);
    StopListening();
    resource_ = std::move(value);
    StartListening();
    UpdateInstant();
    // The parameter was moved from above, so the link gets resource_. Linked bars must not form a
    // ring, or these calls would never end.
    if (linkedView) linkedView->SetResource(resource_);
}

void ResourceBarView::ClearResource() {
    if (linkedView) linkedView->ClearResource();
    StopListening();
    resource_.reset();
}

void ResourceBarView::UpdateInstant() { percent(Fraction(*resource_)); }

void ResourceBarView::OnEnable() {
    StartListening();
    if (resource_) UpdateInstant();
}

void ResourceBarView::OnDisable() { StopListening(); }

// The callbacks hold the bar: a destroyed bar leaves its resource.
void ResourceBarView::OnDestroy() { StopListening(); }

void ResourceBarView::OnGainResource(std::shared_ptr<ResourceChangeRecord>) {
    Animate(gainAnimation, Fraction(*resource_));
}

void ResourceBarView::OnLoseResource(std::shared_ptr<ResourceChangeRecord>) {
    Animate(loseAnimation, Fraction(*resource_));
}

void ResourceBarView::Flash() {
    const float now = percent();
    Animate(flashAnimation, now);
}

// Can be reached while inactive, because SetResource subscribes without asking whether the bar is
// enabled.
void ResourceBarView::Animate(const ChangeAnimation& animation, float to) {
    if (!isActiveAndEnabled()) {
        // No coroutine runs on an inactive object: supersede any animation and show the value.
        ++animationCounter;
        percent(to);
        return;
    }
    // Starts from the fill as it stands, so a loss that interrupts a gain at 0.6 goes on from 0.6
    // without a jump.
    StartCoroutine(AnimateChangeCo(animation, percent(), to));
}

// Takes the animation by value because the coroutine outlives the call that started it.
Engine::Coroutine ResourceBarView::AnimateChangeCo(ChangeAnimation animation, float from, float to) {
    const int32_t number = ++animationCounter;
    float elapsed = 0.0f;
    while (elapsed < animation.duration) {
        elapsed += Engine::Time::deltaTime();
        // With a duration of 0.5 and frames of 0.2, t runs 0.4, 0.8, 1: the clamp puts the last
        // pass exactly on the curve's end.
        const float t = Engine::Mathf::Clamp01(elapsed / animation.duration);
        percent(ZeRere::FreeLerp(from, to, animation.curve.Evaluate(t)));
        const Engine::Color color = animation.gradient.Evaluate(t);
        for (const auto& graphic : tintedGraphics) graphic->color(color);
        co_yield nullptr;
        // Tested on resuming, before another write, so the newer animation's fill is not
        // overwritten.
        if (animationCounter != number) break;
    }
}

} // namespace Kelmo
