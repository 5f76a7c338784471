/*
 * Keeps the shared list of enabled event systems, moves the selection between objects and gathers
 * pointer hits in front-to-back order. The list's front entry is the current system; enabling
 * appends, disabling removes, and only the current one runs its input module in Update. A
 * selection change goes through ExecuteEvents, deselect before select, under a guard flag that
 * refuses nested changes. RaycastAll collects from the active raycasters and sorts with
 * RaycastBefore.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UIInputModule.h"

namespace Engine {

ENGINE_DEFINE_TYPE(EventSystem, "Engine") {
    type.Field("m_FirstSelected", &EventSystem::m_FirstSelected, FieldAccess::Protected);
    type.Field("m_sendNavigationEvents", &EventSystem::m_sendNavigationEvents, FieldAccess::Protected);
    type.Field("m_DragThreshold", &EventSystem::m_DragThreshold, FieldAccess::Protected);
}

namespace {

std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Returns true when a belongs in front of b. The first differing key decides: raycaster sort
// priority, render priority, sortingOrder and depth favour the higher value, distance the lower.
// If they all tie, the lower index wins; for example, distances 2 and 5 put the hit at 2 first
// when the earlier keys are equal.
bool RaycastBefore(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.get();
    BaseRaycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        if (ma->sortOrderPriority() != mb->sortOrderPriority()) return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority()) return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depths compare only within one root raycaster (one canvas tree).
    if (a.depth != b.depth && ma && mb && ma->rootRaycaster() == mb->rootRaycaster()) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

} // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    // References that read as null are dropped first, so the front entry is a live system whenever
    // the list isn't empty.
    std::erase_if(list, [](const Ref<EventSystem>& e) { return !e; });
    return list.empty() ? nullptr : list.front().get();
}

void EventSystem::current(EventSystem* value) {
    auto& list = Systems();
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<EventSystem>& e) { return e == value; });
    if (it == list.end()) return;
    // Copied before the erase, which invalidates the iterator. A system that isn't in the list was
    // already turned away above, so this only reorders enabled ones.
    Ref<EventSystem> moved = *it;
    list.erase(it);
    list.insert(list.begin(), moved);
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    // Removing any earlier entry for this system keeps it in the list once. Appending it at the
    // back leaves an already enabled system current.
    std::erase_if(list, [this](const Ref<EventSystem>& e) { return !e || e == this; });
    list.push_back(Ref<EventSystem>(this));
}

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& e) { return !e || e == this; });
}

void EventSystem::Update() {
    if (current() != this) return;
    if (UIInputModule* module = currentInputModule(); module && module->IsActive()) module->Process();
}

// Picks the first live, enabled module in component order, looked up afresh on each call, so
// adding or disabling a module takes effect at once.
UIInputModule* EventSystem::currentInputModule() const {
    for (const auto& c : gameObject()->components()) {
        if (auto* m = dynamic_cast<UIInputModule*>(c.get()); m && m->IsAlive() && m->isActiveAndEnabled()) return m;
    }
    return nullptr;
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected) {
    // One event data object is built on first use and reused, hence the reset before each
    // selection.
    if (!m_DummyData) m_DummyData = std::make_unique<BaseEventData>(this);
    m_DummyData->Reset();
    SetSelectedGameObject(selected, m_DummyData.get());
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected, BaseEventData* pointer) {
    if (m_SelectionGuard) {
        Debug::LogError("Attempting to select " + (selected ? selected->ToString() : String("null")) +
                            " while already selecting an object.",
                        this);
        return;
    }
    // Falls back to the overload that supplies the shared data, which calls back here with a
    // non-null pointer. The guard isn't set yet, so that second call gets through.
    if (!pointer) {
        SetSelectedGameObject(selected);
        return;
    }
    m_SelectionGuard = true;
    // The same object, or two references that both read as null.
    if (selected == m_CurrentSelected) {
        m_SelectionGuard = false;
        return;
    }
    Ref<GameObject> previous = m_CurrentSelected;
    ExecuteEvents::Execute(previous, *pointer, ExecuteEvents::deselectHandler);
    // Assigned between the two events: OnDeselect handlers still read the old object as selected,
    // while OnSelect handlers already read the new one.
    m_CurrentSelected = selected;
    ExecuteEvents::Execute(m_CurrentSelected, *pointer, ExecuteEvents::selectHandler);
    m_SelectionGuard = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, List<RaycastResult>& raycastResults) {
    // Cleared up front, so hits left from an earlier call never mix with this one's.
    raycastResults.Clear();
    for (const auto& r : BaseRaycaster::GetRaycasters()) {
        BaseRaycaster* raycaster = r.get();
        if (!raycaster || !raycaster->IsActive()) continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    raycastResults.Sort(&RaycastBefore);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    UIInputModule* module = currentInputModule();
    return module && module->IsPointerOverGameObject(pointerId);
}

} // namespace Engine
