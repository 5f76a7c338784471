/*
 * Draws one aim at a time from an AimData. Each ShowAim first sends the old line back to the pool
 * and destroys the old area copies, then places line, markers and copies anew, so it can run again
 * without a HideAim in between. The pool and the markers may be unset and are then skipped, while
 * the ability and the game settings must exist. Area copies are instantiated rather than pooled,
 * and aoePreviews is the only record of them here, so a copy left out of it would not be destroyed
 * by ClearAoe.
 */
#include "game/battle/ability/AimView.h"

#include <algorithm>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/AimLine.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/GameSettings.h"

namespace DM {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(AimView, "DM") {
    type.Requires<AreaOfEffect>();
    type.Field("remainderLine", &AimView::remainderLine);
    type.Field("bounceMarker", &AimView::bounceMarker);
    type.Field("startMarker", &AimView::startMarker);
    type.Field("projectileLineMaterial", &AimView::projectileLineMaterial);
    type.Field("playerLineMaterial", &AimView::playerLineMaterial);
    type.Field("linePool", &AimView::linePool);
}

void AimView::ShowAim(std::shared_ptr<AimData> aimData) {
    // These checks come before anything is changed, so a rejected aim leaves the previous preview
    // standing.
    if (!aimData) throw Engine::ArgumentNullException("AimView.ShowAim: the aim is null.");
    if (!aimData->ability) throw Engine::ArgumentNullException("AimView.ShowAim: the aim has no ability.");
    Ref<GameSettings> settings = GameSettings::I();
    if (!settings) throw Engine::InvalidOperationException("AimView.ShowAim: the game settings are not loaded.");
    const float stepSize = settings->stepSize;

    if (linePool) linePool->DespawnAll();
    const Vector2 d = (aimData->endPos - aimData->startPos).normalized();
    const float length = Vector2::Distance(aimData->startPos, aimData->endPos);
    // Halfway from the ability's colour to white: a channel of 0.2 becomes 0.6.
    const Engine::Color colour = Engine::Color::Lerp(aimData->ability->bgColor(), Engine::Color::white(), 0.5f);

    if (linePool) {
        Ref<AimLine> segment = linePool->Spawn<AimLine>();
        if (segment && segment->line) {
            Ref<Engine::LineRenderer> line = segment->line;
            // The line starts a step ahead: the first step is the projectile's own body.
            line->positionCount(2);
            // The clamp keeps the line from starting beyond its end. With a step of 1, a leg of 5
            // starts 1 along; a leg of 0.4 starts at its own end point.
            line->SetPosition(0, Vector3(aimData->startPos + d * std::min(stepSize, length)));
            line->SetPosition(1, Vector3(aimData->endPos));
            const bool movesAvatar = aimData->ability->movementType == AbilityMovementType::Player;
            line->sharedMaterial(movesAvatar ? playerLineMaterial : projectileLineMaterial);
            // Twice the radius, so the line is as wide as the path the cast sweeps.
            line->startWidth(2.0f * aimData->radius);
            line->endWidth(2.0f * aimData->radius);
            line->startColor(colour);
            line->endColor(colour);
        }
    }

    if (bounceMarker) {
        bounceMarker->SetActive(aimData->showBounce);
        bounceMarker->transform()->position(Vector3(aimData->endPos));
        bounceMarker->transform()->up(Vector3(aimData->postDir));
    }

    ClearAoe();
    const std::shared_ptr<AoeData>& aoe = aimData->aoeData;
    if (aoe) {
        aoePreviews = std::make_shared<PreviewList>();
        switch (aoe->behavior) {
            case AoeBehavior::FirstImpact:
            case AoeBehavior::EveryImpact:
                // Only the first leg is predicted, so EveryImpact also gets a single copy, at the
                // first contact.
                if (aimData->showBounce) CreateAoePreview(aoe->prefab, aimData->endPos, aimData->direction, aoe->scale);
                break;
            case AoeBehavior::StepInterval:
            case AoeBehavior::Carried: {
                // A step of 0 would also keep the loop condition below true forever.
                if (stepSize <= 0.0f) break;  // no step ever falls inside the leg
                const bool everyStep = aoe->behavior == AoeBehavior::Carried || aoe->stepInterval <= 0;
                // Counts whole steps from the start, to at most one unit past the end. With a step
                // of 1, a leg of 4.5 and an interval of 2, k runs from 1 to 5 and copies appear at
                // 2 and 4.
                for (int32_t k = 1; static_cast<float>(k) * stepSize <= length + 1.0f; ++k) {
                    // everyStep is tested first, so an interval of 0 never reaches the modulo,
                    // which would divide by zero.
                    if (!everyStep && k % aoe->stepInterval != 0) continue;
                    const Vector2 at = aimData->startPos + aimData->direction * (static_cast<float>(k) * stepSize);
                    CreateAoePreview(aoe->prefab, at, aimData->direction, aoe->scale);
                }
                break;
            }
            case AoeBehavior::EndOfMove:
                // With a bounce shown the move goes on past endPos, so its end is not known here
                // and gets no copy.
                if (!aimData->showBounce) CreateAoePreview(aoe->prefab, aimData->endPos, aimData->direction, aoe->scale);
                break;
            default:
                Engine::Debug::LogWarning(Engine::String("AimView: no preview for area behaviour ") +
                                              Engine::String(std::to_string(static_cast<int32_t>(aoe->behavior))) + ".",
                                          this);
                break;
        }
    }

    if (remainderLine) remainderLine->enabled(false);
    if (startMarker) {
        startMarker->transform()->position(Vector3(aimData->startPos));
        startMarker->SetActive(aimData->startPos == aimData->endPos);
    }
}

void AimView::HideAim() {
    if (linePool) linePool->DespawnAll();
    if (bounceMarker) bounceMarker->SetActive(false);
    ClearAoe();
}

// Skips copies that are already gone. Dropping the list afterwards makes a repeated call harmless,
// which matters because ShowAim, HideAim and OnDisable all come through here.
void AimView::ClearAoe() {
    if (aoePreviews) {
        for (const Ref<AreaOfEffect>& preview : *aoePreviews)
            if (preview) Engine::Object::Destroy(Ref<Engine::Object>(preview->gameObject()));
    }
    aoePreviews = nullptr;
}

void AimView::CreateAoePreview(Ref<AreaOfEffect> prefab, Vector2 at, Vector2 direction, float scale) {
    if (!prefab) throw Engine::ArgumentNullException("AimView.CreateAoePreview: the area prefab is null.");
    Ref<AreaOfEffect> preview = Engine::Object::Instantiate(prefab);
    if (!aoePreviews) aoePreviews = std::make_shared<PreviewList>();
    // Listed before it is set up, so ClearAoe can still destroy the copy if a later step throws.
    aoePreviews->Add(preview);
    preview->ShowAsPreview();
    Engine::Transform* placed = preview->transform();
    placed->position(Vector3(at));
    placed->up(Vector3(direction));
    // Multiplies the copy's own scale instead of replacing it: a prefab scaled 2 with a factor of
    // 1.5 ends at 3.
    placed->localScale(placed->localScale() * scale);
}

// The copies are not created as children of this view, so disabling it would not take them along.
void AimView::OnDisable() { ClearAoe(); }

} // namespace DM
