/*
 * Answers what size a rectangle asks for by querying the layout elements on its game object. The
 * width and height getters pass a small accessor to GetLayoutProperty, which picks the deciding
 * value, and the axis versions only choose between those getters. Nothing is cached, so each call
 * scans the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

float LayoutUtility::GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement&)>& property,
                                       float defaultValue, ILayoutElement** source) {
    if (source) *source = nullptr;
    // A null or destroyed rectangle gives 0, not defaultValue.
    if (!rect || !rect->IsAlive()) return 0.0f;
    float result = defaultValue;
    // Starts at the lowest integer so that an element of any priority can be the first to decide.
    int32_t maxPriority = std::numeric_limits<int32_t>::min();
    std::vector<std::shared_ptr<Component>> comps = rect->gameObject()->components();
    for (const auto& c : comps) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->IsAlive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        int32_t priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float value = property(*e);
        // Skipped before maxPriority is raised, so a negative value does not shut out lower
        // priorities. If priority 0 reports 100 and priority 1 reports -1, the result is 100; if
        // priority 1 reports 40, it wins although it is smaller.
        if (value < 0.0f) continue;
        if (priority > maxPriority) {
            result = value;
            maxPriority = priority;
            if (source) *source = e;
        } else if (value > result) {
            result = value;
            if (source) *source = e;
        }
    }
    return result;
}

float LayoutUtility::GetMinWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.minWidth(); }, 0.0f);
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect) {
    // The two lookups are separate, so different elements may decide them. A minimum of 50 and a
    // preferred width of 30 give 50.
    return Mathf::Max(GetLayoutProperty(rect, [](ILayoutElement& e) { return e.minWidth(); }, 0.0f),
                      GetLayoutProperty(rect, [](ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
}

float LayoutUtility::GetFlexibleWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f);
}

float LayoutUtility::GetMinHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect) {
    return Mathf::Max(GetLayoutProperty(rect, [](ILayoutElement& e) { return e.minHeight(); }, 0.0f),
                      GetLayoutProperty(rect, [](ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

// Axis 0 is the width; any other value is taken as the height, here and in the two methods below.
float LayoutUtility::GetMinSize(RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int32_t axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

} // namespace Engine
