#pragma once
// BeastBoneSetup: marks the object where a beast's bones are set up.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BeastBoneSetup : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastBoneSetup, MonoBehaviour)
public:
    BeastBoneSetup() = default;
};

} // namespace DM
