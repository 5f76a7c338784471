/*
 * Sets one exchange button's usability and dust text, and passes its clicks on as onClicked. The
 * subscription to the inner button lasts while the component is enabled.
 */
#include "game/homebase/RecycleButtonView.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(RecycleButtonView, "DM") {
    type.Field("type", &RecycleButtonView::type);
    type.Field("button", &RecycleButtonView::button);
    type.Field("valueText", &RecycleButtonView::valueText);
}

void RecycleButtonView::OnEnable() {
    if (button) button->onClicked += {this, &RecycleButtonView::OnClicked};
}

void RecycleButtonView::OnDisable() {
    if (button) button->onClicked -= {this, &RecycleButtonView::OnClicked};
}

void RecycleButtonView::OnClicked() {
    if (onClicked) onClicked.Invoke();
}

void RecycleButtonView::Refresh(const Ref<SparkData>& spark, int32_t sparkCount, int32_t dust) {
    const bool hasSpark = spark != nullptr;
    switch (type) {
    case ButtonType::Create:
        // hasSpark is tested first, so a null spark is never dereferenced. With createCost 50, 50
        // dust enables the button and 49 disables it; the text reads "50 dust" in both cases.
        button->interactable(hasSpark && dust >= spark->createCost);
        valueText->text(hasSpark ? Format(ValueFormat, spark->createCost) : String(NoSparkText));
        break;
    case ButtonType::Destroy:
        button->interactable(hasSpark && sparkCount > 0);
        valueText->text(hasSpark ? Format(ValueFormat, spark->destroyValue) : String(NoSparkText));
        break;
    // type is a serialized number, so it can hold a value outside the enum.
    default:
        throw NotImplementedException(Format("The recycle button '{0}' has the unknown type {1}.", name(),
                                             static_cast<int32_t>(type)));
    }
}

} // namespace DM
