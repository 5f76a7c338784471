#pragma once
// AddressableScriptableObject: the base of data assets that carry their asset
// address, filled when the content is authored and read by the save writer
// through IAddressable. The address is shown read-only in the inspector.
#include "engine/assets/ScriptableObject.h"
#include "kelmo/addressables/IAddressable.h"

namespace Kelmo {

class AddressableScriptableObject : public Engine::ScriptableObject, public IAddressable {
    ENGINE_TYPE(AddressableScriptableObject, ScriptableObject)
public:
    AddressableScriptableObject() = default;

    // Serialized.
    Engine::String _address;

    Engine::String address() const override { return _address; }
    void address(const Engine::String& value) override { _address = value; }
};

} // namespace Kelmo
