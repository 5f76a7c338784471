/*
 * Words a resource's amount with one of three formats, chosen for zero, one or other amounts.
 * Changes of amount or maximum lead to UpdateDisplay, which reads the resource afresh, not the
 * event's arguments. The view listens from OnEnable or SetResource until it is disabled, cleared
 * or destroyed.
 */
#include "game/core/ResourceTextView.h"

namespace DM {

ENGINE_DEFINE_TYPE(ResourceTextView, "DM") {
    type.Field("label", &ResourceTextView::label);
    type.Field("zeroFormat", &ResourceTextView::zeroFormat);
    type.Field("singularFormat", &ResourceTextView::singularFormat);
    type.Field("pluralFormat", &ResourceTextView::pluralFormat);
}

namespace {
using ChangeHandler = Resource::ChangeEvent::SyncHandler;
using MaxHandler = Resource::MaxChangeEvent::SyncHandler;
} // namespace

void ResourceTextView::StartListening() {
    if (!resource() || listened_ == resource()) return;
    StopListening();
    listened_ = resource();
    listened_->onChange += ChangeHandler(this, &ResourceTextView::OnChangeAmount);
    listened_->onMaxChange += MaxHandler(this, &ResourceTextView::OnChangeMax);
}

void ResourceTextView::StopListening() {
    if (!listened_) return;
    listened_->onChange -= ChangeHandler(this, &ResourceTextView::OnChangeAmount);
    listened_->onMaxChange -= MaxHandler(this, &ResourceTextView::OnChangeMax);
    listened_.reset();
}

void ResourceTextView::OnEnable() {
    StartListening();
    // Catches up with changes that happened while the view was not subscribed.
    UpdateDisplay();
}

void ResourceTextView::OnDisable() { StopListening(); }

void ResourceTextView::OnDestroy() { StopListening(); }

void ResourceTextView::OnChangeAmount(std::shared_ptr<ResourceChangeRecord>) { UpdateDisplay(); }

void ResourceTextView::OnChangeMax(int32_t, int32_t) { UpdateDisplay(); }

// Amounts of 2 and -1 both take the plural format, as just 0 and 1 are singled out.
const Engine::String& ResourceTextView::FormatFor(int32_t amount) const {
    if (amount == 0) return zeroFormat;
    if (amount == 1) return singularFormat;
    return pluralFormat;
}

void ResourceTextView::UpdateDisplay() {
    if (!resource()) return;
    label->SetString(FormatFor(resource()->amount()), resource()->amount(), resource()->max());
}

void ResourceTextView::SetResource(std::shared_ptr<Resource> value) {
    // Needed for a null value: StartListening returns early without a resource and would leave the
    // old subscription in place.
    StopListening();
    resource(std::move(value));
    StartListening();
    UpdateDisplay();
}

void ResourceTextView::ClearResource() {
    StopListening();
    resource(nullptr);
}

} // namespace DM
