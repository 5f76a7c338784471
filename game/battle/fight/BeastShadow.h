#pragma once
// BeastShadow: the beast's shadow on the arena. A second, orthographic
// camera renders into a screen-sized texture that a quad shows through its
// own copy of the shadow material; the quad is stretched to cover exactly
// the main camera's view, so the shadow lands at the matching screen place.
//
// The texture is made at Start with the screen size of that moment; the
// fitting happens once, when the fight starts. The texture and the
// material copy are released with the component.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace DM {

class BeastShadow : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastShadow, MonoBehaviour)
public:
    // The shadow material's texture property.
    static constexpr const char* ShadowTextureProperty = "_ShadowTex";

    BeastShadow() = default;

    // Serialized.
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::Camera> shadowCamera;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;

    // The shadow camera's target; null before Start and after destruction.
    const std::shared_ptr<Engine::RenderTexture>& renderTexture() const noexcept { return renderTexture_; }

    // Fits the shadow camera and the quad to the main camera. A failure (a
    // missing camera) only faults the task.
    Engine::Task<> OnFightStart();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
    // The material the quad had before it got its own copy, and that copy.
    Engine::Ref<Engine::Material> sharedMaterial_;
    Engine::Ref<Engine::Material> materialInstance_;
    bool subscribed_ = false;
};

} // namespace DM
