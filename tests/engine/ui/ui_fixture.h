#pragma once
// The UI tests' fixture: play running on the default 1920 x 1080 screen, with
// helpers that build canvases, an event system and rectangles placed in
// canvas (= screen) pixels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputModule.h"
#include "support/EngineTest.h"

namespace Testing {

class UITest : public EngineTest {
public:
    // What test doubles write down, cleared before each test.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> entries;
        return entries;
    }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::Reset();
        Journal().clear();
    }

    static Engine::RectTransform* RT(const Engine::Ref<Engine::GameObject>& go) {
        return dynamic_cast<Engine::RectTransform*>(go->transform());
    }

    // A root overlay canvas with a raycaster.
    static Engine::Ref<Engine::GameObject> MakeCanvas(const char* name = "Canvas") {
        auto go = Engine::GameObject::New<Engine::RectTransform, Engine::Canvas, Engine::GraphicRaycaster>(name);
        return go;
    }

    static Engine::Ref<Engine::UIInputModule> MakeEventSystem() {
        auto go = Engine::GameObject::New<Engine::EventSystem, Engine::UIInputModule>("EventSystem");
        return go->GetComponent<Engine::UIInputModule>();
    }

    // A rectangle under `parent` anchored and pivoted at the parent's lower-left
    // corner, so (x, y) is its lower-left corner in the parent's rectangle.
    template <class... C>
    static Engine::Ref<Engine::GameObject> Box(const Engine::Ref<Engine::GameObject>& parent, const char* name, float x, float y,
                                               float w, float h) {
        auto go = Engine::GameObject::New<Engine::RectTransform, C...>(name);
        Engine::RectTransform* rt = RT(go);
        rt->SetParent(parent->transform(), false);
        rt->anchorMin({0.0f, 0.0f});
        rt->anchorMax({0.0f, 0.0f});
        rt->pivot({0.0f, 0.0f});
        rt->sizeDelta({w, h});
        rt->anchoredPosition({x, y});
        return go;
    }
};

} // namespace Testing
