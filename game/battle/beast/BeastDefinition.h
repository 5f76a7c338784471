#pragma once
// BeastDefinition: a data asset naming a beast design (nothing reads it).
#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"

namespace DM {

class BeastDefinition : public Engine::ScriptableObject {
    ENGINE_TYPE(BeastDefinition, ScriptableObject)
public:
    // The file name a new asset of this kind gets.
    static constexpr const char* kDefaultFileName = "NewBeast";

    BeastDefinition() = default;

    Engine::String title = "New Beast";
};

} // namespace DM
