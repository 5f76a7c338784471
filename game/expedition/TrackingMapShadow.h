#pragma once
// TrackingMapShadow: the region map's shadow layer. A second camera renders
// the shadow layer into a screen-sized texture that a quad, scaled to cover
// the main camera's view, shows through its shadow material. The texture is
// made once at Start and released with the component.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace DM {

class TrackingMapShadow : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingMapShadow, Engine::MonoBehaviour)
public:
    // The shadow material's texture property.
    static constexpr const char* ShadowTextureProperty = "_ShadowTex";

    TrackingMapShadow() = default;

    // Serialized.
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::Camera> shadowCamera;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;

    // The shadow camera's target; null before Start.
    const std::shared_ptr<Engine::RenderTexture>& renderTexture() const noexcept { return renderTexture_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
};

} // namespace DM
