/*
 * Keeps the list of enabled raycasters and, for a raycaster on a canvas, turns a pointer position
 * into a list of hit graphics, topmost first. Raycasters join the list in OnEnable and leave it in
 * OnDisable. Raycast takes the drawn graphics from GraphicRegistry, narrows them down by flag,
 * rectangle and filters, sorts the rest by depth and appends one result for each that remains. The
 * root canvas's render mode decides whether the screen bounds or the facing test apply, and which
 * priorities are reported.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

ENGINE_DEFINE_TYPE(BaseRaycaster, "Engine") {}

ENGINE_DEFINE_TYPE(GraphicRaycaster, "Engine") {
    type.Requires<Canvas>();
    type.Field("m_IgnoreReversedGraphics", &GraphicRaycaster::m_IgnoreReversedGraphics, FieldAccess::Protected);
    type.Field("m_BlockingObjects", &GraphicRaycaster::m_BlockingObjects, FieldAccess::Protected);
}

namespace {

// A function-local static is built on first use, so the list exists however early a raycaster is
// enabled.
std::vector<Ref<BaseRaycaster>>& Raycasters() {
    static std::vector<Ref<BaseRaycaster>> list;
    return list;
}

} // namespace

// ---------------------------------------------------------------------------
// BaseRaycaster

std::vector<Ref<BaseRaycaster>> BaseRaycaster::GetRaycasters() {
    // Drops references that have gone empty, then returns a copy, so a caller can loop over it
    // while raycasters are enabled or disabled.
    auto& list = Raycasters();
    std::erase_if(list, [](const Ref<BaseRaycaster>& r) { return !r; });
    return list;
}

void BaseRaycaster::OnEnable() {
    auto& list = Raycasters();
    // Removes any earlier entry for this raycaster before appending, so enabling it twice leaves
    // one entry, at the end.
    std::erase_if(list, [this](const Ref<BaseRaycaster>& r) { return !r || r == this; });
    list.push_back(Ref<BaseRaycaster>(this));
}

void BaseRaycaster::OnDisable() {
    std::erase_if(Raycasters(), [this](const Ref<BaseRaycaster>& r) { return !r || r == this; });
}

// Keeps overwriting root on the way up, so the topmost raycaster wins; with none above, the result
// is this one. Disabled raycasters count too, since only IsAlive is tested.
BaseRaycaster* BaseRaycaster::rootRaycaster() const {
    BaseRaycaster* root = const_cast<BaseRaycaster*>(this);
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject()) {
        for (const auto& c : g->components()) {
            if (auto* r = dynamic_cast<BaseRaycaster*>(c.get()); r && r->IsAlive()) root = r;
        }
    }
    return root;
}

// ---------------------------------------------------------------------------
// GraphicRaycaster

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* canvas = GetComponent<Canvas>().get();
    if (!canvas || canvas->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera().get();
}

int32_t GraphicRaycaster::sortOrderPriority() const {
    Canvas* canvas = GetComponent<Canvas>().get();
    // The mode comes from the root canvas but the order from this canvas, so a nested canvas
    // reports its own sorting order.
    if (canvas && canvas->rootCanvas()->renderMode() != RenderMode::WorldSpace) return canvas->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int32_t GraphicRaycaster::renderOrderPriority() const {
    Canvas* canvas = GetComponent<Canvas>().get();
    if (canvas && canvas->rootCanvas()->renderMode() != RenderMode::WorldSpace) return 0;
    return BaseRaycaster::renderOrderPriority();
}

// Appends to the list and leaves earlier entries in place, so one list can gather the hits of
// several raycasters.
void GraphicRaycaster::Raycast(PointerEventData& eventData, List<RaycastResult>& resultAppendList) {
    Canvas* canvas = GetComponent<Canvas>().get();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    std::vector<Graphic*> graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    if (graphics.empty()) return;

    Vector2 position = eventData.position();
    bool screenSpace = canvas->rootCanvas()->renderMode() != RenderMode::WorldSpace;
    if (screenSpace) {
        float w = static_cast<float>(Screen::width());
        float h = static_cast<float>(Screen::height());
        // The edges count as inside: on a screen 800 wide, x = 800 passes and x = 801 does not.
        if (position.x < 0.0f || position.x > w || position.y < 0.0f || position.y > h) return;
    }
    Camera* cam = eventCamera();

    struct Hit {
        Graphic* graphic;
        int32_t depth;
    };
    std::vector<Hit> hits;
    // The index is taken from the full drawn list before anything is skipped, so it equals
    // Graphic::depth() without a new walk for each graphic. The filter climb comes last, as it is
    // reached only by graphics under the pointer.
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget()) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), position, cam)) continue;
        if (!g->Raycast(position, cam)) continue;
        hits.push_back({g, static_cast<int32_t>(i)});
    }
    // Later graphics are drawn over earlier ones, so the deepest index comes first: hits at 1, 4
    // and 6 are reported as 6, 4, 1.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    for (const Hit& hit : hits) {
        Transform* t = hit.graphic->transform();
        if (m_IgnoreReversedGraphics && !screenSpace && cam) {
            // Facing away from the camera: the graphic's forward points back at it.
            Vector3 forward = t->rotation() * Vector3::forward();
            Vector3 toGraphic = t->position() - RectTransformUtility::ScreenPointToRay(cam, position).origin();
            // With forward (0, 0, 1) and the graphic 10 units ahead along z, the product is 10 and
            // the hit stays. Turned round it is -10 and the hit is dropped, as is an edge-on
            // graphic at 0.
            if (Vector3::Dot(forward, toGraphic) <= 0.0f) continue;
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(hit.graphic->gameObject());
        r.module = Ref<BaseRaycaster>(this);
        r.distance = 0.0f;
        r.screenPosition = position;
        // Counts what is already in the list: after three earlier results, the first hit here gets
        // index 3.
        r.index = static_cast<float>(resultAppendList.Count());
        r.depth = hit.depth;
        r.sortingLayer = canvas->sortingLayerID();
        r.sortingOrder = canvas->sortingOrder();
        r.worldNormal = -(t->rotation() * Vector3::forward());
        // Fills in r.worldPosition through its last argument, so it has to run before r is added.
        RectTransformUtility::ScreenPointToWorldPointInRectangle(hit.graphic->rectTransform(), position, cam, r.worldPosition);
        resultAppendList.Add(r);
    }
}

} // namespace Engine
