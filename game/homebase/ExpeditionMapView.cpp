/*
 * Refreshes the biome maps, merges their shown pins and farthest positions, then scales the
 * content to fit and indexes the pins by expedition. The binding comes first because both later
 * steps work from what it returns.
 */
#include "game/homebase/ExpeditionMapView.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ExpeditionMapView, "DM") {
    type.Field("content", &ExpeditionMapView::content);
    type.Field("margin", &ExpeditionMapView::margin);
}

void ExpeditionMapView::Awake() { FindBiomeViews(); }

void ExpeditionMapView::FindBiomeViews() {
    biomeViews = GetComponentsInChildren<ExpeditionMapBiomeView>(true);
    biomeViewsFound_ = true;
}

void ExpeditionMapView::Refresh() {
    if (!biomeViewsFound_) FindBiomeViews();
    Vector2 farthest(0.0f, 0.0f);
    std::vector<Ref<MapPinView>> shown;
    for (const Ref<ExpeditionMapBiomeView>& biomeView : biomeViews) {
        Vector2 biomeFarthest;
        std::vector<Ref<MapPinView>> biomeShown;
        biomeView->Refresh(biomeFarthest, biomeShown);
        farthest.x = std::max(farthest.x, biomeFarthest.x);
        farthest.y = std::max(farthest.y, biomeFarthest.y);
        shown.insert(shown.end(), biomeShown.begin(), biomeShown.end());
    }

    // With farthest (900, 400) and margin (100, 100) the extent is (1000, 500). A view of 500 by
    // 300 then allows 0.5 and 0.6, and the smaller, 0.5, fits both axes.
    const Vector2 extent(farthest.x + margin.x, farthest.y + margin.y);
    Ref<RectTransform> own = GetComponent<RectTransform>();
    if (!own) throw NullReferenceException("The expedition map needs a rectangle to fit its pins into.");
    const Rect rect = own->rect();
    // An axis without extent does not limit the scale (it would divide by
    // zero); with neither axis limiting it, the content keeps its scale.
    bool limited = false;
    float scale = 0.0f;
    if (extent.x > 0.0f) {
        scale = rect.width() / extent.x;
        limited = true;
    }
    if (extent.y > 0.0f) {
        const float byHeight = rect.height() / extent.y;
        scale = limited ? std::min(scale, byHeight) : byHeight;
        limited = true;
    }
    if (limited && content) content->localScale(Vector3(scale, scale, scale));

    // Built from scratch so that expeditions no longer shown drop out. If two pins show the same
    // expedition object, the later pin replaces the earlier.
    pinDictionary_.clear();
    for (const Ref<MapPinView>& pin : shown) pinDictionary_[pin->expedition()] = pin;
}

} // namespace DM
