#pragma once
// TileModifier: an effect placed on one breakable beast part. Declared ahead
// with what the beast side uses: the part it sits on. The avatar side
// completes it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class BeastBreakable;

class TileModifier : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileModifier, MonoBehaviour)
public:
    TileModifier() = default;

    // The part holding the modifier, once it was added to one.
    Engine::Ref<BeastBreakable> beastPart;

    virtual void SetBeastPart(Engine::Ref<BeastBreakable> part) { beastPart = std::move(part); }
};

} // namespace DM
