/*
 * Links the two cameras and the quad once: a screen-sized render target goes to the shadow camera
 * and to the material, then the main camera's zoom is copied to the shadow camera and turned into
 * the quad's scale. Teardown unhooks the camera before it releases the texture.
 */
#include "game/expedition/TrackingMapShadow.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingMapShadow, "DM") {
    type.Field("mainCamera", &TrackingMapShadow::mainCamera);
    type.Field("shadowCamera", &TrackingMapShadow::shadowCamera);
    type.Field("meshRenderer", &TrackingMapShadow::meshRenderer);
}

void TrackingMapShadow::Start() {
    if (!mainCamera || !shadowCamera || !meshRenderer)
        throw Engine::NullReferenceException("The map shadow '" + name() + "' needs both cameras and its renderer.");
    const int32_t width = Engine::Screen::width();
    const int32_t height = Engine::Screen::height();
    renderTexture_ = Engine::RenderTexture::New(width, height, 32);
    const Engine::Ref<Engine::RenderTexture> target(renderTexture_);
    shadowCamera->targetTexture(target);
    Engine::Ref<Engine::Material> material = meshRenderer->material();
    if (!material) throw Engine::NullReferenceException("The map shadow's renderer has no shadow material.");
    material->SetTexture(ShadowTextureProperty, Engine::Ref<Engine::Texture>(target));

    const float size = mainCamera->orthographicSize();
    shadowCamera->orthographicSize(size);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The orthographic size is half the view's height, so the full height is 2 * size and the
    // width is that times the aspect: 1920x1080 with size 5 gives about 17.78 by 10.
    transform()->localScale({aspect * 2.0f * size, 2.0f * size, 1.0f});
}

void TrackingMapShadow::OnDestroy() {
    if (!renderTexture_) return;
    // The camera is unhooked only while it still points at this texture, so a target set elsewhere
    // is left alone.
    if (Engine::Camera* camera = shadowCamera.get(); camera && camera->targetTexture().get() == renderTexture_.get())
        camera->targetTexture({});
    renderTexture_->Release();
    renderTexture_.reset();
}

} // namespace DM
