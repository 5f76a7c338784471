/*
 * Shows a resource's numbers as localized text in two stages. A change of amount or maximum leads
 * to RefreshString, which hands the format and both numbers to the localized text; that text's
 * onStringChanged then leads to UpdateDisplay, which writes the string and sets activity and
 * colour. StartListening and StopListening manage both subscriptions, each remembered in its own
 * member so that it can be taken off the object it was put on.
 */
#include "game/core/ResourceLabelView.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/text/Number.h"
#include "kelmo/attributes/ConditionalAttributes.h"

namespace DM {

ENGINE_DEFINE_TYPE(ResourceLabelView, "DM") {
    type.Field("textComponent", &ResourceLabelView::textComponent);
    type.Field("localizedText", &ResourceLabelView::localizedText);
    type.Field("format", &ResourceLabelView::format);
    type.Field("animationType", &ResourceLabelView::animationType);
    type.Field("autoActivate", &ResourceLabelView::autoActivate);
    type.Field("changeColor", &ResourceLabelView::changeColor);
    type.Field("defaultColor", &ResourceLabelView::defaultColor);
    type.Field("aboveStartAmntColor", &ResourceLabelView::aboveStartAmntColor);
    type.Field("belowStartAmntColor", &ResourceLabelView::belowStartAmntColor);
    // The colour fields and the flag they depend on are given by name here, so renaming one of
    // these members means changing its string too.
    for (const char* colour : {"defaultColor", "aboveStartAmntColor", "belowStartAmntColor"})
        Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), colour,
                                                                          Kelmo::ShowIfBoolAttribute("changeColor"));
}

namespace {
using ChangeHandler = Resource::ChangeEvent::SyncHandler;
using MaxHandler = Resource::MaxChangeEvent::SyncHandler;
using StringHandler = Kelmo::StringChangedDelegate;
} // namespace

void ResourceLabelView::Reset() {
    localizedText = GetComponent<Kelmo::LocalizedText>();
    if (!localizedText) localizedText = gameObject()->AddComponent<Kelmo::LocalizedText>();
}

void ResourceLabelView::StartListening() {
    if (resource()) {
        if (Engine::String::IsNullOrEmpty(format)) format = defaultFormat;
        if (listened_ != resource()) {
            // This drops the text subscription as well as the old resource's; the block below
            // finds listenedText_ empty and puts it back.
            StopListening();
            listened_ = resource();
            listened_->onChange += ChangeHandler(this, &ResourceLabelView::OnChangeAmount);
            listened_->onMaxChange += MaxHandler(this, &ResourceLabelView::OnChangeMax);
        }
    }
    // Kept apart from the resource check, so a replaced localized text is picked up even when the
    // resource is the same or there is none.
    if (localizedText && listenedText_ != localizedText) {
        if (listenedText_) listenedText_->onStringChanged -= StringHandler(this, &ResourceLabelView::OnStringChanged);
        listenedText_ = localizedText;
        listenedText_->onStringChanged += StringHandler(this, &ResourceLabelView::OnStringChanged);
    }
}

void ResourceLabelView::StopListening() {
    if (listened_) {
        listened_->onChange -= ChangeHandler(this, &ResourceLabelView::OnChangeAmount);
        listened_->onMaxChange -= MaxHandler(this, &ResourceLabelView::OnChangeMax);
        listened_.reset();
    }
    if (listenedText_) {
        listenedText_->onStringChanged -= StringHandler(this, &ResourceLabelView::OnStringChanged);
        listenedText_ = nullptr;
    }
}

void ResourceLabelView::OnEnable() {
    if (!autoActivate) StartListening();
}

void ResourceLabelView::OnDisable() {
    if (!autoActivate) StopListening();
}

void ResourceLabelView::OnDestroy() { StopListening(); }

void ResourceLabelView::OnChangeAmount(std::shared_ptr<ResourceChangeRecord>) { RefreshString(); }

void ResourceLabelView::OnChangeMax(int32_t, int32_t) { RefreshString(); }

void ResourceLabelView::RefreshString() {
    if (!resource()) throw Engine::NullReferenceException("A resource label has no resource to show.");
    if (!localizedText) throw Engine::NullReferenceException("A resource label has no localized text to write to.");
    // The maximum is passed as it stands, negative when the resource has none, so a format for
    // such a resource should leave out {1}.
    localizedText->SetString(format, resource()->amount(), resource()->max());
}

void ResourceLabelView::OnStringChanged(Engine::String text) { UpdateDisplay(text); }

void ResourceLabelView::UpdateDisplay(const Engine::String& text) {
    // The localized text can report a string while the label has no resource; whatever is
    // displayed then stays, including the placeholder of DisplayUnknown.
    if (!resource()) return;
    // Keep the resource for the whole update: switching the object on runs OnEnable.
    const std::shared_ptr<Resource> shown = resource();
    // An amount of 0 or below switches the object off. The text and colour are still written
    // afterwards, so they are current when it comes on again.
    if (autoActivate) gameObject()->SetActive(shown->amount() > 0);
    textComponent->text(text);
    if (changeColor) {
        // With a start amount of 5, an amount of 7 takes the above colour, 3 the below colour and
        // 5 the default. The start amount is read afresh at each update, but setting it raises no
        // event by itself.
        if (shown->amount() > shown->startAmount()) textComponent->color(aboveStartAmntColor);
        else if (shown->amount() < shown->startAmount()) textComponent->color(belowStartAmntColor);
        else textComponent->color(defaultColor);
    }
    if (animationType != AnimationType::None)
        Engine::Debug::LogWarning("Resource label animation type " +
                                      Engine::ToString(static_cast<int32_t>(animationType)) +
                                      " is not supported; the label changes without animation.",
                                  this);
}

void ResourceLabelView::SetResource(std::shared_ptr<Resource> value) {
    // StartListening leaves the old resource's subscription alone when the new value is null, so
    // it has to be removed here.
    if (resource()) StopListening();
    resource(std::move(value));
    // Must come before the refresh: it replaces an empty format and subscribes to the localized
    // text, without which the refreshed string would not reach UpdateDisplay.
    StartListening();
    RefreshString();
}

void ResourceLabelView::ClearResource() {
    StopListening();
    resource(nullptr);
}

void ResourceLabelView::DisplayUnknown() {
    // Clearing first takes the string handler off, so a later localized string does not overwrite
    // the placeholder.
    ClearResource();
    textComponent->text(unknownText);
}

} // namespace DM
