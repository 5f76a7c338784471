/*
 * Registers the asset's save record as the serialized field "save".
 */
#include "game/state/DMSaveAsset.h"

namespace DM {

ENGINE_DEFINE_TYPE(DMSaveAsset, "DM") { type.Field("save", &DMSaveAsset::save); }

} // namespace DM
