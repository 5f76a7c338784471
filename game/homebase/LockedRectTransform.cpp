/*
 * Records the element's position in Awake and writes it back on each LateUpdate.
 */
#include "game/homebase/LockedRectTransform.h"

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(LockedRectTransform, "DM") {}

void LockedRectTransform::Awake() {
    rectTransform_ = GetComponent<RectTransform>();
    if (!rectTransform_)
        throw InvalidOperationException("The locked element '" + name() + "' needs a RectTransform.");
    lockedPosition_ = rectTransform_->position();
}

void LockedRectTransform::LateUpdate() {
    // The reference stays null if Awake threw, and then nothing is moved.
    if (rectTransform_) rectTransform_->position(lockedPosition_);
}

} // namespace DM
