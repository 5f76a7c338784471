/*
 * Keeps the chosen companion and switches between two mutually exclusive objects, the info block
 * and the empty-slot label. The texts are written only for a filled slot, so an emptied one leaves
 * the last strings in its labels.
 */
#include "game/homebase/SelectedCompanionView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SelectedCompanionView, "DM") {
    type.Field("emptySlotLabel", &SelectedCompanionView::emptySlotLabel);
    type.Field("infoParent", &SelectedCompanionView::infoParent);
    type.Field("nameLabel", &SelectedCompanionView::nameLabel);
    type.Field("descriptionLabel", &SelectedCompanionView::descriptionLabel);
}

void SelectedCompanionView::SetCompanionData(const Ref<CompanionData>& data) {
    companionData_ = data;
    const bool filled = static_cast<bool>(data);
    infoParent->SetActive(filled);
    emptySlotLabel->SetActive(!filled);
    if (!filled) return;
    nameLabel->SetString(data->displayName);
    descriptionLabel->SetString(data->trackingAbilityDescription);
}

} // namespace DM
