/*
 * Works through the overlapped entities strictly in sequence, awaiting each death and each pause
 * before it looks at the next. Only entities with both a GlyphTile and a BeastScale are affected;
 * the scale is killed through its entity, while the glyph is destroyed separately at the end of
 * its turn.
 */
#include "game/battle/avatar/ArcaneEssence.h"

#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/KeShake.h"
#include "game/core/KeStampManager.h"
#include "game/core/ShakeDefinition.h"
#include "game/core/WorldCamera.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArcaneEssence, "DM") {
    type.Field("particlesPrefab", &ArcaneEssence::particlesPrefab);
    type.Field("shake", &ArcaneEssence::shake);
    type.Field("hitPause", &ArcaneEssence::hitPause);
}

Engine::Task<> ArcaneEssence::OnAoeOverlap(std::shared_ptr<EntityList> entities) {
    // The targets are copied before the first await, so changes to the shared list while scales
    // die cannot disturb the loop. A null list gives no targets and the task simply ends.
    const std::vector<Engine::Ref<Entity>> targets = entities ? entities->ToArray() : std::vector<Engine::Ref<Entity>>();
    for (const Engine::Ref<Entity>& target : targets) {
        // A target can disappear while an earlier one is being handled, so each is tested again on
        // its turn.
        if (!target) continue;
        Engine::Ref<GlyphTile> glyph = target->GetComponent<GlyphTile>();
        if (!glyph || !target->GetComponent<BeastScale>()) continue;

        Engine::Task<> died = target->Die({}, true, false, false, nullptr);
        co_await died;

        // The transform's position is only the fallback; a target with a Tile is marked at the
        // tile's centre, with z set to 0.
        Engine::Vector3 point = target->transform()->position();
        if (Engine::Ref<Tile> tile = target->GetComponent<Tile>()) {
            const Engine::Vector2 centre = tile->GetCenter();
            point = Engine::Vector3(centre.x, centre.y, 0.0f);
        }

        if (!particlesPrefab) throw Engine::NullReferenceException(name() + ": the arcane essence has no particles.");
        Engine::Ref<Engine::GameObject> particles =
            Engine::Object::Instantiate(particlesPrefab, point, Engine::Quaternion::identity());
        if (Engine::Ref<Engine::ParticleSystem> system = particles->GetComponent<Engine::ParticleSystem>())
            system->Play();

        // A missing camera shake only costs the shake.
        if (Engine::Ref<WorldCamera> camera = WorldCamera::I()) {
            if (Engine::Ref<KeShake> shaker = camera->GetComponentInChildren<KeShake>(true)) shaker->Shake(shake, 1.0f);
        }

        Engine::Ref<FightManager> fight = FightManager::I();
        if (!fight || !fight->arena) throw Engine::NullReferenceException(name() + ": the stamp needs the fight's arena.");
        Engine::Ref<VisualSettings> visuals = VisualSettings::I();
        if (!visuals) throw Engine::NullReferenceException(name() + ": the visual settings cannot be loaded.");
        KeStampManager::I()->Stamp(kStampText, visuals->genericStamp, Engine::Color::magenta(),
                                   particles->transform()->position(), {}, {}, fight->arena->bounds());

        // The pauses add up: with hitPause at 0.1, three shattered scales spend at least 0.3
        // seconds here.
        Engine::WaitForSeconds pause(hitPause);
        co_await pause;

        // The glyph may have gone meanwhile (another shot, the beast's own rules).
        if (glyph) glyph->Destroy();
    }
}

} // namespace DM
