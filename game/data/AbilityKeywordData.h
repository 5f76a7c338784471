#pragma once
// AbilityKeywordData: the explanation of a keyword that ability tooltips link
// to; the asset's name is the keyword's link identifier.
#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"

namespace DM {

class AbilityKeywordData : public Engine::ScriptableObject {
    ENGINE_TYPE(AbilityKeywordData, ScriptableObject)
public:
    Engine::String displayName;  // localised key of the keyword's title
    Engine::String description;
};

} // namespace DM
