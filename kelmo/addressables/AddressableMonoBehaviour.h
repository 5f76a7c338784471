#pragma once
// AddressableMonoBehaviour: the base of components that carry their asset
// address, filled when the content is authored and read by the save writer
// through IAddressable. The address is shown read-only in the inspector.
#include "engine/core/MonoBehaviour.h"
#include "kelmo/addressables/IAddressable.h"

namespace Kelmo {

class AddressableMonoBehaviour : public Engine::MonoBehaviour, public IAddressable {
    ENGINE_TYPE(AddressableMonoBehaviour, MonoBehaviour)
public:
    AddressableMonoBehaviour() = default;

    // Serialized.
    Engine::String _address;

    Engine::String address() const override { return _address; }
    void address(const Engine::String& value) override { _address = value; }
};

} // namespace Kelmo
