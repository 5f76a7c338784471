#pragma once
// Helpers of the shared UI tests: objects built in code (labels with their
// localised text, rectangles under a parent), the project's content folder,
// and a click through the event system.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputModule.h"
#include "kelmo/localization/LocalizedText.h"
#include "support/EngineTest.h"
#include "support/ContentDir.h"

namespace SharedUITests {

inline Engine::String ContentRoot() {
    return Engine::String(DM_CONTENT_DIR);
}

class SharedUITest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::Reset();
    }

    // An object with a rectangle, under `parent` when given.
    template <class... C>
    static Engine::Ref<Engine::GameObject> Rect(const char* name, const Engine::Ref<Engine::GameObject>& parent = {}) {
        auto go = Engine::GameObject::New<Engine::RectTransform, C...>(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // A text with a localised text driving it, under `parent`.
    static Engine::Ref<Kelmo::LocalizedText> Label(const char* name, const Engine::Ref<Engine::GameObject>& parent = {}) {
        auto go = Rect<Engine::TextMeshProUGUI, Kelmo::LocalizedText>(name, parent);
        auto localized = go->GetComponent<Kelmo::LocalizedText>();
        localized->text = go->GetComponent<Engine::TextMeshProUGUI>();
        return localized;
    }

    // What a localised text shows.
    static Engine::String Shown(const Engine::Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }

    // The event system the clicks go through (made on first use).
    Engine::Ref<Engine::UIInputModule> Input() {
        if (!input_) {
            auto go = Engine::GameObject::New<Engine::EventSystem, Engine::UIInputModule>("EventSystem");
            input_ = go->GetComponent<Engine::UIInputModule>();
        }
        return input_;
    }

    // Selects the object and submits: a click of a button on it.
    void Click(const Engine::Ref<Engine::GameObject>& target) {
        auto input = Input();
        Engine::EventSystem::current()->SetSelectedGameObject(target);
        input->Submit();
    }

private:
    Engine::Ref<Engine::UIInputModule> input_;
};

} // namespace SharedUITests
