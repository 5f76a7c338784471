#pragma once
// TileAfterImage: a pooled copy of a just-destroyed tile's face, left at its
// place until something starts its fade; it then fades to nothing over one
// second of engine time and goes back to its pool. It shows the tile's own
// face mesh (no copy), and its material instance is released with it.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Kelmo {
class PrefabPool;
}

namespace DM {

class Tile;

class TileAfterImage : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileAfterImage, MonoBehaviour)
public:
    static constexpr float fadeDuration = 1.0f;
    // The material's alpha property.
    static int32_t AlphaID();

    TileAfterImage() = default;

    Engine::Ref<Engine::MeshFilter> meshFilter;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    float startAlpha = 1.0f;
    float elapsed = 0.0f;
    bool isFading = false;

    // An after-image from the fight's pool, shown at the tile.
    static Engine::Ref<TileAfterImage> SpawnAfterImage(const Engine::Ref<Tile>& tile);
    // Starts the fade of every after-image the pool has handed out.
    static void FadeAllAfterImages();

    // Copies the tile's face: pose, world scale and mesh; full alpha, standing still.
    void Show(const Engine::Ref<Tile>& tile);
    void StartFading();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetAlpha(float alpha);

    Engine::Ref<Kelmo::PrefabPool> pool_;
    Engine::Ref<Engine::Material> materialInstance_;
};

} // namespace DM
