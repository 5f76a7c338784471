/*
 * Renders a bound Resource as formatted, optionally coloured text. Amount and maximum callbacks
 * both lead to UpdateDisplay, which reads the resource afresh and ignores the callback arguments.
 * With autoActivate the same update also switches the object on or off, so the enable and disable
 * hooks then leave the subscription alone.
 */
#include "kelmo/ui/ResourceLabelView.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/text/Number.h"
#include "engine/text/Text.h"
#include "kelmo/helpers/ZeRereGeneral.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(ResourceLabelView, "Kelmo") {
    type.Field("label", &ResourceLabelView::label);
    type.Field("format", &ResourceLabelView::format);
    type.Field("animationType", &ResourceLabelView::animationType);
    type.Field("addCommas", &ResourceLabelView::addCommas);
    type.Field("autoActivate", &ResourceLabelView::autoActivate);
    type.Field("changeColor", &ResourceLabelView::changeColor);
    type.Field("defaultColor", &ResourceLabelView::defaultColor);
    type.Field("aboveStartAmntColor", &ResourceLabelView::aboveStartAmntColor);
    type.Field("belowStartAmntColor", &ResourceLabelView::belowStartAmntColor);
}

namespace {
using ChangeHandler = Engine::Delegate<void(std::shared_ptr<ResourceChangeRecord>)>;
using MaxHandler = Engine::Delegate<void(int32_t, int32_t)>;
} // namespace

void ResourceLabelView::Reset() { label = GetComponent<Engine::TMP_Text>(); }

void ResourceLabelView::StartListening() {
    if (!resource_ || listened_ == resource_) return;
    StopListening();
    resource_->onChange += ChangeHandler(this, &ResourceLabelView::OnResourceChange);
    resource_->onMaxChange += MaxHandler(this, &ResourceLabelView::OnMaxChange);
    listened_ = resource_;
}

void ResourceLabelView::StopListening() {
    if (!listened_) return;
    listened_->onChange -= ChangeHandler(this, &ResourceLabelView::OnResourceChange);
    listened_->onMaxChange -= MaxHandler(this, &ResourceLabelView::OnMaxChange);
    listened_.reset();
}

void ResourceLabelView::OnResourceChange(std::shared_ptr<ResourceChangeRecord>) { UpdateDisplay(); }

void ResourceLabelView::OnMaxChange(int32_t, int32_t) { UpdateDisplay(); }

void ResourceLabelView::OnEnable() {
    if (!autoActivate) StartListening();
    UpdateDisplay();
}

// An auto-activating label is disabled by its own update at amount 0. Dropping the subscription
// here would leave it deaf to the gain that should switch it on again.
void ResourceLabelView::OnDisable() {
    if (!autoActivate) StopListening();
}

// Needed above all for auto-activating labels, whose subscription survives OnDisable.
void ResourceLabelView::OnDestroy() { StopListening(); }

void ResourceLabelView::SetResource(std::shared_ptr<Resource> value) {
    if (!value) throw Engine::ArgumentNullException("A resource label needs a resource to show.");
    // Must run before resource_ changes hands; it also lets the same resource be bound again with
    // a single subscription.
    StopListening();
    resource_ = std::move(value);
    StartListening();
    UpdateDisplay();
}

// The label keeps its last text, since UpdateDisplay does nothing without a resource.
void ResourceLabelView::ClearResource() {
    StopListening();
    resource_.reset();
}

void ResourceLabelView::DisplayUnknown() {
    // Unbinding comes first so that no later change or enabling replaces the unknown text.
    ClearResource();
    label->text(kUnknown);
}

void ResourceLabelView::UpdateDisplay() {
    if (!resource_) return;
    // Keep the resource for the whole update: switching the object on runs OnEnable.
    const std::shared_ptr<Resource> r = resource_;
    // Going from 0 to 3 switches the object on, and OnEnable runs a nested UpdateDisplay before
    // this one continues. The nested call asks for the state already set, so the nesting ends
    // there.
    if (autoActivate) gameObject()->SetActive(r->amount() > 0);

    // Only {value} gets separators: 1250 of 2000 in the default format reads "1,250/2000", and
    // {remaining} would be a plain 750.
    const Engine::String value = addCommas ? ZeRere::AddCommas(r->amount()) : Engine::ToString(r->amount());
    Engine::String text = Engine::Replace(format, "{value}", value);
    text = Engine::Replace(text, "{max}", Engine::ToString(r->max()));
    text = Engine::Replace(text, "{remaining}",
                           r->hasMax() ? Engine::ToString(r->max() - r->amount()) : Engine::String(kNoRemaining));
    label->text(text);

    // With a start amount of 10, 12 takes the above colour, 7 the below colour and 10 the default.
    if (changeColor) {
        if (r->amount() > r->startAmount()) label->color(aboveStartAmntColor);
        else if (r->amount() < r->startAmount()) label->color(belowStartAmntColor);
        else label->color(defaultColor);
    }
    if (animationType != AnimationType::None)
        Engine::Debug::LogWarning("Resource label animation type " + Engine::ToString(static_cast<int32_t>(animationType)) +
                                      " is not supported; the label is shown without animation.",
                                  this);
}

} // namespace Kelmo
