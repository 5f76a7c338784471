/*
 * Keeps a row of pooled icons in step with the avatar's statuses. SetAvatar subscribes to the
 * added and removed events; the first spawns a view and stores it in views, and the second finds
 * that view by its status and gives it back. OnDestroy drops both subscriptions.
 */
#include "game/battle/avatar/StatusEffectListView.h"

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusEffectListView, "DM") { type.Field("viewPool", &StatusEffectListView::viewPool); }

using Handler = Avatar::StatusEffectEvent::AsyncHandler;

void StatusEffectListView::SetAvatar(Engine::Ref<Avatar> value) {
    avatar = std::move(value);
    if (!avatar) throw Engine::ArgumentNullException("StatusEffectListView.SetAvatar needs an avatar.");
    avatar->onStatusEffectAdded->Add(Handler(this, &StatusEffectListView::OnStatusEffectAdded));
    avatar->onStatusEffectRemoved->Add(Handler(this, &StatusEffectListView::OnStatusEffectRemoved));
}

Engine::Task<> StatusEffectListView::OnStatusEffectAdded(Engine::Ref<StatusEffect> effect) {
    // The event can arrive after the status has already left the avatar, and a view made then
    // could miss its removal and stay in the row.
    if (!avatar || !avatar->statusEffects.Contains(effect)) return Engine::CompletedTask();
    Engine::Ref<StatusEffectView> view = viewPool->Spawn<StatusEffectView>();
    if (!view) throw Engine::InvalidOperationException("StatusEffectListView: the pool gave no status view.");
    view->SetStatusEffect(effect);
    views.Add(view);
    return Engine::CompletedTask();
}

Engine::Task<> StatusEffectListView::OnStatusEffectRemoved(Engine::Ref<StatusEffect> effect) {
    for (int32_t i = 0; i < views.Count(); ++i) {
        if (views[i]->statusEffect() != effect) continue;
        // The view is handed back while the list still holds it; RemoveAt then shifts later
        // entries down, so the loop stops there instead of going on with a stale index.
        viewPool->Despawn(views[i]);
        views.RemoveAt(i);
        break;
    }
    return Engine::CompletedTask();
}

void StatusEffectListView::OnDestroy() {
    // Without an avatar there are no events to leave.
    if (!avatar) return;
    avatar->onStatusEffectAdded->Remove(Handler(this, &StatusEffectListView::OnStatusEffectAdded));
    avatar->onStatusEffectRemoved->Remove(Handler(this, &StatusEffectListView::OnStatusEffectRemoved));
}

} // namespace DM
