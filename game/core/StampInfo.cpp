/*
 * Registers the stamp style's fields with the type system and provides its copy.
 */
#include "game/core/StampInfo.h"

namespace DM {

ENGINE_DEFINE_TYPE(StampInfo, "DM") {
    type.Field("font", &StampInfo::font);
    type.Field("material", &StampInfo::material);
    type.Field("fontSize", &StampInfo::fontSize);
    type.Field("riseTime", &StampInfo::riseTime);
    type.Field("fadeTime", &StampInfo::fadeTime);
    type.Field("riseDistance", &StampInfo::riseDistance);
    type.Field("sortingOrder", &StampInfo::sortingOrder);
    type.Field("sortingLayer", &StampInfo::sortingLayer);
}

// Copies member by member, so changing a number or the layer name in the copy leaves the original
// as it was.
std::shared_ptr<StampInfo> StampInfo::Copy() const { return std::make_shared<StampInfo>(*this); }

} // namespace DM
