#pragma once
// OpenCloseView: the animated base of menus, overlays and panels. It drives
// the Animator on its own object through two parameters (ParameterOpen, a
// bool true while open or opening; ParameterInstant, a float 1 when a state
// is applied at once, 0 when animated), keeps the view state and calls its
// four hooks around each transition. Open and Close complete when the
// animator's SignalAnimationComplete behaviour reports the state played
// through (Signal_OnAnimationComplete, reached by name), or when the
// transition was cut short by the opposite one or by deactivation.
//
// openedOnFrame is the frame the view last became open: menus compare it with
// the current frame so that the press that opened them does not act inside.
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Kelmo {

// 0 (never opened or closed) is none of the four.
enum class ViewState : int32_t { Opening = 1, Open = 2, Closing = 3, Closed = 4 };

class OpenCloseView : public Engine::MonoBehaviour {
    ENGINE_TYPE(OpenCloseView, Engine::MonoBehaviour)
public:
    // The animator parameter names the views' controllers must use.
    static constexpr const char* ParameterOpen = "open";
    static constexpr const char* ParameterInstant = "instant";
    static int32_t openHash();
    static int32_t instantHash();

    OpenCloseView() = default;

    // Serialized: activate the object when opening begins (or the open state is applied at once).
    bool activateOnOpen = false;
    // Serialized: deactivate the object once the view has closed.
    bool deactivateOnClose = false;
    ViewState viewState = static_cast<ViewState>(0);
    Engine::Ref<Engine::Animator> animator;
    int32_t openedOnFrame = 0;
    bool animationComplete = false;
    bool isActivatingSelf = false;

    bool isOpening() const noexcept { return viewState == ViewState::Opening; }
    bool isOpen() const noexcept { return viewState == ViewState::Open; }
    bool isClosing() const noexcept { return viewState == ViewState::Closing; }
    bool isClosed() const noexcept { return viewState == ViewState::Closed; }
    bool isAnimating() const noexcept { return isOpening() || isClosing(); }

    Engine::Task<> Open();
    Engine::Task<> Close();
    // Complete at once unless opening (closing); then polled once a frame until
    // the signal arrived or the state changed. A failed wait is handed to
    // AsyncUtils.HandleException and the task completes all the same.
    Engine::Task<> WaitUntilOpen();
    Engine::Task<> WaitUntilClosed();
    void OpenInstantly();
    void CloseInstantly();

    // Reached by name from the animator's state behaviour or an animation event.
    void Signal_OnAnimationComplete();

protected:
    void Awake() override;
    // Subclasses that override these call the base first.
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnOpenStart() {}
    virtual void OnOpenFinish() {}
    virtual void OnCloseStart() {}
    virtual void OnCloseFinish() {}

private:
    void ActivateSelf();
};

} // namespace Kelmo
