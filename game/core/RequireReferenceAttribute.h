#pragma once
// RequireReferenceAttribute: marks a serialized reference field that must be
// filled in the inspector. Carries nothing; nothing reads it at run time.
#include "engine/core/PropertyAttribute.h"

namespace DM {

class RequireReferenceAttribute : public Engine::PropertyAttribute {
public:
    RequireReferenceAttribute() = default;
};

} // namespace DM
