/*
 * Keeps cores invulnerable while living scales share their glyph. Start sorts the parts under this
 * object into core and scale groups by glyph id and listens for scale deaths, resurrections and
 * glyph tile removal. Each death or resurrection leads to UpdateCores, which recounts the living
 * scales from scratch, so no running count can drift. The subscription lists record what was
 * hooked up, so that OnDestroy can undo it.
 */
#include "game/battle/beast/BeastArcane.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastArcane, "DM") {}

namespace {
using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;
using PlainHandler = Engine::Delegate<Engine::Task<>()>;
using GlyphHandler = Engine::Delegate<void(Engine::Ref<GlyphTile>)>;

// Returns the same shared set that the dictionary holds, so adding to the result fills the stored
// group. A key not seen before gets an empty set first.
template <class Set>
std::shared_ptr<Set> GroupOf(Engine::Dictionary<Engine::String, std::shared_ptr<Set>>& groups,
                             const Engine::String& key) {
    std::shared_ptr<Set> group;
    if (!groups.TryGetValue(key, group)) {
        group = std::make_shared<Set>();
        groups.Add(key, group);
    }
    return group;
}
} // namespace

void BeastArcane::Start() {
    for (const Engine::Ref<GlyphTile>& glyphTile : GetComponentsInChildren<GlyphTile>()) {
        std::shared_ptr<GlyphData> glyph = glyphTile->glyph();
        if (!glyph) continue;
        Engine::Ref<BeastBreakable> part = glyphTile->GetComponent<BeastBreakable>();
        Engine::Ref<BeastCore> core = part ? part.As<BeastCore>() : Engine::Ref<BeastCore>();
        Engine::Ref<BeastScale> scale = part ? part.As<BeastScale>() : Engine::Ref<BeastScale>();
        if (core) {
            GroupOf(coresByGlyph, glyph->id)->Add(core);
        } else if (scale) {
            GroupOf(scalesByGlyph, glyph->id)->Add(scale);
            // Only scales are watched for death and resurrection, because a core's own death
            // doesn't change whether its group is protected.
            Subscribe(scale->entity());
        } else {
            Engine::Debug::LogWarning(
                Engine::String("Glyph tile " + glyphTile->name().str() + " is on neither a core nor a scale."),
                glyphTile.get());
        }
        // Reached by every tile that has a glyph, even one that got the warning, so each is also
        // recorded for the clean-up.
        glyphTile->onDestroyed.Add(GlyphHandler(this, &BeastArcane::RemoveGlyph));
        subscribedGlyphs_.Add(glyphTile);
    }
    // Sets the starting flags; without it they would stay as they were until the first scale died
    // or came back.
    UpdateCores();
}

void BeastArcane::OnDestroy() {
    // Unsubscribe removes entries from subscribedEntities_, so the loop walks a copy.
    Engine::List<Engine::Ref<Entity>> entities = subscribedEntities_;
    for (const Engine::Ref<Entity>& entity : entities) Unsubscribe(entity);
    for (const Engine::Ref<GlyphTile>& glyphTile : subscribedGlyphs_)
        if (glyphTile) glyphTile->onDestroyed.Remove(GlyphHandler(this, &BeastArcane::RemoveGlyph));
    subscribedGlyphs_.Clear();
}

void BeastArcane::Subscribe(const Engine::Ref<Entity>& entity) {
    if (!entity) return;
    entity->onDie->Add(DeathHandler(this, &BeastArcane::OnScaleDie));
    entity->onResurrect->Add(PlainHandler(this, &BeastArcane::OnScaleResurrect));
    subscribedEntities_.Add(entity);
}

void BeastArcane::Unsubscribe(const Engine::Ref<Entity>& entity) {
    // Runs backwards so that RemoveAt doesn't shift entries still to be visited. Matching by
    // identity also finds the entry of a destroyed entity, which is dropped without touching its
    // events.
    for (int32_t i = subscribedEntities_.Count() - 1; i >= 0; --i) {
        if (subscribedEntities_[i].identity() != entity.identity()) continue;
        subscribedEntities_.RemoveAt(i);
        if (!entity) continue;
        entity->onDie->Remove(DeathHandler(this, &BeastArcane::OnScaleDie));
        entity->onResurrect->Remove(PlainHandler(this, &BeastArcane::OnScaleResurrect));
    }
}

void BeastArcane::DropScale(const Engine::Ref<BeastScale>& scale) {
    for (const auto& pair : scalesByGlyph) pair.Value->Remove(scale);
    if (scale) Unsubscribe(scale->entity());
}

// A group with three scales, two of them dead, has living = 1 and its cores stay invulnerable;
// when the third dies, living is 0 and they open. A glyph with no scale group also counts 0. The
// flag is overwritten on each pass, but logged only when it changes.
void BeastArcane::UpdateCores() {
    for (const auto& group : coresByGlyph) {
        int32_t living = 0;
        std::shared_ptr<ScaleSet> scales;
        if (scalesByGlyph.TryGetValue(group.Key, scales))
            for (const Engine::Ref<BeastScale>& scale : *scales)
                if (IsScaleAlive(scale)) ++living;
        const bool protectedNow = living > 0;
        for (const Engine::Ref<BeastCore>& core : *group.Value) {
            if (!core || !core->entity()) continue;
            const bool was = core->entity()->isInvulnerable;
            core->entity()->isInvulnerable = protectedNow;
            if (core->healthDisplay) core->healthDisplay->UpdateDisplay();
            if (was != protectedNow)
                Engine::Debug::Log(Engine::String("Glyph " + group.Key.str() + " cores invulnerable: " +
                                                  (protectedNow ? "true" : "false")),
                                   this);
        }
    }
}

bool BeastArcane::IsScaleAlive(const Engine::Ref<BeastScale>& scale) {
    return scale && scale->entity() && scale->entity()->isAlive();
}

// The recount reads isAlive, so it relies on the dying entity already reporting dead when onDie
// runs. Dropping comes before the recount so that a removed scale isn't counted.
Engine::Task<> BeastArcane::OnScaleDie(std::shared_ptr<DeathRecord> record) {
    // A scale whose glyph tile went without announcing it leaves its groups
    // now, found by its own identity.
    Engine::Ref<Entity> dying = record ? record->entity : Engine::Ref<Entity>();
    if (dying && !dying->GetComponent<GlyphTile>()) DropScale(dying->GetComponent<BeastScale>());
    UpdateCores();
    return Engine::CompletedTask();
}

Engine::Task<> BeastArcane::OnScaleResurrect() {
    UpdateCores();
    return Engine::CompletedTask();
}

// The cores keep their present flag until the next UpdateCores. A core's tile only loses its
// subscription here; the core stays in its group.
void BeastArcane::RemoveGlyph(Engine::Ref<GlyphTile> glyphTile) {
    if (!glyphTile) return;
    Engine::Ref<BeastScale> scale = glyphTile->GetComponent<BeastScale>();
    if (scale) DropScale(scale);
    glyphTile->onDestroyed.Remove(GlyphHandler(this, &BeastArcane::RemoveGlyph));
    for (int32_t i = subscribedGlyphs_.Count() - 1; i >= 0; --i)
        if (subscribedGlyphs_[i].identity() == glyphTile.identity()) subscribedGlyphs_.RemoveAt(i);
}

} // namespace DM
