/*
 * Reduces a stack of prioritised modifiers to one physics layer mask. Adding or removing a
 * modifier ends in a full recomputation from the list, so nothing of the previous mask carries
 * over. Code that edits the public list or a modifier's fields directly has to call the
 * recomputation itself, or the mask stays as it was.
 */
#include "game/battle/fight/CollisionValue.h"

#include <map>

#include "engine/core/Exceptions.h"
#include "engine/core/LayerMask.h"

namespace DM {

ENGINE_DEFINE_TYPE(CollisionModifier, "DM") {
    type.Field("mode", &CollisionModifier::mode);
    type.Field("priority", &CollisionModifier::priority);
    type.Field("layers", &CollisionModifier::layers);
}

void CollisionValue::AddModifier(std::shared_ptr<CollisionModifier> modifier) {
    if (!modifier) throw Engine::ArgumentNullException("CollisionValue.AddModifier: the modifier is null.");
    modifiers.Add(std::move(modifier));
    RecalculateLayerMask();
}

void CollisionValue::RemoveModifier(const std::shared_ptr<CollisionModifier>& modifier) {
    modifiers.Remove(modifier);
    RecalculateLayerMask();
}

void CollisionValue::RecalculateLayerMask() {
    // Keyed by layer; the order of the names does not change the mask.
    std::map<GameLayer, LayerMath> layers;
    for (const auto& modifier : modifiers) {
        for (GameLayer layer : modifier->layers) {
            LayerMath& math = layers[layer];
            // The strict comparison keeps the earlier modifier on a tie: priorities 1, 5, 5 for
            // one layer leave the second in charge. A modifier at the lowest int32 value decides
            // nothing, because the record starts there.
            if (modifier->priority > math.priority) {
                math.enabled = modifier->mode == 0;
                math.priority = modifier->priority;
            }
        }
    }
    std::vector<Engine::String> names;
    for (const auto& [layer, math] : layers)
        if (math.enabled) names.push_back(Engine::LayerMask::LayerToName(static_cast<int32_t>(layer)));
    layerMask_ = Engine::LayerMask::GetMask(names);
}

} // namespace DM
