/*
 * Keeps the fog, the cover and the object picture of one region cell in step with that cell's
 * state. SetCell paints the full state once; after that the cell's callbacks drive the view,
 * onChangeVisibility through the overlay rules and the object, onChangeObject through the object
 * alone. Subscriptions follow the enabled state, and listening_ records which cell holds them, so
 * adding and removing handlers stay paired when the view is bound to another cell.
 */
#include "game/expedition/RegionCellView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionView.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionCellView, "DM") {
    type.Field("fogObject", &RegionCellView::fogObject);
    type.Field("unexploredObject", &RegionCellView::unexploredObject);
    type.Field("objectView", &RegionCellView::objectView);
}

namespace {
bool ShowsThroughFog(const RegionCell& cell) {
    const RegionObject* obj = cell.regionObject().get();
    return obj && obj->visibleInFog;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* shown = object.get()) shown->SetActive(active);
}
} // namespace

Engine::String RegionCellView::CoordsText(Engine::Vector3Int coords) {
    return "(" + Engine::ToString(coords.x) + ", " + Engine::ToString(coords.y) + ", " + Engine::ToString(coords.z) + ")";
}

void RegionCellView::OnEnable() { StartListeners(); }

void RegionCellView::OnDisable() { StopListeners(); }

void RegionCellView::StartListeners() {
    // Returns early before the first SetCell and when this cell is already followed, so OnEnable
    // and SetCell can both call it without adding the handlers twice.
    if (!cell_ || listening_ == cell_) return;
    StopListeners();
    cell_->onChangeVisibility += {this, &RegionCellView::OnChangeVisibility};
    cell_->onChangeObject += {this, &RegionCellView::OnChangeObject};
    listening_ = cell_;
}

void RegionCellView::StopListeners() {
    if (!listening_) return;
    listening_->onChangeVisibility -= {this, &RegionCellView::OnChangeVisibility};
    listening_->onChangeObject -= {this, &RegionCellView::OnChangeObject};
    listening_.reset();
}

void RegionCellView::SetCell(std::shared_ptr<RegionCell> cell, Engine::Ref<RegionView> regionView) {
    if (!cell) throw Engine::ArgumentNullException("A cell view needs a cell.");
    if (!regionView) throw Engine::ArgumentNullException("A cell view needs its map view.");
    // The former cell is let go here, since StartListeners below runs only for an active view.
    StopListeners();
    cell_ = std::move(cell);
    regionView_ = std::move(regionView);

    transform()->localPosition(regionView_->CoordsToWorld(cell_->coords()));
    gameObject()->name(CoordsText(cell_->coords()));
    ApplyDisplayRules();

    const Engine::Ref<RegionObject>& obj = cell_->regionObject();
    // The conditional spans the whole ||, so a cell neither in sight nor showing through fog
    // passes an empty reference.
    objectView->SetObject(cell_->canSee() || ShowsThroughFog(*cell_) ? obj : Engine::Ref<RegionObject>());
    if (RegionObject* held = obj.get()) held->SetIsInFog(false);
    // A view bound while inactive starts following its cell when enabled.
    if (isActiveAndEnabled()) StartListeners();
}

void RegionCellView::ApplyDisplayRules() {
    const bool throughFog = ShowsThroughFog(*cell_);
    // Cover and fog exclude each other. Out of sight, with nothing showing through, wasVisible
    // false gives the cover and wasVisible true gives the fog.
    const bool unexplored = !throughFog && !cell_->wasVisible();
    SetActive(unexploredObject, unexplored);
    SetActive(fogObject, !cell_->canSee() && !throughFog && !unexplored);
}

void RegionCellView::OnChangeVisibility() {
    if (!cell_) return;
    ApplyDisplayRules();
    const Engine::Ref<RegionObject>& obj = cell_->regionObject();
    if (cell_->isVisible()) {
        objectView->SetObject(obj);
        if (RegionObject* shown = obj.get()) shown->SetIsInFog(false);
    } else if (cell_->wasVisible()) {
        // objectView is left alone here, which keeps the last picture; only the object is told
        // about the fog.
        if (RegionObject* hidden = obj.get()) hidden->SetIsInFog(true);
    }
}

void RegionCellView::OnChangeObject() {
    if (!cell_) return;
    const Engine::Ref<RegionObject>& obj = cell_->regionObject();
    if (cell_->canSee() || ShowsThroughFog(*cell_)) objectView->SetObject(obj);
}

} // namespace DM
