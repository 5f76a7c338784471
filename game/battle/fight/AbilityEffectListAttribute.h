#pragma once
// AbilityEffectListAttribute: an inspector attribute that carries the type it
// was given. Nothing applies it at run time.
#include "engine/core/PropertyAttribute.h"
#include "engine/core/TypeInfo.h"

namespace DM {

class AbilityEffectListAttribute : public Engine::PropertyAttribute {
public:
    explicit AbilityEffectListAttribute(const Engine::TypeInfo& type) : type(&type) {}

    const Engine::TypeInfo* type;
};

} // namespace DM
