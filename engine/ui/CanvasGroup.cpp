/*
 * Announces changes to a group's settings and works out the combined values that apply to a
 * transform. The three static queries share ForEachGroup, which walks from the object up through
 * its parents. Nothing is cached, so each query reflects the hierarchy as it is at the call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

ENGINE_DEFINE_TYPE(CanvasGroup, "Engine") {
    type.Field("alpha", &CanvasGroup::alpha_, FieldAccess::Private);
    type.Field("interactable", &CanvasGroup::interactable_, FieldAccess::Private);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_, FieldAccess::Private);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_, FieldAccess::Private);
}

namespace {

// Calls fn(group) for each enabled group from `t`'s object upwards, stopping
// after a group that ignores its parents or when fn returns false.
template <class Fn>
void ForEachGroup(const Transform* t, Fn fn) {
    // With no transform no group is visited, and the queries return their defaults: alpha 1,
    // interaction allowed, raycasts blocked.
    if (!t) return;
    for (const GameObject* g = t->gameObject(); g; g = g->parentObject()) {
        bool stop = false;
        for (const auto& c : g->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // Tests enabled() alone, so a group on an inactive object still counts.
            if (!group || !group->IsAlive() || !group->enabled()) continue;
            if (!fn(*group)) return;
            // Only marks the stop, so any further groups on the same object are still visited
            // before the walk ends.
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

} // namespace

void CanvasGroup::alpha(float value) {
    if (alpha_ == value) return;
    alpha_ = value;
    Changed();
}

void CanvasGroup::interactable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    Changed();
}

void CanvasGroup::blocksRaycasts(bool value) {
    if (blocksRaycasts_ == value) return;
    blocksRaycasts_ = value;
    Changed();
}

void CanvasGroup::ignoreParentGroups(bool value) {
    if (ignoreParentGroups_ == value) return;
    ignoreParentGroups_ = value;
    Changed();
}

void CanvasGroup::Changed() {
    // A group that is not active and enabled stays silent; EngineEnable announces whatever was set
    // meanwhile.
    if (IsAlive() && isActiveAndEnabled()) UIBehaviour::SendCanvasGroupChanged(*gameObject());
}

void CanvasGroup::EngineEnable() { UIBehaviour::SendCanvasGroupChanged(*gameObject()); }
void CanvasGroup::EngineDisable() { UIBehaviour::SendCanvasGroupChanged(*gameObject()); }

float CanvasGroup::GetAlpha(const Transform* t) {
    float a = 1.0f;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25. The product is not clamped.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Transform* t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        if (!g.interactable()) allowed = false;
        // Returning false ends the walk, since one refusing group settles the answer.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const Transform* t) {
    bool blocks = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts()) blocks = false;
        return blocks;
    });
    return blocks;
}

} // namespace Engine
