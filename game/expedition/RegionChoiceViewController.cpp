/*
 * Runs the prompt as a queue of questions. ResolveChoice hands out a promise and either shows the
 * question or parks it in waiting_. A click returns through the view to OnClickOption, which runs
 * a non-closing option on the spot; for a closing one it queues the callback as a reaction, moves
 * on to the next question and resolves the promise. A set pendingPromise marks the prompt as busy,
 * and it changes together with shownChoice_.
 */
#include "game/expedition/RegionChoiceViewController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "game/core/ReactionTree.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionChoiceViewController, "DM") {
    type.Field("view", &RegionChoiceViewController::view);
    type.Field("toggleButtonGroup", &RegionChoiceViewController::toggleButtonGroup);
}

namespace {
constexpr const char* kChoiceDescription = "A region choice was made";
using OptionHandler = Engine::Delegate<void(std::shared_ptr<RegionChoice::Option>)>;

OptionHandler ClickHandler(RegionChoiceViewController* controller) {
    Engine::Ref<RegionChoiceViewController> self(controller);
    return OptionHandler::Bind(controller, [self](std::shared_ptr<RegionChoice::Option> option) {
        if (self) self->OnClickOption(std::move(option));
    });
}
} // namespace

void RegionChoiceViewController::OnEnable() {
    if (view) view->onOptionClick += ClickHandler(this);
}

void RegionChoiceViewController::OnDisable() {
    if (RegionChoiceView* v = view.unchecked()) v->onOptionClick -= ClickHandler(this);
}

std::shared_ptr<Engine::IPromise<>> RegionChoiceViewController::ResolveChoice(const std::shared_ptr<RegionChoice>& choice) {
    if (!choice) throw Engine::ArgumentNullException("ResolveChoice needs a choice.");
    // Waiting questions count too: two asked in a row make 2, the first answer leaves 1 and shows
    // the second, and the next answer leaves 0 and hides the object.
    openCount += 1;
    gameObject()->SetActive(true);
    auto promise = std::make_shared<Engine::IPromise<>>();
    Waiting question{choice, promise};
    if (pendingPromise) {
        // The open question is answered first.
        waiting_.push_back(std::move(question));
        return promise;
    }
    Show(std::move(question));
    // Requested only when the prompt opens: queued questions have returned above, and the request
    // is withdrawn after the last answer.
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, FocusPriority);
    return promise;
}

void RegionChoiceViewController::Show(Waiting question) {
    shownChoice_ = question.choice;
    pendingPromise = question.promise;
    view->ShowChoice(question.choice);
}

void RegionChoiceViewController::OnClickOption(std::shared_ptr<RegionChoice::Option> option) {
    if (!option) return;
    // Compares pointers, not texts, so an option of an earlier question is refused even if its
    // label is the same.
    const bool shown = shownChoice_ && std::find(shownChoice_->options.begin(), shownChoice_->options.end(), option) !=
                                           shownChoice_->options.end();
    if (!shown) {
        Engine::Debug::LogWarning("RegionChoiceViewController: an option of a question that is no longer shown was "
                                  "clicked; it is ignored.",
                                  this);
        return;
    }
    if (!option->closesChoice) {
        std::shared_ptr<Engine::IPromise<>> result;
        try {
            if (!option->callback) throw Engine::NullReferenceException("The option has no callback.");
            result = option->callback();
            if (!result) throw Engine::NullReferenceException("The option's callback returned no promise.");
        } catch (...) {
            // A throw, a missing callback and a null promise all become a rejection, so the one
            // handler below logs them like a later failure and the question stays open.
            result = Engine::IPromise<>::Rejected(std::current_exception());
        }
        result->Catch([](std::exception_ptr error) {
            Engine::Debug::LogError(
                Engine::Format("A region choice option failed: {0}", Engine::DescribeException(error)));
        });
        return;
    }

    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    // Checked before any state changes: on this throw the question stays shown and its promise
    // pending.
    if (!controller)
        throw Engine::NullReferenceException("A region choice was made, but no region scene controller exists to run it.");
    controller->reactionTree()->Add(PromiseReaction::PromiseFunction(option->callback), kChoiceDescription,
                                    Engine::Ref<Engine::Object>(this));

    // The state is settled before the asker hears of it, so an asker that asks
    // again at once finds the prompt ready.
    std::shared_ptr<Engine::IPromise<>> answered = std::move(pendingPromise);
    pendingPromise = nullptr;
    shownChoice_ = nullptr;
    openCount = std::max(openCount - 1, 0);
    if (!waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        // The option buttons are rebuilt: the group takes the focus afresh.
        if (toggleButtonGroup) {
            toggleButtonGroup->LoseFocus();
            toggleButtonGroup->sortedToggles.reset();
        }
        Show(std::move(next));
    } else if (openCount == 0) {
        gameObject()->SetActive(false);
        Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
    }
    answered->Resolve();
}

} // namespace DM
