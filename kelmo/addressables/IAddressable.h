#pragma once
// IAddressable: an object that carries its own asset address, which saves
// store to name it across runs.
#include "engine/core/String.h"

namespace Kelmo {

class IAddressable {
public:
    virtual ~IAddressable() = default;

    virtual Engine::String address() const = 0;
    virtual void address(const Engine::String& value) = 0;

protected:
    IAddressable() = default;
    IAddressable(const IAddressable&) = default;
    IAddressable& operator=(const IAddressable&) = default;
};

} // namespace Kelmo
