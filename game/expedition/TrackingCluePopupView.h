#pragma once
// TrackingCluePopupView: the short popup shown when the avatar picks up a
// clue: the next clue's icon, its name and the description of the clue to
// look for. It fades in, holds and fades out; isVisible holds from the start
// of the fade-in to the end of the fade-out (of the last popup running, when
// two overlap; each plays its own fades over the same canvas).
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/ExpeditionData.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class TrackingCluePopupView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingCluePopupView, Engine::MonoBehaviour)
public:
    TrackingCluePopupView() = default;

    // Serialized, in this order.
    Engine::Ref<Engine::Image> sprite;
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Kelmo::LocalizedText> descriptionLabel;
    float displayDuration = 2.0f;
    float fadeDuration = 0.1f;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    bool isVisible() const noexcept { return running_ > 0; }

    // Plays the popup for the expedition's next clue; callers do not await
    // it. An expedition without a quest or clue data is an error.
    Engine::Task<> Show(std::shared_ptr<ExpeditionData> expedition);

protected:
    void Awake() override;

private:
    // Popups playing now.
    int32_t running_ = 0;
};

} // namespace DM
