#pragma once
// DMSaveAsset: an authored save, edited as content. The game's new-game save
// is one ("Saves/NewGame"); the loading scene loads it when there is no save
// file. Its record is read in place, never copied first.
#include <memory>

#include "engine/core/TypeInfo.h"
#include "game/state/DMSave.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class DMSaveAsset : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(DMSaveAsset, AddressableScriptableObject)
public:
    // The address of the new game's save asset.
    static constexpr const char* NewGameAddress = "Saves/NewGame";

    // Serialized.
    std::shared_ptr<DMSave> save = std::make_shared<DMSave>();
};

} // namespace DM
