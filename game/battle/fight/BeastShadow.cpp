/*
 * Start builds the chain from the shadow camera through a render texture to the quad's material,
 * and OnFightStart later sizes camera and quad to match the main view. OnDestroy takes the chain
 * apart, checking each link first because Start may have failed midway. The serialized camera and
 * renderer must be assigned before Start runs.
 */
#include "game/battle/fight/BeastShadow.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "game/battle/fight/FightManager.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(BeastShadow, "DM") {
    type.Field("mainCamera", &BeastShadow::mainCamera);
    type.Field("shadowCamera", &BeastShadow::shadowCamera);
    type.Field("meshRenderer", &BeastShadow::meshRenderer);
}

namespace {
using FightStartHandler = Engine::Delegate<Engine::Task<>()>;
}

void BeastShadow::Start() {
    renderTexture_ = Engine::RenderTexture::New(Engine::Screen::width(), Engine::Screen::height(), 32,
                                                Engine::RenderTextureFormat::ARGB32);
    const Ref<Engine::RenderTexture> target(renderTexture_);
    shadowCamera->targetTexture(target);
    // The shared material must be read first: asking for material() gives the renderer its own
    // copy, and sharedMaterial() would then return that copy.
    sharedMaterial_ = meshRenderer->sharedMaterial();
    materialInstance_ = meshRenderer->material();
    if (!materialInstance_) throw Engine::NullReferenceException("The beast shadow's quad has no shadow material.");
    materialInstance_->SetTexture(ShadowTextureProperty, Ref<Engine::Texture>(target));

    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("The beast shadow needs the fight manager.");
    // Subscribing comes last, so a Start that throws earlier leaves no handler behind.
    fight->onFightStart->Add(FightStartHandler(this, &BeastShadow::OnFightStart));
    subscribed_ = true;
}

void BeastShadow::OnDestroy() {
    if (subscribed_) {
        if (Ref<FightManager> fight = FightManager::I())
            fight->onFightStart->Remove(FightStartHandler(this, &BeastShadow::OnFightStart));
        subscribed_ = false;
    }
    // The quad goes back to the shared material, which drops its copy.
    if (materialInstance_ && meshRenderer && meshRenderer->sharedMaterial() == materialInstance_)
        meshRenderer->sharedMaterial(sharedMaterial_);
    materialInstance_.reset();
    sharedMaterial_.reset();
    if (!renderTexture_) return;
    // The camera is detached before the texture is released, so it does not keep a released
    // target. A target that someone else has set since is left alone.
    if (Engine::Camera* camera = shadowCamera.get(); camera && camera->targetTexture().get() == renderTexture_.get())
        camera->targetTexture({});
    renderTexture_->Release();
    renderTexture_.reset();
}

Engine::Task<> BeastShadow::OnFightStart() {
    const float size = mainCamera->orthographicSize();
    shadowCamera->orthographicSize(size);
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // The orthographic size is half the view's height, hence the doubling: size 5 on a 1920 by
    // 1080 screen gives about 17.78 by 10. The floats matter, as integer division would make the
    // ratio 1. The fit holds for a quad of side 1 whose parents are not scaled.
    transform()->localScale({width / height * size * 2.0f, size * 2.0f, 1.0f});
    co_return;
}

} // namespace DM
