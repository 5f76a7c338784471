/*
 * Registers the save types' fields under the names used for serialization and gives KeSave deep
 * copies, so changing one save's metadata leaves its copy untouched.
 */
#include "kelmo/save/KeSave.h"

namespace Kelmo::SaveSystem {

ENGINE_DEFINE_TYPE(KeSaveMetadata, "Kelmo.SaveSystem") {
    type.Field("saveId", &KeSaveMetadata::saveId);
    type.Field("lineageId", &KeSaveMetadata::lineageId);
    type.Field("overwriteId", &KeSaveMetadata::overwriteId);
    type.Field("saveCount", &KeSaveMetadata::saveCount);
    type.Field("date", &KeSaveMetadata::date);
    type.Field("name", &KeSaveMetadata::name);
}

ENGINE_DEFINE_TYPE(KeSave, "Kelmo.SaveSystem") {
    type.Field("metadata", &KeSave::metadata);
}

KeSave::KeSave(const KeSave& other)
    : metadata(other.metadata ? std::make_shared<KeSaveMetadata>(*other.metadata) : nullptr) {}

KeSave& KeSave::operator=(const KeSave& other) {
    // Self-assignment is skipped to keep the existing record; a null source record makes this one
    // null too.
    if (this != &other) metadata = other.metadata ? std::make_shared<KeSaveMetadata>(*other.metadata) : nullptr;
    return *this;
}

} // namespace Kelmo::SaveSystem
