#pragma once
// Equipment: the base of the avatar's weapon pieces and armour sets.
#include "engine/core/String.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class Equipment : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(Equipment, AddressableScriptableObject)
public:
    Engine::String displayName;

    // The display name, with the upgraded suffix when upgraded.
    Engine::String GetDisplayName(bool upgraded) const;
};

} // namespace DM
