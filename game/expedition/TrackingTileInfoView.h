#pragma once
// TrackingTileInfoView: name, description and picture of the map object
// under the pointer, faded in and out.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class RegionObject;

class TrackingTileInfoView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingTileInfoView, Engine::MonoBehaviour)
public:
    TrackingTileInfoView() = default;

    // Serialized, in this order.
    Engine::Ref<Engine::Image> sprite;
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Kelmo::LocalizedText> descriptionLabel;
    float fadeDuration = 0.1f;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Shows the object's visible sprite, name and description and fades in.
    void Show(const Engine::Ref<RegionObject>& obj);
    // Fades out.
    void Hide();

private:
    // The newest fade replaces one still running.
    void FadeTo(float alpha);
};

} // namespace DM
