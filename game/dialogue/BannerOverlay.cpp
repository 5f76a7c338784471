/*
 * Shows a caption from start to finish. ShowBanner awaits the prefab, makes an instance and hands
 * over to that instance's Show, which runs the fades and the hold one after another. The task of
 * ShowBanner therefore ends only once the banner has faded out, and an exception on the way
 * reaches whoever awaits it.
 */
#include "game/dialogue/BannerOverlay.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Shortcuts.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(BannerOverlay, "DM") {
    type.Field("canvasGroup", &BannerOverlay::canvasGroup);
    type.Field("mainText", &BannerOverlay::mainText);
    type.Field("subText", &BannerOverlay::subText);
    type.Field("fadeInDuration", &BannerOverlay::fadeInDuration);
    type.Field("fadeOutDuration", &BannerOverlay::fadeOutDuration);
}

Engine::Task<> BannerOverlay::ShowBanner(Engine::String main, Engine::String sub, float holdSeconds) {
    const Engine::String address = PrefabAddress;
    const Engine::String label = LoadLabel;
    Engine::Task<Engine::Ref<Engine::GameObject>> loading =
        AssetManager::I()->Load<Engine::GameObject>(address, AssetGroup::Global, label);
    Engine::Ref<Engine::GameObject> prefab = co_await loading;
    if (!prefab) throw Engine::NullReferenceException("The banner prefab at '" + address + "' loaded as nothing.");

    // The texts and alpha are set on this copy, so the loaded prefab keeps its own state for the
    // next banner.
    Engine::Ref<Engine::GameObject> instance = Engine::Object::Instantiate(prefab);
    Engine::Ref<BannerOverlay> banner = instance->GetComponent<BannerOverlay>();
    if (!banner)
        throw Engine::NullReferenceException("The banner prefab at '" + address + "' has no BannerOverlay.");
    Engine::Task<> showing = banner->Show(main, sub, holdSeconds);
    co_await showing;
}

Engine::Task<> BannerOverlay::Show(Engine::String main, Engine::String sub, float holdSeconds) {
    mainText->SetString(main);
    subText->SetString(sub);
    // The fade starts from the current alpha, so it must be zeroed first or a group already
    // visible would not fade in.
    canvasGroup->alpha(0.0f);

    Engine::Task<> fadingIn = Engine::DOFade(canvasGroup, 1.0f, fadeInDuration)->AsyncWaitForCompletion();
    co_await fadingIn;
    // The hold counts from the end of the fade-in: with both fades at 0.3 and a hold of 2 seconds,
    // the banner lasts about 2.6 seconds.
    Engine::WaitForSeconds hold(holdSeconds);
    co_await hold;
    Engine::Task<> fadingOut = Engine::DOFade(canvasGroup, 0.0f, fadeOutDuration)->AsyncWaitForCompletion();
    co_await fadingOut;
}

} // namespace DM
