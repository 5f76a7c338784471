#pragma once
// CollisionValue: what a shot collides with, as a stack of modifiers. For each
// layer the modifier of highest priority that lists it decides (the earlier
// one on a tie); a layer no modifier lists is off. The mask is built through
// the layer names, so a layer without a name adds nothing.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/List.h"
#include "engine/core/TypeInfo.h"

namespace DM {

// The physics layers the code names (the project's layer table holds the rest).
enum class GameLayer : int32_t {
    BeastAttack = 9,
    BeastBarrier = 10,
    AreaOfEffect = 11,
    BeastCore = 12,
    BeastScale = 13,
    BeastBreakable = 17,
};

// One entry of the stack.
class CollisionModifier {
    ENGINE_TYPE(CollisionModifier, void)
public:
    // 0 switches the listed layers on, any other value switches them off.
    int32_t mode = 0;
    int32_t priority = 0;
    std::vector<GameLayer> layers;
};

// Per-layer scratch record of the computation.
class LayerMath {
public:
    bool enabled = false;
    int32_t priority = std::numeric_limits<int32_t>::min();
};

class CollisionValue {
public:
    CollisionValue() = default;

    // The resulting physics layer mask; 0 until the first recomputation.
    int32_t layerMask() const { return layerMask_; }
    Engine::List<std::shared_ptr<CollisionModifier>> modifiers;

    // Appends and recomputes. A null modifier is an ArgumentNullException and
    // is not added (it would break every later recomputation).
    void AddModifier(std::shared_ptr<CollisionModifier> modifier);
    // Removes the first occurrence (by identity), then recomputes in any case.
    void RemoveModifier(const std::shared_ptr<CollisionModifier>& modifier);
    void RecalculateLayerMask();

private:
    int32_t layerMask_ = 0;
};

} // namespace DM
