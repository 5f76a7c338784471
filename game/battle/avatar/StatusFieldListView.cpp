/*
 * Turns the fight's field-added and field-removed events into one pooled HUD entry per kind of
 * field. Both handlers reduce a field to its base name and use that as the key into two
 * dictionaries: views holds the kinds now on screen, counts how many fields of each are
 * registered. An entry is spawned for the first field of a kind and returned to the pool with the
 * last.
 */
#include "game/battle/avatar/StatusFieldListView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusFieldListView, "DM") { type.Field("viewPool", &StatusFieldListView::viewPool); }

using Handler = Engine::Action<Engine::Ref<StatusField>>::Handler;

namespace {

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold in non-ASCII names.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    // Text made only of spaces gives an empty string here; going on would make substr throw.
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

} // namespace

void StatusFieldListView::Awake() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight) return;
    fight->onStatusFieldAdded += Handler(this, &StatusFieldListView::OnFieldAdded);
    fight->onStatusFieldRemoved += Handler(this, &StatusFieldListView::OnFieldRemoved);
}

void StatusFieldListView::OnDestroy() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight) return;
    fight->onStatusFieldAdded -= Handler(this, &StatusFieldListView::OnFieldAdded);
    fight->onStatusFieldRemoved -= Handler(this, &StatusFieldListView::OnFieldRemoved);
}

Engine::String StatusFieldListView::BaseName(const Engine::Ref<StatusField>& field) {
    if (!field) throw Engine::ArgumentNullException("StatusFieldListView.BaseName needs a status field.");
    const std::string name = field->gameObject()->name().str();
    // The marker is ASCII, so a byte-wise match ignoring ASCII case is culture-invariant.
    const size_t at = Lower(name).find(Lower(kCloneMarker));
    // Lowering keeps the length, so an index found in the lowered copy also fits the original:
    // "Fire (Clone)" is cut at 5 and trimmed to "Fire".
    return Engine::String(Trim(at == std::string::npos ? name : name.substr(0, at)));
}

void StatusFieldListView::OnFieldAdded(Engine::Ref<StatusField> field) {
    const Engine::String key = BaseName(field);
    if (views.ContainsKey(key)) {
        counts.Set(key, counts.ContainsKey(key) ? counts.Get(key) + 1 : 1);
        return;
    }
    Engine::Ref<StatusFieldView> view = viewPool->Spawn<StatusFieldView>();
    if (!view) throw Engine::InvalidOperationException("StatusFieldListView: the pool gave no status-field view.");
    view->SetData(field);
    views.Set(key, view);
    // Set rather than Add, because a count of 0 may remain from an earlier field of this kind.
    counts.Set(key, 1);
}

void StatusFieldListView::OnFieldRemoved(Engine::Ref<StatusField> field) {
    const Engine::String key = BaseName(field);
    if (!views.ContainsKey(key)) return;
    // With two fields of a kind, the first removal leaves 1 and the entry stays; the second leaves
    // 0 and the entry is despawned.
    const int32_t count = counts.Get(key) - 1;
    counts.Set(key, count);
    if (count > 0) return;
    viewPool->Despawn(views.Get(key));
    // Dropping the key lets the next field of this kind spawn an entry again.
    views.Remove(key);
}

} // namespace DM
