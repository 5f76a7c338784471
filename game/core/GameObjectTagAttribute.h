#pragma once
// GameObjectTagAttribute: marks a string field that holds the name of a game
// object tag, so the inspector can offer the project's tags. It carries
// nothing and nothing reads it at run time.
#include "engine/core/PropertyAttribute.h"

namespace DM {

class GameObjectTagAttribute : public Engine::PropertyAttribute {
public:
    GameObjectTagAttribute() = default;
};

} // namespace DM
