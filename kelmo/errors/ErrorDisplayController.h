#pragma once
// ErrorDisplayController: the error menu. When it wakes the game stops (time
// scale 0) for the rest of the run and the default focus context loses its
// focus. It builds the report from the message, its stack trace, the recent
// log and the machine summary and shows it in the view that suits the screen
// (portrait when the screen is square or taller than wide, chosen every
// frame). The report can be sent by e-mail, copied, or the game quit; there is
// no way back into the game.
#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/errors/ErrorDisplayView.h"

namespace Kelmo {

class ErrorDisplayController : public Engine::MonoBehaviour {
    ENGINE_TYPE(ErrorDisplayController, Engine::MonoBehaviour)
public:
    static constexpr const char* MailRecipient = "support@kelmo.games";

    ErrorDisplayController() = default;

    // Serialized.
    Engine::Ref<ErrorDisplayView> landscapeView;
    Engine::Ref<ErrorDisplayView> portraitView;

    // The full text built by ShowError.
    Engine::String report;

    // A new array each call: the landscape view, then the portrait view.
    std::array<Engine::Ref<ErrorDisplayView>, 2> views() const { return {landscapeView, portraitView}; }

    void ShowError(const Engine::String& condition, const Engine::String& stackTrace, const Engine::String& logText,
                   const Engine::String& systemText);

    void OnSendEmail();
    void OnCopyStack();
    void OnQuit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Shows the view that suits the screen and hides the other.
    void ChooseView();
};

} // namespace Kelmo
