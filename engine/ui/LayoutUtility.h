#pragma once
// LayoutUtility: the sizes a rectangle asks for, from its enabled layout
// elements. For each property the element with the highest layoutPriority
// decides; among elements of equal priority the largest value wins; negative
// values are ignored. Preferred sizes are at least the minimum sizes.
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class ILayoutElement;

class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int32_t axis);
    static float GetPreferredSize(RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(RectTransform* rect, int32_t axis);
    static float GetMinWidth(RectTransform* rect);
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);

    static float GetMinSize(const Ref<RectTransform>& rect, int32_t axis) { return GetMinSize(rect.get(), axis); }
    static float GetPreferredSize(const Ref<RectTransform>& rect, int32_t axis) { return GetPreferredSize(rect.get(), axis); }
    static float GetFlexibleSize(const Ref<RectTransform>& rect, int32_t axis) { return GetFlexibleSize(rect.get(), axis); }

    // The value of `property` over the rectangle's enabled layout elements
    // (`defaultValue` when none has one); `source` receives the deciding element.
    static float GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement&)>& property,
                                   float defaultValue, ILayoutElement** source = nullptr);
};

} // namespace Engine
