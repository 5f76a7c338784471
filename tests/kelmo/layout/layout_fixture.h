#pragma once
// Layout scenes: a group on a root rectangle of a chosen size, with children
// whose minimum, preferred and flexible sizes come from layout elements.
// Placement is read back as distances from the group's top-left corner.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/layout/KeLayoutGroup.h"
#include "support/EngineTest.h"

namespace Testing {

class LayoutTest : public EngineTest {
protected:
    template <class G>
    Engine::Ref<G> MakeGroup(float width, float height) {
        auto go = Engine::GameObject::New("group", {&Engine::TypeOf<Engine::RectTransform>()});
        auto rect = go->GetComponent<Engine::RectTransform>();
        rect->sizeDelta({width, height});
        return go->template AddComponent<G>();
    }

    // A child with the given sizes (negative: no opinion) on both axes.
    static Engine::Ref<Engine::RectTransform> AddChild(const Engine::Ref<Kelmo::KeLayoutGroup>& group, float minW,
                                                       float prefW, float flexW, float minH = -1.0f,
                                                       float prefH = -1.0f, float flexH = -1.0f) {
        auto go = Engine::GameObject::New("child", {&Engine::TypeOf<Engine::RectTransform>()});
        go->transform()->SetParent(group->transform(), false);
        auto element = go->AddComponent<Engine::LayoutElement>();
        element->minWidth(minW);
        element->preferredWidth(prefW);
        element->flexibleWidth(flexW);
        element->minHeight(minH);
        element->preferredHeight(prefH);
        element->flexibleHeight(flexH);
        return go->GetComponent<Engine::RectTransform>();
    }

    // A child without layout elements, of its own size.
    static Engine::Ref<Engine::RectTransform> AddPlainChild(const Engine::Ref<Kelmo::KeLayoutGroup>& group,
                                                            float width, float height) {
        auto go = Engine::GameObject::New("plain", {&Engine::TypeOf<Engine::RectTransform>()});
        go->transform()->SetParent(group->transform(), false);
        auto rect = go->GetComponent<Engine::RectTransform>();
        rect->sizeDelta({width, height});
        return rect;
    }

    static void Rebuild(const Engine::Ref<Kelmo::KeLayoutGroup>& group) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform());
    }

    // Left and top edges of a placed child, from the group's top-left corner.
    static float Left(const Engine::Ref<Engine::RectTransform>& child) {
        return child->anchoredPosition().x - child->sizeDelta().x * child->pivot().x;
    }
    static float Top(const Engine::Ref<Engine::RectTransform>& child) {
        return -child->anchoredPosition().y - child->sizeDelta().y * (1.0f - child->pivot().y);
    }
    static float Width(const Engine::Ref<Engine::RectTransform>& child) { return child->sizeDelta().x; }
    static float Height(const Engine::Ref<Engine::RectTransform>& child) { return child->sizeDelta().y; }

    static int32_t Pending() { return Engine::CanvasUpdateRegistry::pendingLayoutCount(); }
};

} // namespace Testing
