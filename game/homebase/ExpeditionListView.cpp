/*
 * Turns the expeditions on offer into pooled panels, with a header wherever the biome changes, and
 * passes a panel's choice on through one event. A rebuild checks and sorts a copy, lets go of the
 * old panels, then spawns the new ones in order. Spawning only hands a panel its data, so Refresh
 * must follow to fill in what it shows.
 */
#include "game/homebase/ExpeditionListView.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "game/homebase/BiomeHeaderView.h"
#include "game/homebase/ExpeditionMenuView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ExpeditionListView, "DM") {
    type.Field("expeditionPanelPool", &ExpeditionListView::expeditionPanelPool);
    type.Field("biomeHeaderPool", &ExpeditionListView::biomeHeaderPool);
    type.Field("toggleButtonGroup", &ExpeditionListView::toggleButtonGroup);
    type.Field("moteDataLookup", &ExpeditionListView::moteDataLookup);
    type.Field("mapView", &ExpeditionListView::mapView);
}

void ExpeditionListView::OnEnable() {
    if (toggleButtonGroup) Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, PendingFocusPriority);
}

void ExpeditionListView::OnDisable() {
    if (toggleButtonGroup) Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
}

// The quest test is reached only on equal list orders: with biomes of order 1 and 2, a free hunt
// of the first still goes before a quest of the second. Both arguments need a biome, even where a
// quest would settle the order.
bool ExpeditionListView::ComesBefore(const std::shared_ptr<ExpeditionData>& a,
                                     const std::shared_ptr<ExpeditionData>& b) {
    const Ref<BiomeData> biomeA = a->biome();
    const Ref<BiomeData> biomeB = b->biome();
    if (!biomeA || !biomeB) throw NullReferenceException("An expedition on offer has no biome.");
    if (biomeA->listOrder != biomeB->listOrder) return biomeA->listOrder < biomeB->listOrder;
    if (a->hasQuest() != b->hasQuest()) return a->hasQuest();
    if (a->hasQuest()) return a->quest->name() < b->quest->name();
    return false;
}

void ExpeditionListView::SetExpeditions(const std::vector<std::shared_ptr<ExpeditionData>>& expeditions) {
    std::vector<std::shared_ptr<ExpeditionData>> sorted;
    sorted.reserve(expeditions.size());
    // Checked before anything is despawned, so a bad entry throws while the old list is still
    // intact.
    for (const std::shared_ptr<ExpeditionData>& e : expeditions) {
        if (!e) throw NullReferenceException("The expeditions on offer hold an empty entry.");
        if (!e->biome()) throw NullReferenceException("An expedition on offer has no biome.");
        sorted.push_back(e);
    }
    std::sort(sorted.begin(), sorted.end(), &ExpeditionListView::ComesBefore);

    // A pooled panel can come back for another expedition; a subscription left on it would report
    // one click twice once AddExpedition subscribes again.
    for (const Ref<ExpeditionPanelView>& panel : panels)
        if (panel) panel->onChooseExpedition -= {this, &ExpeditionListView::OnChooseExpedition};
    panels.clear();
    expeditionPanelPool->DespawnAll();
    biomeHeaderPool->DespawnAll();

    Ref<BiomeData> previous;
    bool first = true;
    for (const std::shared_ptr<ExpeditionData>& e : sorted) {
        const Ref<BiomeData> biome = e->biome();
        // Biomes A, A, B give two headers, one before the first A panel and one before B. The flag
        // covers the start, where there is no previous biome to compare with.
        if (first || biome != previous) {
            Ref<BiomeHeaderView> header = biomeHeaderPool->Spawn<BiomeHeaderView>();
            if (!header) throw NullReferenceException("The biome header pool gave no header.");
            header->SetBiome(biome);
        }
        first = false;
        previous = biome;
        AddExpedition(e);
    }

    Kelmo::ToggleButtonGroup::LoseFocusAll(ExpeditionMenuView::NavigationContext);
}

void ExpeditionListView::AddExpedition(const std::shared_ptr<ExpeditionData>& e) {
    Ref<MapPinView> mapPin;
    if (mapView) {
        const auto& pins = mapView->pinDictionary();
        // Without a map or a matching entry the pin stays empty, which the panel accepts. Keys
        // compare by pointer, so the list must be given the same expedition objects the map was
        // bound to.
        if (auto found = pins.find(e); found != pins.end()) mapPin = found->second;
    }
    Ref<ExpeditionPanelView> panel = expeditionPanelPool->Spawn<ExpeditionPanelView>();
    if (!panel) throw NullReferenceException("The expedition panel pool gave no panel.");
    if (!moteDataLookup) throw NullReferenceException("The expedition list has no mote lookup.");
    std::vector<Ref<SparkData>> motes;
    for (Mote mote : moteDataLookup->GetDroppedMoteTypes(e->biome(), e->beast()))
        motes.push_back(moteDataLookup->GetMoteData(mote));
    panel->Initialize(e, std::move(motes), mapPin);
    panels.push_back(panel);
    panel->onChooseExpedition += {this, &ExpeditionListView::OnChooseExpedition};
}

void ExpeditionListView::Refresh() {
    for (const Ref<ExpeditionPanelView>& panel : panels) panel->Refresh();
}

void ExpeditionListView::OnChooseExpedition(std::shared_ptr<ExpeditionData> e) { onChooseExpedition.Invoke(e); }

} // namespace DM
