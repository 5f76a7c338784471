#pragma once
// Shows a serialized member read-only in the inspector (the address of the
// addressable bases, for one). Carries nothing.
#include "kelmo/attributes/ConditionalAttributes.h"

namespace Kelmo {

class DisableInInspectorAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage = Detail::kConditionalUsage;

    DisableInInspectorAttribute() = default;
};

} // namespace Kelmo
