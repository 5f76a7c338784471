#pragma once
// Base of every save record. A game's save derives from it, declares its own
// type and registers its members, which are written before the inherited
// `metadata`:
//
//   class GameSave : public Kelmo::SaveSystem::KeSave {
//       ENGINE_TYPE(GameSave, Kelmo::SaveSystem::KeSave)
//   public:
//       int32_t level = 0;
//   };
//   ENGINE_DEFINE_TYPE(GameSave, "DM") { type.Field("level", &GameSave::level); }
//
// The store needs a constructor without arguments to read a save back.
#include <memory>

#include "engine/core/TypeInfo.h"
#include "kelmo/save/KeSaveMetadata.h"

namespace Kelmo::SaveSystem {

class KeSave {
    ENGINE_TYPE(KeSave, void)
public:
    KeSave() = default;
    // Copies share nothing: the copy gets its own metadata record.
    KeSave(const KeSave& other);
    KeSave& operator=(const KeSave& other);
    // Virtual so that a derived save held through a KeSave is written whole.
    virtual ~KeSave() = default;

    // Never starts empty; a document may still set it to null.
    std::shared_ptr<KeSaveMetadata> metadata = std::make_shared<KeSaveMetadata>();
};

} // namespace Kelmo::SaveSystem
