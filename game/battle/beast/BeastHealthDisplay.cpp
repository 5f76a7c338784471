/*
 * Mirrors one watched entity at a time. WatchEntity subscribes to the entity's health, and each
 * change leads to UpdateDisplay, which redraws everything from the current state instead of using
 * the change record. A change of glyph, protection or vital status raises no redraw from here, so
 * it shows at the next UpdateDisplay. Separately, Update corrects the overlay's direction and
 * mirroring every frame.
 */
#include "game/battle/beast/BeastHealthDisplay.h"

#include <cmath>
#include <utility>

#include "engine/core/Vector3.h"
#include "engine/text/Format.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/battle/fight/Entity.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"
#include "game/data/ArcaneGlyphsData.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastHealthDisplay, "DM") {
    type.Field("healthText", &BeastHealthDisplay::healthText);
    type.Field("glyphImage", &BeastHealthDisplay::glyphImage);
    type.Field("vitalMarker", &BeastHealthDisplay::vitalMarker);
    type.Field("canvas", &BeastHealthDisplay::canvas);
}

namespace {
using ChangeHandler = Engine::Delegate<void(std::shared_ptr<ResourceChangeRecord>)>;

// Keeps the size of magnitude and takes the sign of signOf; zero counts as positive.
float WithSign(float magnitude, float signOf) { return signOf < 0.0f ? -std::fabs(magnitude) : std::fabs(magnitude); }
} // namespace

int32_t BeastHealthDisplay::orderInLayer() const { return canvas->sortingOrder(); }

void BeastHealthDisplay::orderInLayer(int32_t value) { canvas->sortingOrder(value); }

void BeastHealthDisplay::Awake() {
    transform_ = Engine::Ref<Engine::Transform>(transform());
    parent_ = Engine::Ref<Engine::Transform>(transform_->parent());
}

void BeastHealthDisplay::OnDestroy() { StopWatchingEntity(); }

void BeastHealthDisplay::Update() {
    transform_->up(Engine::Vector3::up());
    if (!parent_) return;
    const Engine::Vector3 parentScale = parent_->lossyScale();
    Engine::Vector3 scale = transform_->localScale();
    // Copying the parent's sign cancels its mirroring: under a parent scale of -1, a local 0.5
    // becomes -0.5, and the product is positive again. The size of the scale is kept.
    scale.x = WithSign(scale.x, parentScale.x);
    scale.y = WithSign(scale.y, parentScale.y);
    transform_->localScale(scale);
}

void BeastHealthDisplay::WatchEntity(Engine::Ref<Entity> watched) {
    // The old subscription goes first, while health_ still points at the pool it was made on;
    // otherwise that pool would keep calling this display.
    if (entity || health_) StopWatchingEntity();
    glyphTile = watched->GetComponent<GlyphTile>();
    entity = std::move(watched);
    health_ = entity->health();
    if (health_) health_->onChange->Add(ChangeHandler(this, &BeastHealthDisplay::OnHealthChange));
    glyphColor = glyphImage->color();
    UpdateDisplay();
}

void BeastHealthDisplay::StopWatchingEntity() {
    // The handler is built anew, so removal relies on delegates matching by object and method. A
    // second call finds health_ empty and does nothing.
    if (health_) health_->onChange->Remove(ChangeHandler(this, &BeastHealthDisplay::OnHealthChange));
    health_.reset();
    entity = nullptr;
    glyphTile = nullptr;
}

void BeastHealthDisplay::OnHealthChange(std::shared_ptr<ResourceChangeRecord>) { UpdateDisplay(); }

void BeastHealthDisplay::UpdateDisplay() {
    Entity* watched = entity.get();
    if (!watched) return;
    const bool isScale = static_cast<bool>(watched->GetComponent<BeastScale>());

    std::shared_ptr<GlyphData> glyph = glyphTile ? glyphTile->glyph() : nullptr;
    glyphImage->gameObject()->SetActive(static_cast<bool>(glyph));
    if (glyph) glyphImage->sprite(glyph->sprite);
    // A scale keeps the glyph colour whether or not it is invulnerable; any other part needs both
    // invulnerability and a glyph tile.
    const bool protectedGlyph = watched->isInvulnerable && glyphTile;
    glyphImage->color(isScale || protectedGlyph ? glyphColor : Engine::Color::grey());

    bool vital = false;
    if (Engine::Ref<BeastCore> core = watched->GetComponent<BeastCore>()) {
        if (Engine::Ref<Battle::Beast> beast = core->beast()) vital = beast->vitalEntities().Contains(entity);
    }
    vitalMarker->SetActive(vital);

    std::shared_ptr<Resource> health = watched->health();
    // A scale with a maximum of 1 shows no number, while another part with that maximum does.
    // Glyph and marker are already drawn by now, so leaving early skips only the number.
    if (!health || (isScale && health->max() == 1)) {
        healthText->gameObject()->SetActive(false);
        return;
    }
    healthText->text(Engine::Format("{0}", health->amount()));
    healthText->gameObject()->SetActive(true);
}

} // namespace DM
