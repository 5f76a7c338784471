#pragma once
// TutorialTooltipPhase: a tutorial phase that waits for the player to read a
// tooltip: to open it and close it again at least a second of engine time
// later. OnShow and OnHide record Time.time; the wait ends on the first frame
// in which the last hide comes at least kDwellSeconds after the last show.
// A tooltip already open when the wait starts counts as shown at the time
// recorded before (0 in a new phase).
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class ResourceView;
class ShowTooltipWhenSelected;
class TutorialPrompt;

class TutorialTooltipPhase : public TutorialPhase {
    ENGINE_TYPE(TutorialTooltipPhase, void)
public:
    static constexpr float kDwellSeconds = 1.0f;

    // State: engine time the watched tooltip was last shown and hidden.
    float tooltipShownTime = 0.0f;
    float tooltipHiddenTime = 0.0f;

    void OnShow();
    void OnHide();

    // Watches the tooltip until it has been read; `resetTimes` first sets both
    // times to 0. The watchers are removed however the wait ends.
    Engine::Task<> WaitForTooltip(Engine::Ref<ShowTooltipWhenSelected> tooltip, bool resetTimes);

protected:
    // The first ability button's toggle and the end-turn button, locked while
    // a stat row is being read.
    static void SetFirstButtonsInteractable(bool interactable);
    // Reveals a row of the beast panel, rebuilds the panel's toggle list (its
    // layout rebuilt from `layoutRoot` when given), shows the prompt and waits
    // until the row's tooltip has been read, keeping the recorded times.
    Engine::Task<> RevealRowAndRead(Engine::Ref<ResourceView> row, const char* what, Engine::Ref<TutorialPrompt> prompt,
                                    Engine::Ref<Engine::RectTransform> layoutRoot);
};

} // namespace DM
