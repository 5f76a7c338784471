/*
 * Builds tooltip scenes in code, drives them by focus or pointer, and fails a test that logged
 * anything worse than a warning. The builders stack up: rectangles carry labels, and a panel is
 * made of both with its references wired by hand. Focus and pointer helpers share the current
 * event system, which is created when one of them first needs it. A test builds or loads a panel,
 * calls Select, Enter or Exit, and reads the outcome back from the labels and their frames.
 */
#pragma once
// Tooltip tests: a shared tooltip panel (canvas, title and description in
// frames), controls with ToggleButtons selected through the event system,
// and pointer events delivered the way the event system delivers them.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/localization/LocalizedText.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/ContentDir.h"

namespace TooltipTests {

using Engine::GameObject;
using Engine::Ref;
using Engine::String;

// DM_CONTENT_DIR is a macro, so the folder is fixed at compile time. The function is inline
// because several test sources may include this header.
inline String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

class TooltipTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::Reset();
    }
    void TearDown() override {
        if (!allowErrors) {
            // Errors, asserts and exceptions count as failures. ADD_FAILURE does not return, so
            // every such entry is reported and the base TearDown still runs.
            for (const auto& entry : sceneLog.entries())
                if (entry.type != Engine::LogType::Log && entry.type != Engine::LogType::Warning)
                    ADD_FAILURE() << "logged: " << entry.condition;
        }
        EngineTest::TearDown();
    }

    // Every error or exception logged during a test fails it, unless the test expects one.
    Testing::LogCapture sceneLog;
    // Read only in TearDown, so a test may set it at any point in its body. It switches the whole
    // check off, not just for the expected message.
    bool allowErrors = false;

    template <class... C>
    static Ref<GameObject> Rect(const char* name, const Ref<GameObject>& parent = {}) {
        auto go = GameObject::New<Engine::RectTransform, C...>(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static Ref<Kelmo::LocalizedText> Label(const char* name, const Ref<GameObject>& parent) {
        auto go = Rect<Engine::TextMeshProUGUI, Kelmo::LocalizedText>(name, parent);
        auto localized = go->GetComponent<Kelmo::LocalizedText>();
        // Shown reads the text through this reference, so it must be set before a label is used.
        localized->text = go->GetComponent<Engine::TextMeshProUGUI>();
        return localized;
    }
    static String Shown(const Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }

    // The panel: a canvas with a title and a description, each in its own frame.
    static Ref<DM::GenericTooltipView> Panel(const char* name = "Tooltip") {
        auto go = Rect<Engine::Canvas>(name);
        // The panel stays inactive while it is put together, so the view wakes with its canvas and
        // both texts already assigned.
        go->SetActive(false);
        auto view = go->AddComponent<DM::GenericTooltipView>();
        view->canvas = go->GetComponent<Engine::Canvas>();
        view->titleText = Label("Title", Rect("TitleFrame", go));
        view->descriptionText = Label("Description", Rect("DescriptionFrame", go));
        go->SetActive(true);
        return view;
    }
    static bool TitleShown(const Ref<DM::GenericTooltipView>& view) {
        // Reads the frame's own flag, not the label's, so the answer does not depend on whether
        // the panel above it is active.
        return view->titleText->transform()->parent()->gameObject()->activeSelf();
    }
    static bool DescriptionShown(const Ref<DM::GenericTooltipView>& view) {
        return view->descriptionText->transform()->parent()->gameObject()->activeSelf();
    }

    // The scene's event system (made on first use).
    static Engine::EventSystem& Events() {
        // A new event system makes itself current on creation, which the dereference below relies
        // on.
        if (!Engine::EventSystem::current()) GameObject::New<Engine::EventSystem>("EventSystem");
        return *Engine::EventSystem::current();
    }
    // An empty reference clears the selection, which takes the focus away from the control.
    static void Select(const Ref<GameObject>& target) { Events().SetSelectedGameObject(target); }

    // The handler runs inside the call, so the result can be checked without a Step. The event
    // data names only the event system; no position or button is set.
    static void Enter(const Ref<GameObject>& target) {
        Engine::PointerEventData data(&Events());
        Engine::ExecuteEvents::Execute<Engine::IPointerEnterHandler>(target, data,
                                                                     Engine::ExecuteEvents::pointerEnterHandler);
    }
    static void Exit(const Ref<GameObject>& target) {
        Engine::PointerEventData data(&Events());
        Engine::ExecuteEvents::Execute<Engine::IPointerExitHandler>(target, data, Engine::ExecuteEvents::pointerExitHandler);
    }
};

} // namespace TooltipTests
