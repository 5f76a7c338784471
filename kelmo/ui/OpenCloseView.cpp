/*
 * Moves a view between closed and open, either by animation or at once. Open and Close set the
 * state and the animator parameters, clear animationComplete and wait until the signal arrives or
 * viewState changes. viewState decides between overlapping calls: a transition that finds its own
 * state replaced ends without its finish hook. OnEnable applies a settled state again through the
 * instant methods, which run the hooks too.
 */
#include "kelmo/ui/OpenCloseView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kelmo/async/AsyncUtils.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(OpenCloseView, "Kelmo") {
    type.Field("activateOnOpen", &OpenCloseView::activateOnOpen);
    type.Field("deactivateOnClose", &OpenCloseView::deactivateOnClose);
    type.Requires<Animator>();
    type.Receiver("Signal_OnAnimationComplete", &OpenCloseView::Signal_OnAnimationComplete);
}

int32_t OpenCloseView::openHash() {
    static const int32_t hash = Animator::StringToHash(ParameterOpen);
    return hash;
}

int32_t OpenCloseView::instantHash() {
    static const int32_t hash = Animator::StringToHash(ParameterInstant);
    return hash;
}

void OpenCloseView::Awake() { animator = GetComponent<Animator>(); }

void OpenCloseView::OnEnable() {
    // Open calls ActivateSelf while viewState may still be Closed; without this test the
    // activation would close the view that is about to open. A view in state 0 matches neither
    // branch and is left as it is.
    if (isActivatingSelf) return;
    if (viewState == ViewState::Closed)
        CloseInstantly();
    else if (viewState == ViewState::Open)
        OpenInstantly();
}

// Settling the state also releases a pending Open or Close, whose wait ends once viewState differs
// from the one it watches.
void OpenCloseView::OnDisable() {
    // A transition under way ends on the spot, without its hooks.
    if (viewState == ViewState::Opening)
        viewState = ViewState::Open;
    else if (viewState == ViewState::Closing)
        viewState = ViewState::Closed;
}

void OpenCloseView::ActivateSelf() {
    isActivatingSelf = true;
    try {
        gameObject()->SetActive(true);
    } catch (...) {
        // Left set, the flag would make later activations skip the work in OnEnable.
        isActivatingSelf = false;
        throw;
    }
    isActivatingSelf = false;
}

Task<> OpenCloseView::Open() {
    if (viewState == ViewState::Open) co_return;
    if (viewState == ViewState::Opening) {
        Task<> running = WaitUntilOpen();
        co_await running;
        co_return;
    }
    OnOpenStart();
    // Activation precedes the animator calls: on an object that was never active, this is when
    // Awake fetches the animator.
    if (activateOnOpen) ActivateSelf();
    viewState = ViewState::Opening;
    animator->SetBool(openHash(), true);
    animator->SetFloat(instantHash(), 0.0f);
    // Discards a signal left from an earlier transition, which would end the wait at once.
    animationComplete = false;
    Task<> wait = WaitUntilOpen();
    co_await wait;
    // The wait also ends when a close or a deactivation changed the state, or when waiting failed,
    // so the finish step asks for both the state and the signal.
    if (viewState == ViewState::Opening && animationComplete) {
        viewState = ViewState::Open;
        openedOnFrame = Time::frameCount();
        OnOpenFinish();
    }
}

Task<> OpenCloseView::Close() {
    if (viewState == ViewState::Closed) co_return;
    if (viewState == ViewState::Closing) {
        Task<> running = WaitUntilClosed();
        co_await running;
        co_return;
    }
    OnCloseStart();
    viewState = ViewState::Closing;
    animator->SetBool(openHash(), false);
    animator->SetFloat(instantHash(), 0.0f);
    animationComplete = false;
    Task<> wait = WaitUntilClosed();
    co_await wait;
    if (viewState == ViewState::Closing && animationComplete) {
        viewState = ViewState::Closed;
        OnCloseFinish();
        // viewState is already Closed, so the OnDisable this triggers changes nothing.
        if (deactivateOnClose) gameObject()->SetActive(false);
    }
}

Task<> OpenCloseView::WaitUntilOpen() {
    if (viewState != ViewState::Opening) co_return;
    try {
        Task<> wait = AsyncUtils::WaitUntil([this] { return animationComplete || viewState != ViewState::Opening; });
        co_await wait;
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
}

Task<> OpenCloseView::WaitUntilClosed() {
    if (viewState != ViewState::Closing) co_return;
    try {
        Task<> wait = AsyncUtils::WaitUntil([this] { return animationComplete || viewState != ViewState::Closing; });
        co_await wait;
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
}

void OpenCloseView::OpenInstantly() {
    OnOpenStart();
    animator->SetBool(openHash(), true);
    animator->SetFloat(instantHash(), 1.0f);
    openedOnFrame = Time::frameCount();
    // An animated Open still waiting sees this change and skips its own finish, which leaves
    // OnOpenFinish to the call below.
    viewState = ViewState::Open;
    if (activateOnOpen) ActivateSelf();
    OnOpenFinish();
}

void OpenCloseView::CloseInstantly() {
    OnCloseStart();
    animator->SetBool(openHash(), false);
    animator->SetFloat(instantHash(), 1.0f);
    // Set before the deactivation, so OnDisable finds a settled state and leaves it alone.
    viewState = ViewState::Closed;
    // Unlike the animated close, the object goes inactive before the finish hook.
    if (deactivateOnClose) gameObject()->SetActive(false);
    OnCloseFinish();
}

void OpenCloseView::Signal_OnAnimationComplete() { animationComplete = true; }

} // namespace Kelmo
