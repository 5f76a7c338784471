#pragma once
// RegionChoiceViewController: the region map's modal prompt, which map
// objects and companions ask through the scene controller's `choice`.
//
// ResolveChoice returns a pending promise that resolves when the player picks
// a closing option; the option's callback then runs as the next reaction of
// the scene controller's reaction tree (so a callback that rejects ends the
// walk, and with a RegionCompleteException the region). A non-closing option
// runs its callback at once and keeps the prompt open.
//
// One question is shown at a time. A question asked while another is open
// waits, in the order asked, and is shown when the one before it has been
// answered; every promise handed out is settled exactly once. The object is
// active while questions are open (openCount > 0).
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/promise/Promise.h"
#include "game/expedition/RegionChoice.h"
#include "game/expedition/RegionChoiceView.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class RegionChoiceViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionChoiceViewController, MonoBehaviour)
public:
    // The prompt's place among pending focus requests.
    static constexpr int32_t FocusPriority = 10;

    RegionChoiceViewController() = default;

    Engine::Ref<RegionChoiceView> view;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    // The promise of the question shown; null while none is.
    std::shared_ptr<Engine::IPromise<>> pendingPromise;
    // Questions asked and not yet answered (the shown one and those waiting).
    int32_t openCount = 0;

    // Shows the question (or queues it behind the open one) and returns its
    // pending promise. A null choice is an ArgumentNullException.
    std::shared_ptr<Engine::IPromise<>> ResolveChoice(const std::shared_ptr<RegionChoice>& choice);
    // The view's option click.
    void OnClickOption(std::shared_ptr<RegionChoice::Option> option);

    // The question shown, or null.
    const std::shared_ptr<RegionChoice>& shownChoice() const noexcept { return shownChoice_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Waiting {
        std::shared_ptr<RegionChoice> choice;
        std::shared_ptr<Engine::IPromise<>> promise;
    };
    void Show(Waiting question);

    std::shared_ptr<RegionChoice> shownChoice_;
    std::deque<Waiting> waiting_;
};

} // namespace DM
