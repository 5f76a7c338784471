/*
 * Makes its random choices in Awake and leaves the sprite change to a load callback. The flip is
 * set on the renderer itself, so it holds for the old sprite as well as for the loaded one.
 */
#include "game/expedition/RandomSprite.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "game/core/AssetManager.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(RandomSprite, "DM") {
    type.Field("sprites", &RandomSprite::sprites);
    type.Field("flipChance", &RandomSprite::flipChance);
    type.Field("hideChance", &RandomSprite::hideChance);
}

void RandomSprite::Awake() {
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!spriteRenderer)
        throw Engine::NullReferenceException("The random sprite '" + name() + "' has no SpriteRenderer to dress.");

    // With hideChance 0.2 a draw of 0.1 hides, while a draw of 0.2 already shows; a chance of 0
    // cannot hide.
    if (!(hideChance > Engine::Random::value())) {
        const Engine::AssetReferenceT<Engine::Sprite> picked = Kelmo::ZeRere::PickRandomFromArray(sprites);
        if (!Engine::String::IsNullOrEmpty(picked.AssetGUID())) {
            AssetManager::I()->Load<Engine::Sprite>(
                picked,
                LoadCallback<Engine::Sprite>([spriteRenderer](Engine::Ref<Engine::Sprite> loaded) {
                    // The renderer may be gone by the time the load ends.
                    if (spriteRenderer) spriteRenderer->sprite(loaded);
                }),
                AssetGroup::RegionMap, "random sprite");
        }
    }
    spriteRenderer->flipX(Engine::Random::value() <= flipChance);
}

} // namespace DM
