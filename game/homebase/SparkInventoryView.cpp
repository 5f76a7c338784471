/*
 * Fills one list entry and hands the shown spark type to listeners when its button is clicked.
 * Refresh stores the type first, so a click reports whatever was shown last. One text label serves
 * two modes: the motes gathered, together with a fill, or the type's name.
 */
#include "game/homebase/SparkInventoryView.h"

#include <string>

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SparkInventoryView, "DM") {
    type.Field("icon", &SparkInventoryView::icon);
    type.Field("countFill", &SparkInventoryView::countFill);
    type.Field("countText", &SparkInventoryView::countText);
    type.Field("text", &SparkInventoryView::text);
    type.Field("moteCountString", &SparkInventoryView::moteCountString);
    type.Field("button", &SparkInventoryView::button);
}

void SparkInventoryView::OnEnable() {
    if (button) button->onClicked += {this, &SparkInventoryView::OnButtonClicked};
}

void SparkInventoryView::OnDisable() {
    if (button) button->onClicked -= {this, &SparkInventoryView::OnButtonClicked};
}

void SparkInventoryView::OnButtonClicked() { onClicked.Invoke(spark_); }

void SparkInventoryView::Refresh(const Ref<SparkData>& spark, const SparkAmounts& amounts, bool showMotes) {
    spark_ = spark;
    const bool hasSpark = static_cast<bool>(spark);
    icon->sprite(hasSpark ? spark->icon : Ref<Sprite>());
    icon->enabled(hasSpark);
    button->interactable(hasSpark);
    if (!hasSpark) return;

    countFill->enabled(showMotes);
    countText->text(String(std::to_string(amounts.sparks)));
    if (showMotes) {
        text->SetString(moteCountString, amounts.motes, spark->motesPerSpark);
        // A type asking for no motes per spark would divide by zero: show it empty.
        const float fill = spark->motesPerSpark > 0
                               ? static_cast<float>(amounts.motes) / static_cast<float>(spark->motesPerSpark)
                               : 0.0f;
        // For example, 30 motes at 120 per spark fill a quarter, 0.25; without the float casts the
        // integer division would give 0 until a full spark was reached.
        countFill->fillAmount(fill);
    } else {
        text->SetString(spark->displayName);
    }
}

} // namespace DM
