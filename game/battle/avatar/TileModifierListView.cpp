/*
 * Keeps one pooled HUD entry per concrete class of tile modifier on a beast. SetBeast subscribes
 * to the beast's added and removed events, and those two handlers do the rest through the
 * modifierViews table. Modifiers are not counted: the first added event of a kind creates its
 * entry, and the next removed event of that kind takes it down.
 */
#include "game/battle/avatar/TileModifierListView.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/avatar/TileModifierView.h"
#include "game/battle/beast/Beast.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileModifierListView, "DM") { type.Field("modifierPool", &TileModifierListView::modifierPool); }

namespace {
using ModifierHandler = AsyncCallback<Engine::Ref<TileModifier>>::SyncHandler;
}  // namespace

void TileModifierListView::SetBeast(Engine::Ref<Battle::Beast> beast_) {
    if (!beast_) throw Engine::ArgumentNullException(name() + ": the modifier list follows a beast.");
    // Kept so that OnDestroy can take the same two handlers off this beast.
    beast = std::move(beast_);
    beast->onTileModifierAdded->Add(ModifierHandler(this, &TileModifierListView::OnTileModifierAdded));
    beast->onTileModifierRemoved->Add(ModifierHandler(this, &TileModifierListView::OnTileModifierRemoved));
}

void TileModifierListView::OnTileModifierAdded(Engine::Ref<TileModifier> modifier) {
    if (!modifier) return;
    // The null test above must come first, as typeid has to look at the object to find its
    // concrete class.
    const std::type_index kind(typeid(*modifier));
    // A second modifier of the same kind adds nothing; the entry goes on showing the first one's
    // data.
    if (modifierViews.ContainsKey(kind)) return;
    if (!modifierPool) throw Engine::NullReferenceException(name() + ": the modifier list has no pool.");
    Engine::Ref<TileModifierView> view = modifierPool->Spawn<TileModifierView>();
    if (!view) throw Engine::NullReferenceException(name() + ": the pool gave no modifier view.");
    view->SetData(modifier);
    // Stored only once the view is filled, so a failed spawn leaves no entry behind and a later
    // event can try again.
    modifierViews.Add(kind, view);
}

void TileModifierListView::OnTileModifierRemoved(Engine::Ref<TileModifier> modifier) {
    if (!modifier) return;
    const std::type_index kind(typeid(*modifier));
    Engine::Ref<TileModifierView> view;
    if (!modifierViews.TryGetValue(kind, view)) return;
    if (view && modifierPool) modifierPool->Despawn(view);
    // The key goes even if there was no view or pool to despawn with; otherwise the kind could not
    // be listed again.
    modifierViews.Remove(kind);
}

void TileModifierListView::OnDestroy() {
    // Without a beast nothing was subscribed.
    if (!beast) return;
    beast->onTileModifierAdded->Remove(ModifierHandler(this, &TileModifierListView::OnTileModifierAdded));
    beast->onTileModifierRemoved->Remove(ModifierHandler(this, &TileModifierListView::OnTileModifierRemoved));
}

} // namespace DM
