/*
 * Leaves a still picture of a tile's face behind and later fades it out. SpawnAfterImage takes an
 * instance from the pool and Show poses it; it then stands unchanged until StartFading lets Update
 * advance the fade and return it. Instances are reused, so Show resets the alpha, timer and fading
 * flag left by the previous use.
 */
#include "game/battle/beast/TileAfterImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "game/battle/beast/ShatteredTileFragment.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/core/MeshGenerator.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(TileAfterImage, "DM") {}

namespace {
Ref<Kelmo::PrefabPool> AfterImagePool() {
    Ref<BattleEffects> effects = ShatteredTileFragment::FindEffects();
    return effects ? effects->afterImagePrefabPool : Ref<Kelmo::PrefabPool>();
}
} // namespace

int32_t TileAfterImage::AlphaID() {
    static const int32_t id = Engine::Shader::PropertyToID("_Alpha");
    return id;
}

void TileAfterImage::Awake() {
    meshFilter = GetComponent<Engine::MeshFilter>();
    meshRenderer = GetComponent<Engine::MeshRenderer>();
    materialInstance_ = meshRenderer ? meshRenderer->material() : Ref<Engine::Material>();
    // Read before any fade has changed the material, so this is the full alpha that Show restores
    // and the fade starts from.
    startAlpha = materialInstance_ ? materialInstance_->GetFloat(AlphaID()) : 1.0f;
    isFading = false;
}

void TileAfterImage::OnDestroy() {
    // The renderer's own copy of the material goes with the after-image.
    if (materialInstance_) Engine::Object::Destroy(Ref<Engine::Object>(materialInstance_));
}

Ref<TileAfterImage> TileAfterImage::SpawnAfterImage(const Ref<Tile>& tile) {
    Ref<Kelmo::PrefabPool> pool = AfterImagePool();
    // Spawning without a pool is an error, while FadeAllAfterImages just returns, having nothing
    // to fade.
    if (!pool) throw Engine::NullReferenceException("After-images need the fight's after-image pool.");
    Ref<TileAfterImage> image = pool->Spawn<TileAfterImage>();
    if (!image) return image;
    image->pool_ = pool;
    image->Show(tile);
    return image;
}

void TileAfterImage::FadeAllAfterImages() {
    Ref<Kelmo::PrefabPool> pool = AfterImagePool();
    if (!pool) return;
    for (const auto& image : pool->GetAll<TileAfterImage>())
        if (image) image->StartFading();
}

void TileAfterImage::Show(const Ref<Tile>& tile) {
    if (!tile || !tile->innerTile) throw Engine::NullReferenceException("An after-image needs a tile with an inner mesh.");
    Engine::Transform* inner = tile->innerTile->transform();
    Engine::Transform* t = transform();
    // Detached first: without a parent the local scale equals the world scale, so the face's
    // lossyScale can be assigned directly.
    t->SetParent(nullptr);
    t->SetPositionAndRotation(inner->position(), inner->rotation());
    t->localScale(inner->lossyScale());
    SetAlpha(startAlpha);
    Ref<Engine::MeshFilter> innerFilter = tile->innerTile->GetComponent<Engine::MeshFilter>();
    if (meshFilter) meshFilter->sharedMesh(innerFilter ? innerFilter->sharedMesh() : Ref<Engine::Mesh>());
    elapsed = 0.0f;
    isFading = false;
}

// Calling this during a fade starts it over from full alpha at the next Update.
void TileAfterImage::StartFading() {
    elapsed = 0.0f;
    isFading = true;
}

void TileAfterImage::SetAlpha(float alpha) {
    Ref<Engine::Material> material = meshRenderer ? meshRenderer->material() : Ref<Engine::Material>();
    if (material) material->SetFloat(AlphaID(), alpha);
}

void TileAfterImage::Update() {
    if (!isFading) return;
    elapsed += Engine::Time::deltaTime();
    if (elapsed > fadeDuration) {
        isFading = false;
        // Lets go of the tile's mesh before pooling, so an idle instance does not keep showing or
        // holding it.
        if (meshFilter) meshFilter->sharedMesh(Ref<Engine::Mesh>());
        // An instance not made by SpawnAfterImage has no pool_ and looks for the fight's pool; if
        // there is none either, its object is destroyed.
        Ref<Kelmo::PrefabPool> pool = pool_ ? pool_ : AfterImagePool();
        if (pool)
            pool->Despawn(Ref<TileAfterImage>(this));
        else
            Engine::Object::Destroy(Ref<Engine::Object>(gameObject()));
        return;
    }
    // With a start alpha of 0.8, a quarter of a second in gives 0.6. At exactly one second this
    // still draws alpha 0, and the next frame that adds time ends the fade.
    SetAlpha(Engine::Mathf::Lerp(startAlpha, 0.0f, elapsed / fadeDuration));
}

} // namespace DM
