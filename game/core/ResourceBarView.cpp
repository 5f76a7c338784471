/*
 * Turns gains and losses of a resource into movement of a fill bar. An onGain or onLose event
 * reaches Animate, which takes the resource's present percent as the target and runs AnimateChange
 * from the fill now shown. The coroutines share animationCount, by which a newer one stops an
 * older. StartListening and StopListening keep listened_ in step with the subscriptions.
 */
#include "game/core/ResourceBarView.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ResourceBarChangeAnimation, "DM") {
    type.Field("duration", &ResourceBarChangeAnimation::duration);
    type.Field("curve", &ResourceBarChangeAnimation::curve);
    type.Field("gradient", &ResourceBarChangeAnimation::gradient);
}

ENGINE_DEFINE_TYPE(ResourceBarView, "DM") {
    type.Field("percentBar", &ResourceBarView::percentBar);
    type.Field("linkedView", &ResourceBarView::linkedView);
    type.Field("gainAnimation", &ResourceBarView::gainAnimation);
    type.Field("loseAnimation", &ResourceBarView::loseAnimation);
    type.Field("flashAnimation", &ResourceBarView::flashAnimation);
    type.Field("tintedGraphics", &ResourceBarView::tintedGraphics);
}

namespace {
using Record = std::shared_ptr<ResourceChangeRecord>;
using ChangeHandler = Resource::ChangeEvent::SyncHandler;
} // namespace

float ResourceBarView::percent() const { return percentBar->anchorMax().x; }

// An amount of 12 with a maximum of 10 comes in as 1.2 and fills the bar to 1; an amount of 5
// without a maximum comes in as 5 / -1 = -5 and empties it.
void ResourceBarView::percent(float value) {
    Engine::Vector2 anchor = percentBar->anchorMax();
    percentBar->anchorMax(Engine::Vector2(Engine::Mathf::Clamp01(value), anchor.y));
}

void ResourceBarView::StartListening() {
    if (!resource() || listened_ == resource()) return;
    StopListening();
    listened_ = resource();
    listened_->onGain += ChangeHandler(this, &ResourceBarView::OnGainResource);
    listened_->onLose += ChangeHandler(this, &ResourceBarView::OnLoseResource);
}

// Unsubscribes through listened_, not resource(), so the handlers come off the object they were
// put on even when the view's resource has changed since.
void ResourceBarView::StopListening() {
    if (!listened_) return;
    listened_->onGain -= ChangeHandler(this, &ResourceBarView::OnGainResource);
    listened_->onLose -= ChangeHandler(this, &ResourceBarView::OnLoseResource);
    listened_.reset();
}

void ResourceBarView::OnEnable() {
    StartListening();
    // Changes made while the bar was not listening raised no animation here, so the fill catches
    // up at once.
    if (resource()) percent(resource()->percent());
}

void ResourceBarView::OnDisable() { StopListening(); }

void ResourceBarView::OnDestroy() { StopListening(); }

void ResourceBarView::Animate(const ChangeAnimation& animation) {
    const float target = resource()->percent();
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(AnimateChange(animation, nullptr, percent(), target));
    } else {
        percent(target);
    }
}

void ResourceBarView::OnGainResource(Record) { Animate(gainAnimation); }

void ResourceBarView::OnLoseResource(Record) { Animate(loseAnimation); }

void ResourceBarView::Flash() {
    const float current = percent();
    StartCoroutine(AnimateChange(flashAnimation, nullptr, current, current));
}

void ResourceBarView::SetResource(std::shared_ptr<Resource> value) {
    // Thrown before anything is touched, so a failed call leaves the bar with its present resource
    // and subscriptions.
    if (!value) throw Engine::NullReferenceException("A resource bar needs a resource to show.");
    if (!value->hasMax()) Engine::Debug::LogError("A resource bar was given a resource without a maximum.", this);
    StopListening();
    resource(value);
    StartListening();
    percent(value->percent());
    if (linkedView) linkedView->SetResource(value);
}

void ResourceBarView::ClearResource() {
    if (linkedView) linkedView->ClearResource();
    StopListening();
    resource(nullptr);
}

void ResourceBarView::UpdateInstant() { percent(resource()->percent()); }

Engine::Coroutine ResourceBarView::AnimateChange(ChangeAnimation animation, std::function<void()> onComplete, float from,
                                                 float to) {
    const int32_t number = ++animationCount;
    float elapsed = 0.0f;
    while (elapsed < animation.duration) {
        // Time is added before the curve is read, so the last pass reaches its end: with a
        // duration of 1 and frames of 0.4, t runs 0.4, 0.8, then 1.2 clamped to 1.
        elapsed += Engine::Time::deltaTime();
        const float t = Engine::Mathf::Clamp01(elapsed / animation.duration);
        percent(Kelmo::ZeRere::FreeLerp(from, to, animation.curve.Evaluate(t)));
        const Engine::Color color = animation.gradient.Evaluate(t);
        for (const auto& graphic : tintedGraphics) graphic->color(color);
        co_yield nullptr;
        // Tested right after resuming, before another write: if animation 1 wakes to find the
        // count at 2, it leaves fill and colours to animation 2. onComplete still runs after this
        // break.
        if (animationCount != number) break;
    }
    if (onComplete) onComplete();
}

} // namespace DM
