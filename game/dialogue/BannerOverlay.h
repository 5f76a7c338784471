#pragma once
// BannerOverlay: a full-screen caption with a main line and a sub-line that
// fades in, holds and fades out. Nothing cancels a banner once it began, and
// the instance is not destroyed: it stays, fully transparent, until its scene
// unloads.
//
//     co_await BannerOverlay::ShowBanner(title, subtitle, 2.0f);
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/CanvasGroup.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class BannerOverlay : public Engine::MonoBehaviour {
    ENGINE_TYPE(BannerOverlay, Engine::MonoBehaviour)
public:
    // Where the banner prefab lives, and the name its loads carry.
    static constexpr const char* PrefabAddress = "UI/BannerOverlay";
    static constexpr const char* LoadLabel = "banner overlay";

    BannerOverlay() = default;

    // Serialized, in this order.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Kelmo::LocalizedText> mainText;
    Engine::Ref<Kelmo::LocalizedText> subText;
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.3f;

    // Loads the banner prefab into the global asset group, makes an instance
    // and shows it. A failed load ends the task with the asset manager's
    // AssetLoadException; a prefab without a BannerOverlay with
    // NullReferenceException.
    static Engine::Task<> ShowBanner(Engine::String mainText, Engine::String subText, float holdSeconds);

    // Sets both texts, then fades in, holds for holdSeconds and fades out.
    Engine::Task<> Show(Engine::String mainText, Engine::String subText, float holdSeconds);
};

} // namespace DM
