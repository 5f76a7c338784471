/*
 * Predicts what a shot would do to a fight and puts a number on it, working on a copied picture of
 * the board. Board::Read takes that picture, PictureFlights turns an ability and an angle into
 * flights, and JudgeShot pays the cost on a copy and lets a Judge apply the ability's own events
 * and effects while Forecast moves each flight. Gains scores the difference between the two
 * boards, and TerminalValue scores where the avatar is left standing. BestFollowUp adds these two
 * up to find the best next shot. Copies of a board share one layout, so whatever a shot can change
 * has to live on Board itself.
 */
#include "app/FightMind.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/ability/AbilityEndEvent.h"
#include "game/battle/ability/ApplyEssenceEffect.h"
#include "game/battle/ability/ApplyPlayerStatusEffect.h"
#include "game/battle/ability/ApplyTileModifierEffect.h"
#include "game/battle/ability/AbilityStartEvent.h"
#include "game/battle/ability/BounceCountCondition.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/IsGrindingCondition.h"
#include "game/battle/ability/StepsTakenCondition.h"
#include "game/battle/ability/PlayerAbilityEffectCondition.h"
#include "game/battle/ability/BuildupConditionEffect.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/DamageAdjacentTilesEffect.h"
#include "game/battle/ability/DamageByDistanceEffect.h"
#include "game/battle/ability/DamageByHealthPercentEffect.h"
#include "game/battle/ability/DamageEffect.h"
#include "game/battle/ability/DealtDamageEvent.h"
#include "game/battle/ability/DistractBeastEffect.h"
#include "game/battle/ability/GainActionsEffect.h"
#include "game/battle/ability/GainAmmoEffect.h"
#include "game/battle/ability/GainBlockEffect.h"
#include "game/battle/ability/GainChargeEffect.h"
#include "game/battle/ability/GainHealthEffect.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/MultiAoeDamage.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/battle/ability/PlayerAbilityProjectile.h"
#include "game/battle/ability/ProjectileAoeOverlapEvent.h"
#include "game/battle/ability/ModifyAbilityCounterEffect.h"
#include "game/battle/ability/ModifyRemainingStepsEffect.h"
#include "game/battle/ability/VariableCounterCondition.h"
#include "game/data/AbilityVariable.h"
#include "game/data/AbilityData.h"
#include "game/data/VariableReference.h"
#include "game/battle/ability/ModifySpeedEffect.h"
#include "game/battle/ability/ProjectileEndMoveEvent.h"
#include "game/battle/ability/ProjectileTakeStepEvent.h"
#include "game/battle/ability/StopMovingEffect.h"
#include "game/core/ModifyInt.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/ability/ProjectilePierceEvent.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/ability/ShootModifications.h"
#include "game/battle/ability/SpawnAoe.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/BowViewController.h"
#include "game/battle/avatar/DaggerViewController.h"
#include "game/battle/avatar/HammerViewController.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/SpellbookViewController.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/avatar/SwordViewController.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastArcane.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastPart.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/TileDamageEffect.h"
#include "game/core/Resource.h"
#include "game/data/BeastConditionType.h"
#include "game/state/BeastStats.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Runner {

using Engine::Ref;
using Engine::Vector2;

namespace {

// ---------------------------------------------------------------------------
// What things are worth. A win outweighs everything; dying outweighs every
// gain but a win; a vital core's health is the fight's real progress; the
// rest breaks ties and builds towards it.
constexpr double kWin = 1000.0;
// Per point of health: 3 points off a vital tile are worth 90, and if they break it kVitalBroken
// makes it 110, before any win is counted.
constexpr double kVitalHealth = 30.0;
constexpr double kVitalBroken = 20.0;
// For cores that are not vital. Gains tests vital first, so a core that is also vital is paid at
// the vital rates alone.
constexpr double kCoreHealth = 4.0;
constexpr double kCoreBroken = 15.0;
// A broken core refills the rampage counter: worth most when the beast is about to flee.
constexpr double kCoreBrokenBeforeFlight = 40.0;
// A shielded core laid open (its glyph's last scale broken).
constexpr double kVitalOpened = 20.0;
constexpr double kCoreOpened = 5.0;
constexpr double kPartBroken = 1.0;
// A broken part next to a living vital core bares it for the next shot.
constexpr double kPartBaresVital = 2.5;
// Paid while the part survives the shot; a part that breaks earns the flat kPartBroken instead,
// however much health it lost.
constexpr double kPartHealth = 0.5;
// Counts for block taken from any tile, vital and core ones included, on top of what their lost
// health is worth.
constexpr double kBlockStripped = 0.2;
// A condition bar filled by the whole of its length.
constexpr double kBuildupBar = 8.0;
// A condition gained: stun and slow spare the avatar this round's strike
// (the standing counts that), scar stops regrowth, weak halves the strikes.
constexpr std::array<double, 5> kConditionGained = {3.0, 15.0, 10.0, 20.0, 10.0};
constexpr double kAmmo = 3.0;
constexpr double kCharge = 0.3;
constexpr double kAction = 10.0;
// Block and restored health are scored from the judge's tallies, not from the difference of the
// boards as ammo, charge and actions are.
constexpr double kBlockGained = 0.3;
constexpr double kHealthRestored = 8.0;
// What the mind cannot weigh in full: a status on the avatar, a modifier on a
// part, the essence run at a contact. Enough to fire them when nothing else is.
constexpr double kStatusGiven = 1.0;
constexpr double kModifierPlaced = 0.5;
constexpr double kEssenceRun = 0.5;
// Standing: each point of health a strike takes, and death.
constexpr double kHurt = 25.0;
// Charged once, on top of kHurt for each point lost. It stays below kWin, so a shot that wins is
// still preferred to one that merely survives.
constexpr double kDeath = 500.0;
// Standing in a status field (its effects are the beast's, and none helps).
constexpr double kInField = 6.0;
// Standing of an avatar that moves with its shots: nearer the vital core is better placed.
constexpr double kDistancePerStep = 0.5;

// A missing resource reads as 0, so callers can ask for the block, ammo or charge of something
// that has none without testing first.
int32_t Amount(const std::shared_ptr<DM::Resource>& r) { return r ? r->amount() : 0; }

Vector2 Flat(Engine::Vector3 v) { return Vector2(v.x, v.y); }

// Evaluates effects on a board while shots fly over it.
class Judge : public FlightWorld {
public:
    // Effects are written straight into this board, so the caller hands in a copy it is willing to
    // change. Both references must outlive the judge.
    Judge(Board& board, DM::PlayerAbility& ability) : board_(board), ability_(ability) {}

    // Asks the board being judged, so a part broken earlier in the flight, or by an earlier
    // projectile of the same use, already counts as gone.
    bool IsGone(const Engine::Collider2D& collider) const override { return board_.Passable(collider); }

    // Weighs only the entries from first and firstBoundary on, so what earlier frames added is not
    // applied twice. Steps run before impacts, so a step effect can change a counter or the board
    // before this frame's contacts are judged.
    void OnFrame(ShotPath& path, size_t first, size_t firstBoundary, FlightChange& change) override {
        // Stop, speed and step effects reach the shot through this pointer. It is cleared on the
        // way out, so the same effects do nothing when a start or end event raises them.
        change_ = &change;
        for (size_t k = firstBoundary; k < path.boundaries.size(); ++k) {
            here_ = path.boundaries[k];
            // Boundary k closes step k + 1: at boundaries[0] the shot has moved one step.
            stepsMoved_ = static_cast<int32_t>(k + 1);
            for (const Ref<DM::PlayerAbilityEvent>& event : ability_.events())
                if (event && dynamic_cast<DM::ProjectileTakeStepEvent*>(event.get())) Run(*event, nullptr);
        }
        for (size_t k = first; k < path.impacts.size(); ++k) Impact(path.impacts[k]);
        change_ = nullptr;
    }

    // Has to run before each flight's forecast. It resets the path, the position, the steps and
    // the area, while the tallies, the counters and the board carry over, because all projectiles
    // of one use add up.
    void Begin(const Ref<DM::Projectile>& projectile, const FlightStart& start) {
        projectile_ = projectile;
        movePath_ = std::make_shared<DM::MovePath>(start.position, start.direction);
        here_ = start.position;
        stepsMoved_ = 0;
        // The shot's area: the projectile's own, or the one the ability lends it.
        aoe_ = projectile ? projectile->aoeData : nullptr;
        const std::shared_ptr<DM::PlayerAbilityProjectile>& data = ability_.projectileData;
        if (!aoe_ && data && data->isAoe) aoe_ = data->aoeData;
    }

    // The areas a flight leaves along its path and at its end, then its end event.
    void End(const ShotPath& path) {
        // The last contact may have left these two at an earlier point of the flight; the end
        // effects have to see its final place and step count.
        here_ = path.end;
        stepsMoved_ = path.stepsMoved;
        if (aoe_ && aoe_->prefab) {
            switch (aoe_->behavior) {
                // With an interval of 2 and five boundaries the area opens at k = 1 and k = 3,
                // after steps 2 and 4. The test for a positive interval also keeps the modulo from
                // dividing by zero.
                case DM::AoeBehavior::StepInterval:
                    for (size_t k = 0; k < path.boundaries.size(); ++k)
                        if (aoe_->stepInterval > 0 && static_cast<int32_t>(k + 1) % aoe_->stepInterval == 0)
                            Area(path.boundaries[k], aoe_->prefab, aoe_->scale);
                    break;
                // Everything the moving area met is gathered first and raised as a single overlap
                // at the end, so a tile covered at three boundaries is hit once, not three times.
                case DM::AoeBehavior::Carried: {
                    std::vector<int32_t> met;
                    for (Vector2 at : path.boundaries)
                        for (int32_t i : InArea(at, aoe_->prefab, aoe_->scale))
                            if (std::find(met.begin(), met.end(), i) == met.end()) met.push_back(i);
                    Overlap(path.end, met);
                    break;
                }
                case DM::AoeBehavior::EndOfMove: Area(path.end, aoe_->prefab, aoe_->scale); break;
                // The two impact behaviours land here because Impact has already weighed them
                // while the shot was flying.
                default: break;
            }
        }
        // Raised after the areas, so end-of-move effects and their conditions see the board with
        // the areas' damage on it.
        Raise<DM::ProjectileEndMoveEvent>();
    }

    // Events without a contact (the ability's start and end, a shot's end).
    template <class Event>
    void Raise() {
        // The null record makes effects that need struck entities return without doing anything,
        // and makes resource gains count for one hit.
        for (const Ref<DM::PlayerAbilityEvent>& event : ability_.events())
            if (event && dynamic_cast<Event*>(event.get())) Run(*event, nullptr);
    }

    // Health taken from beast tiles, after block and without overkill. The avatar's own loss goes
    // to selfHurt, and parts shattered along with a core add nothing here.
    int32_t damage = 0;
    // Tile indexes in the order they broke, a core before the parts it shatters. A tile appears
    // once, since a dead one can neither be damaged nor shattered again.
    std::vector<int32_t> broken;
    int32_t ammoGained = 0;
    int32_t chargeGained = 0;
    int32_t actionsGained = 0;
    int32_t blockGained = 0;
    int32_t healed = 0;
    int32_t statuses = 0;
    int32_t modifiers = 0;
    int32_t essences = 0;
    // Health the ability's own hits take from the avatar (its areas reach it too).
    int32_t selfHurt = 0;

private:
    // Replays one forecast contact as the events the ability would raise. A step inside goes to
    // the pierce events; any other contact goes to the impact events and also joins the move path
    // that the bounce conditions read.
    void Impact(const ForecastImpact& impact) {
        auto record = std::make_shared<DM::ImpactRecord>(projectile_, impact.pos, impact.preDir, impact.postDir,
                                                         impact.normal, impact.hitCount, impact.isPierce,
                                                         impact.isGrind, false);
        record->didHitArena = impact.didHitArena;
        for (const Ref<DM::Entity>& hit : impact.hits) record->AddEntity(hit);
        // Added before the handlers run, so a condition that looks at the path during this contact
        // already finds the contact in it.
        if (!impact.isStepInside) movePath_->AddImpact(record);
        // Remembered to tell whether this contact took any health. A hit swallowed whole by block
        // leaves the tally as it was and raises no dealt-damage event, and damage done by those
        // handlers does not raise the event again.
        const int32_t before = damage;
        here_ = impact.pos;
        stepsMoved_ = impact.stepsMoved;
        grinding_ = impact.isGrind;
        for (const Ref<DM::PlayerAbilityEvent>& event : ability_.events()) {
            if (!event) continue;
            const bool answers = impact.isStepInside ? dynamic_cast<DM::ProjectilePierceEvent*>(event.get()) != nullptr
                                                     : dynamic_cast<DM::ProjectileImpactEvent*>(event.get()) != nullptr;
            if (answers) Run(*event, record);
        }
        if (damage > before && record->canDoDamage())
            for (const Ref<DM::PlayerAbilityEvent>& event : ability_.events())
                if (event && dynamic_cast<DM::DealtDamageEvent*>(event.get())) Run(*event, record);
        // The area a contact flashes, before the contact's own handlers in the flight; weighed after them here.
        if (!impact.isStepInside && aoe_ && aoe_->prefab &&
            ((aoe_->behavior == DM::AoeBehavior::FirstImpact && impact.index == 0) ||
             aoe_->behavior == DM::AoeBehavior::EveryImpact))
            Area(impact.pos, aoe_->prefab, aoe_->scale);
    }

    // The living beast tiles an area of that prefab and scale covers there;
    // kAvatar stands for the avatar (where this picture has it) when the area reaches it.
    static constexpr int32_t kAvatar = -2;
    std::vector<int32_t> InArea(Vector2 at, const Ref<DM::AreaOfEffect>& prefab, float scale) const {
        std::vector<int32_t> inside;
        const float radius = AreaRadius(prefab) * scale;
        // A missing prefab or shape has radius 0 and covers nothing, not even an avatar standing
        // on the spot.
        if (radius <= 0.0f) return inside;
        for (const Ref<Engine::Collider2D>& collider : Engine::Physics2D::OverlapCircleAll(at, radius)) {
            // The physics query answers for the live scene, which knows nothing of parts broken in
            // the picture, so the pictured board has the last word here and in the test for life
            // below.
            if (!collider || board_.Passable(*collider)) continue;
            Ref<DM::Entity> entity = collider->GetComponent<DM::Entity>();
            const int32_t i = entity ? board_.layout->IndexOf(entity.get()) : -1;
            // Two colliders can lead to one index, for instance a redirect tile and its target,
            // and the search keeps that tile from being listed and hit twice.
            if (i >= 0 && board_.Alive(i) && std::find(inside.begin(), inside.end(), i) == inside.end()) inside.push_back(i);
        }
        // The avatar moving with the shot is where the shot is.
        const Vector2 avatar = ability_.movementType == DM::AbilityMovementType::Player ? here_ : board_.avatar;
        // The avatar counts as a circle: an area of radius 1.5 reaches an avatar of radius 0.5 up
        // to a distance of 2. Its mark of -2 differs from the -1 IndexOf gives for no tile, so
        // Overlap can turn it back into the avatar's entity.
        if (board_.layout->avatarEntity && Vector2::Distance(avatar, at) <= radius + board_.layout->avatarRadius)
            inside.push_back(kAvatar);
        return inside;
    }

    void Area(Vector2 at, const Ref<DM::AreaOfEffect>& prefab, float scale) { Overlap(at, InArea(at, prefab, scale)); }

    // The area's overlap: the ability's area events with a record of the tiles in it.
    void Overlap(Vector2 at, const std::vector<int32_t>& inside) {
        // An area with nothing in it raises no event at all, so even effects that need no target,
        // such as a gain of block, do not fire.
        if (inside.empty()) return;
        // An area opened by the ability's start event comes before the first Begin, when there is
        // no path yet; a fixed direction to the right stands in.
        const Vector2 dir = movePath_ ? movePath_->startDir() : Vector2(1.0f, 0.0f);
        // The number of entities inside becomes the record's hit count, which Apply uses to
        // multiply resource gains.
        auto record = std::make_shared<DM::ImpactRecord>(projectile_, at, dir, dir, -dir,
                                                         static_cast<int32_t>(inside.size()), false, false, true);
        for (int32_t i : inside)
            record->AddEntity(i == kAvatar ? board_.layout->avatarEntity : board_.layout->tiles[static_cast<size_t>(i)].entity);
        // Effects of the overlap work from the area's centre. The shot's own place is put back
        // afterwards, since the rest of the contact or flight still needs it.
        const Vector2 was = here_;
        here_ = at;
        for (const Ref<DM::PlayerAbilityEvent>& event : ability_.events())
            if (event && dynamic_cast<DM::ProjectileAoeOverlapEvent*>(event.get())) Run(*event, record);
        here_ = was;
    }

    // The size of an area prefab's shape: the radius of a circle, else the farthest corner.
    static float AreaRadius(const Ref<DM::AreaOfEffect>& prefab) {
        if (!prefab) return 0.0f;
        Ref<Engine::Collider2D> shape = prefab->overlapCollider ? prefab->overlapCollider : prefab->GetComponent<Engine::Collider2D>();
        if (!shape) return 0.0f;
        // The larger axis sets the size, so an unevenly scaled shape is judged by the wider circle
        // around it.
        const Engine::Vector3 s = shape->transform()->localScale();
        const float grow = std::max(std::fabs(s.x), std::fabs(s.y));
        float reach = 0.0f;
        if (auto* circle = dynamic_cast<Engine::CircleCollider2D*>(shape.get())) {
            reach = circle->radius();
        } else if (auto* box = dynamic_cast<Engine::BoxCollider2D*>(shape.get())) {
            // Half the diagonal: a box of 3 by 4 reaches 2.5. The area is treated as a circle, so
            // it reaches somewhat past the box's sides.
            reach = 0.5f * box->size().magnitude();
        } else if (auto* polygon = dynamic_cast<Engine::PolygonCollider2D*>(shape.get())) {
            for (Vector2 p : polygon->points()) reach = std::max(reach, p.magnitude());
        }
        // Adding the whole length of the offset keeps the shape inside the circle whichever way it
        // is shifted. A circle of radius 1 with an offset of 0.5, scaled by 2, gives 3.
        return (reach + shape->offset().magnitude()) * grow;
    }

    // Applies the effects that sit on the event's object and that the event accepts as its
    // handlers, in the order they are found. Conditions are tested right before each effect, so an
    // earlier effect that changes a counter can open or close a later one.
    void Run(DM::PlayerAbilityEvent& event, const std::shared_ptr<DM::ImpactRecord>& record) {
        DM::CheckConditionData data(Ref<DM::PlayerAbility>(&ability_), projectile_, record, movePath_);
        for (const Ref<DM::PlayerAbilityEffect>& effect : event.GetComponents<DM::PlayerAbilityEffect>()) {
            if (!effect || !event.IsHandler(*effect)) continue;
            if (Passes(*effect, data)) Apply(*effect, record);
        }
    }

    // The effect's conditions on the pictured shot. Those that read the live
    // projectile (its path's bounces, its steps, its grind) are asked of the
    // picture instead; a condition that cannot judge a picture lets nothing through.
    bool Passes(const DM::PlayerAbilityEffect& effect, const DM::CheckConditionData& data) const {
        // An effect without conditions passes in either mode; without this line the Any mode would
        // refuse it at the end of the loop.
        if (effect.conditions.empty()) return true;
        for (const Ref<DM::PlayerAbilityEffectCondition>& condition : effect.conditions) {
            bool holds = false;
            if (auto* bounces = dynamic_cast<DM::BounceCountCondition*>(condition.get())) {
                holds = DM::PlayerAbilityEffectCondition::Compare(bounces->comparison, movePath_ ? movePath_->bounceCount() : 0,
                                                                  Resolve(bounces->value));
            } else if (auto* steps = dynamic_cast<DM::StepsTakenCondition*>(condition.get())) {
                holds = DM::PlayerAbilityEffectCondition::Compare(steps->comparison, stepsMoved_, steps->value);
            } else if (dynamic_cast<DM::IsGrindingCondition*>(condition.get())) {
                holds = grinding_;
            } else if (auto* counted = dynamic_cast<DM::VariableCounterCondition*>(condition.get());
                       counted && counted->variable && counted->variable->mode == DM::VariableReference::Mode::Counter) {
                // Counter variables are compared with the value this use has given them so far.
                // Variables of another mode go to the condition's own check below.
                holds = DM::PlayerAbilityEffectCondition::Compare(counted->comparison, Counter(counted->variable->id),
                                                                  counted->value);
            } else {
                // A null condition also ends up here, since the casts above all fail on it, and it
                // does not hold. A throw counts as a refusal, so one odd condition cannot end the
                // whole judgement.
                try {
                    holds = condition && const_cast<DM::PlayerAbilityEffectCondition&>(*condition).CheckCondition(data);
                } catch (const std::exception&) {
                    holds = false;
                }
            }
            if (effect.conditionMode == DM::ConditionMode::Any && holds) return true;
            if (effect.conditionMode != DM::ConditionMode::Any && !holds) return false;
        }
        // Reaching this point means that no condition held in Any mode, which is a refusal, or
        // that none failed in the other mode, which is a pass.
        return effect.conditionMode != DM::ConditionMode::Any;
    }

    // A null reference is worth 0. A counter is read from the picture, so an amount tied to it
    // follows changes made earlier in the same use; other modes ask the ability's data.
    int32_t Resolve(const std::shared_ptr<DM::VariableReference>& reference) const {
        if (reference && reference->mode == DM::VariableReference::Mode::Counter) return Counter(reference->id);
        return reference ? reference->GetValue(ability_.abilityData, ability_.isUpgraded()) : 0;
    }

    // The ability's counter as this use has left it so far (the ability's own
    // value until an effect of the use changes it).
    int32_t Counter(const Engine::String& id) const {
        auto it = counters_.find(id.str());
        if (it != counters_.end()) return it->second;
        std::shared_ptr<DM::AbilityCounter> counter = ability_.abilityData ? ability_.abilityData->GetCounter(id) : nullptr;
        return counter ? counter->value() : 0;
    }

    // Runs before block is taken off. Without a target avatar or a damage stat the amount stays as
    // it is.
    int32_t ThroughDamageStat(int32_t amount) const {
        Ref<DM::Avatar> avatar = ability_.targetAvatar();
        return avatar && avatar->damage() ? avatar->damage()->Calculate(amount) : amount;
    }

    // Turns one effect into changes of the pictured board, chosen by its class. The first cast
    // that succeeds wins, so an effect class derived from another one in this chain would have to
    // be tested before its base.
    void Apply(DM::PlayerAbilityEffect& effect, const std::shared_ptr<DM::ImpactRecord>& record) {
        // Ammo, charge, action and block gains are paid per hit: an amount of 2 on a record with a
        // hit count of 3 gives 6. Without a contact they are paid once.
        const int32_t hits = record ? record->hitCount : 1;
        if (auto* d = dynamic_cast<DM::DamageEffect*>(&effect)) {
            if (!record) return;
            const int32_t amount = ThroughDamageStat(d->realDamage());
            for (const Ref<DM::Entity>& target : record->hitEntities) Hit(target, amount);
        } else if (auto* a = dynamic_cast<DM::DamageAdjacentTilesEffect*>(&effect)) {
            if (!record) return;
            const int32_t amount = ThroughDamageStat(a->realDamage());
            // The struck tiles and their neighbours are collected before any damage is dealt. A
            // tile that borders two struck ones still takes the amount once, and a tile that
            // breaks on the way does not change who is hit.
            std::vector<int32_t> targets;
            auto add = [&targets](int32_t i) {
                if (i >= 0 && std::find(targets.begin(), targets.end(), i) == targets.end()) targets.push_back(i);
            };
            for (const Ref<DM::Entity>& target : record->hitEntities) {
                const int32_t i = board_.layout->IndexOf(target.get());
                add(i);
                if (i >= 0)
                    for (int32_t n : board_.layout->tiles[static_cast<size_t>(i)].neighbours) add(n);
            }
            for (int32_t i : targets) Damage(i, amount);
        } else if (auto* b = dynamic_cast<DM::BuildupConditionEffect*>(&effect)) {
            int32_t amount = 0;
            // An amount that cannot be worked out counts as 0, which Buildup ignores, and the rest
            // of the shot is still weighed.
            try {
                amount = b->CalculateBuildup();
            } catch (const std::exception&) {
                amount = 0;
            }
            Buildup(b->conditionType, amount);
        } else if (auto* g = dynamic_cast<DM::GainAmmoEffect*>(&effect)) {
            ammoGained += Resolve(g->amount) * hits;
            // The budget grows along with the tally, so a follow-up judged on the resulting board
            // can spend what this shot won.
            board_.budget.ammo += Resolve(g->amount) * hits;
        } else if (auto* g = dynamic_cast<DM::GainChargeEffect*>(&effect)) {
            chargeGained += Resolve(g->amount) * hits;
            board_.budget.charge += Resolve(g->amount) * hits;
        } else if (auto* g = dynamic_cast<DM::GainActionsEffect*>(&effect)) {
            actionsGained += Resolve(g->amount) * hits;
            board_.budget.actions += Resolve(g->amount) * hits;
        } else if (auto* g = dynamic_cast<DM::GainBlockEffect*>(&effect)) {
            blockGained += Resolve(g->amount) * hits;
            board_.avatarBlock += Resolve(g->amount) * hits;
        } else if (auto* g = dynamic_cast<DM::GainHealthEffect*>(&effect)) {
            // Healing stops at the maximum: at 7 of 8 health a heal of 3 restores and scores 1.
            // Unlike the gains above it is not multiplied by the hit count.
            const int32_t room = std::max(0, board_.avatarMaxHealth - board_.avatarHealth);
            const int32_t gained = std::min(room, Resolve(g->amount));
            healed += gained;
            board_.avatarHealth += gained;
        } else if (auto* far = dynamic_cast<DM::DamageByDistanceEffect*>(&effect)) {
            // Whole division: after 7 steps with 3 steps per damage the base amount is 2. A value
            // of zero or less does no damage, which also avoids dividing by zero.
            const int32_t per = Resolve(far->stepsPerDamage);
            if (!record || per <= 0) return;
            const int32_t amount = ThroughDamageStat(stepsMoved_ / per);
            for (const Ref<DM::Entity>& target : record->hitEntities) Hit(target, amount);
        } else if (auto* share = dynamic_cast<DM::DamageByHealthPercentEffect*>(&effect)) {
            if (!record) return;
            for (const Ref<DM::Entity>& target : record->hitEntities) {
                const int32_t i = board_.layout->IndexOf(target.get());
                const bool self = target.identity() == board_.layout->avatarEntity.identity();
                if (i < 0 && !self) continue;
                // The share is taken from the pictured health, so repeated hits shrink. At 0.25 of
                // 10 the first hit is 2 (rounded down from 2.5) and the next is 2 again, a quarter
                // of the 8 left, if there is no block and the damage stat changes nothing.
                const float health = static_cast<float>(self ? board_.avatarHealth : board_.health[static_cast<size_t>(i)]);
                Hit(target, ThroughDamageStat(Engine::Mathf::FloorToInt(share->percent * health)));
            }
        } else if (auto* spawn = dynamic_cast<DM::SpawnAoe*>(&effect)) {
            // The spawned area opens where the shot is now and borrows the scale of the shot's own
            // area, or 1 when the shot has none.
            Area(here_, spawn->aoePrefab, aoe_ ? aoe_->scale : 1.0f);
        } else if (auto* multi = dynamic_cast<DM::MultiAoeDamage*>(&effect)) {
            if (!aoe_ || !aoe_->prefab) return;
            // Each flash looks up its targets afresh, so a tile broken by the first flash is no
            // longer in the second.
            const int32_t flashes = Resolve(multi->count);
            for (int32_t k = 0; k < flashes; ++k) Area(here_, aoe_->prefab, aoe_->scale);
        } else if (auto* count = dynamic_cast<DM::ModifyAbilityCounterEffect*>(&effect)) {
            if (count->counter()) {
                const std::string id = count->counter()->id.str();
                // Written to the judge's own map and not to the ability, so judging one aim leaves
                // the counter as it was for the next.
                counters_[id] = DM::ModifyInt::Modify(Counter(count->counter()->id), count->operation(), count->amount());
            }
        } else if (dynamic_cast<DM::StopMovingEffect*>(&effect)) {
            if (!change_) return;
            change_->stop = true;
            // The shot stops facing the way it came in, not the way the contact turned it. An
            // event without a record leaves the facing alone.
            if (record) change_->facing = record->preImpactDir;
        } else if (auto* speed = dynamic_cast<DM::ModifySpeedEffect*>(&effect)) {
            // Factors multiply onto each other: two effects of 0.5 in one frame leave a quarter of
            // the speed.
            if (change_) change_->speedFactor *= speed->multiplier;
        } else if (auto* steps = dynamic_cast<DM::ModifyRemainingStepsEffect*>(&effect)) {
            if (change_) change_->stepsRemaining = DM::ModifyInt::Modify(change_->stepsRemaining, steps->op, Resolve(steps->value));
        } else if (auto* distract = dynamic_cast<DM::DistractBeastEffect*>(&effect)) {
            Distract(*distract, record);
        } else if (dynamic_cast<DM::ApplyPlayerStatusEffect*>(&effect)) {
            ++statuses;
        } else if (dynamic_cast<DM::ApplyTileModifierEffect*>(&effect)) {
            if (record)
                for (const Ref<DM::Entity>& target : record->hitEntities)
                    if (int32_t i = board_.layout->IndexOf(target.get());
                        i >= 0 && board_.Alive(i) && !board_.shielded[static_cast<size_t>(i)])
                        ++modifiers;
        } else if (dynamic_cast<DM::ApplyEssenceEffect*>(&effect)) {
            // An essence run on nothing it can touch does nothing.
            if (record)
                for (const Ref<DM::Entity>& target : record->hitEntities)
                    if (int32_t i = board_.layout->IndexOf(target.get());
                        i >= 0 && board_.Alive(i) && !board_.shielded[static_cast<size_t>(i)]) {
                        ++essences;
                        // One essence is counted for the whole contact, however many tiles it
                        // touched, while the modifiers above count each tile.
                        break;
                    }
        }
        // Other effects (sounds, shakes, particles, and what the mind does not
        // picture) change nothing it weighs.
    }

    // Attacks that strike nothing this turn: all, the one an impact's part carries,
    // or (at random) one of the active ones, which the mind counts only when one is shown.
    void Distract(const DM::DistractBeastEffect& effect, const std::shared_ptr<DM::ImpactRecord>& record) {
        const std::vector<Threat>& threats = board_.layout->threats;
        // Sized only when an effect distracts. TerminalValue reads a missing entry as not
        // distracted, so a board no such effect has touched needs no list.
        board_.distracted.resize(threats.size(), false);
        switch (effect.cancelMode) {
            case DM::DistractBeastEffect::CancelMode::All:
                std::fill(board_.distracted.begin(), board_.distracted.end(), true);
                break;
            case DM::DistractBeastEffect::CancelMode::RandomActive:
                if (threats.size() == 1) board_.distracted[0] = true;
                break;
            case DM::DistractBeastEffect::CancelMode::FromImpact:
                if (!record) return;
                // Cancels one attack at most: the first in the list with a struck carrier.
                for (size_t t = 0; t < threats.size(); ++t) {
                    bool carried = false;
                    // The test for c >= 0 matters because a carrier and a hit entity without a
                    // tile both have index -1 and would otherwise match each other.
                    for (int32_t c : threats[t].carriers)
                        for (const Ref<DM::Entity>& hit : record->hitEntities)
                            if (c >= 0 && c == board_.layout->IndexOf(hit.get())) carried = true;
                    if (carried) {
                        board_.distracted[t] = true;
                        return;
                    }
                }
                break;
        }
    }

    // A hit on an entity: a beast tile, or the avatar itself.
    void Hit(const Ref<DM::Entity>& target, int32_t amount) {
        if (target && target.identity() == board_.layout->avatarEntity.identity()) {
            if (amount <= 0 || board_.avatarHealth <= 0) return;
            // Block goes first and the loss is capped at the health left: with 3 block and 2
            // health, a hit of 10 uses up the block and costs 2 health, so selfHurt grows by 2 and
            // not by 7.
            const int32_t blocked = std::min(board_.avatarBlock, amount);
            board_.avatarBlock -= blocked;
            const int32_t lost = std::min(board_.avatarHealth, amount - blocked);
            board_.avatarHealth -= lost;
            selfHurt += lost;
            return;
        }
        Damage(board_.layout->IndexOf(target.get()), amount);
    }

    void Damage(int32_t i, int32_t amount) {
        // Hit passes on whatever IndexOf finds, so the -1 of an entity that is no beast tile is
        // dropped here.
        if (i < 0 || amount <= 0 || !board_.Alive(i)) return;
        if (board_.shielded[static_cast<size_t>(i)]) return;
        int32_t& block = board_.block[static_cast<size_t>(i)];
        int32_t& health = board_.health[static_cast<size_t>(i)];
        // With 2 block and 3 health, a hit of 4 strips the block and leaves 1 health.
        const int32_t blocked = std::min(block, amount);
        block -= blocked;
        // Overkill is cut off: a hit of 9 on 3 health deals 3, so a heavy shot is not rated above
        // one that breaks the same tile exactly.
        const int32_t dealt = std::min(health, amount - blocked);
        health -= dealt;
        damage += dealt;
        if (health <= 0) Died(i, false);
    }

    // A core broken by a hit shatters its limb (the parts under its bone),
    // invulnerable ones too; a core broken so does not shatter again.
    void Died(int32_t i, bool shattered) {
        // The tile's health must already be 0 at this point, because the glyph check below asks
        // Alive and would otherwise count the tile itself among the living scales.
        broken.push_back(i);
        // The last living scale of a glyph opens the glyph's cores.
        for (const GlyphGroup& group : board_.layout->glyphGroups) {
            if (std::find(group.scales.begin(), group.scales.end(), i) == group.scales.end()) continue;
            bool anyAlive = false;
            for (int32_t scale : group.scales)
                if (board_.Alive(scale)) anyAlive = true;
            if (!anyAlive)
                for (int32_t core : group.cores) board_.shielded[static_cast<size_t>(core)] = false;
        }
        const BoardTile& tile = board_.layout->tiles[static_cast<size_t>(i)];
        if (!tile.core || shattered) return;
        for (int32_t part : tile.limb) {
            // A limb can list its own core, which is already broken, and parts that died earlier;
            // neither may be reported as broken again.
            if (part == i || !board_.Alive(part)) continue;
            // Set directly, past shield and block. Gains still pays for the loss, because it
            // compares the health on the two boards.
            board_.health[static_cast<size_t>(part)] = 0;
            Died(part, true);
        }
    }

    // Fills a condition's bar up to its maximum. The condition is gained by the amount that
    // completes the bar: at 8 of 10, 5 more stop at 10 and gain it.
    void Buildup(DM::BeastConditionType type, int32_t amount) {
        const auto t = static_cast<size_t>(type);
        if (t >= board_.buildup.size() || amount <= 0) return;
        // A bar that is already full cannot be gained again. A condition without a bar has a
        // maximum of 0, counts as full from the start and is never gained.
        const bool wasFull = board_.buildup[t] >= board_.buildupMax[t];
        board_.buildup[t] = std::min(board_.buildupMax[t], board_.buildup[t] + amount);
        if (wasFull || board_.buildup[t] < board_.buildupMax[t]) return;
        board_.gained[t] = true;
        // These flags change the strike that TerminalValue charges for, while gained feeds the
        // score in Gains.
        if (type == DM::BeastConditionType::Stun || type == DM::BeastConditionType::Slow) board_.resolveSkipped = true;
        if (type == DM::BeastConditionType::Weak) board_.weakened = true;
    }

    Board& board_;
    DM::PlayerAbility& ability_;
    Ref<DM::Projectile> projectile_;
    std::shared_ptr<DM::MovePath> movePath_;
    std::shared_ptr<DM::AoeData> aoe_;
    // What the frame's reactions do to the shot (only while a frame is weighed).
    FlightChange* change_ = nullptr;
    // Where the shot is for the effect being weighed, and the steps it has moved.
    Vector2 here_;
    int32_t stepsMoved_ = 0;
    bool grinding_ = false;
    // Counters this use has changed (the ability resets them when the use ends).
    std::map<std::string, int32_t> counters_;
};

// The board as a world for pictured first bounces.
class BoardWorld : public FlightWorld {
public:
    explicit BoardWorld(const Board& board) : board_(board) {}
    bool IsGone(const Engine::Collider2D& collider) const override { return board_.Passable(collider); }
    // Does nothing on purpose: working out a first bounce must not deal damage or run effects,
    // which JudgeShot does later for the real forecast.
    void OnFrame(ShotPath&, size_t, size_t, FlightChange&) override {}

private:
    const Board& board_;
};

// Gains asks this of the board after the shot, so a part whose vital neighbour fell to the same
// shot earns no extra for baring it.
bool NextToLivingVital(const Board& board, int32_t i) {
    for (int32_t n : board.layout->tiles[static_cast<size_t>(i)].neighbours)
        if (board.layout->tiles[static_cast<size_t>(n)].vital && board.Alive(n)) return true;
    return false;
}

// Scores what the shot changed, tile by tile and bar by bar. Both boards must share one layout,
// since equal indexes are taken to be the same tile. Where the avatar ends up standing is left to
// TerminalValue.
double Gains(const Board& before, const Judge& judge, const Board& after) {
    double value = 0.0;
    if (after.BeastDead() && !before.BeastDead()) value += kWin;
    const BoardLayout& layout = *before.layout;
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const BoardTile& tile = layout.tiles[i];
        const int32_t lost = before.health[i] - after.health[i];
        const int32_t stripped = before.block[i] - after.block[i];
        value += kBlockStripped * std::max(0, stripped);
        // Pays for a core that was opened and lived. One that was opened and then broken in the
        // same shot is paid through its lost health below.
        if (before.shielded[i] && !after.shielded[i] && after.health[i] > 0)
            value += tile.vital ? kVitalOpened : (tile.core ? kCoreOpened : 0.0);
        // Stripped block and opened cores are scored above this line because a shot can bring
        // about either without taking any health from the tile.
        if (lost <= 0) continue;
        const bool killed = after.health[i] <= 0;
        if (tile.vital) {
            value += kVitalHealth * lost + (killed ? kVitalBroken : 0.0);
        } else if (tile.core) {
            value += kCoreHealth * lost;
            // Breaking a core that had 4 health scores 16 + 15 = 31, and 71 when the flee counter
            // stood at 1 or less before the shot.
            if (killed) value += kCoreBroken + (before.flee <= 1 ? kCoreBrokenBeforeFlight : 0.0);
        } else if (killed) {
            value += kPartBroken + (NextToLivingVital(after, static_cast<int32_t>(i)) ? kPartBaresVital : 0.0);
        } else {
            value += kPartHealth * lost;
        }
    }
    for (size_t t = 0; t < before.buildup.size(); ++t) {
        const int32_t gained = after.buildup[t] - before.buildup[t];
        // The share is taken of the whole bar: 5 more on a bar of 20 score 8 * 5 / 20 = 2. A bar
        // without a maximum is skipped, which also avoids dividing by zero.
        if (gained > 0 && after.buildupMax[t] > 0) value += kBuildupBar * gained / after.buildupMax[t];
        if (after.gained[t] && !before.gained[t]) value += kConditionGained[t];
    }
    // Charged at the same rate as a beast's strike, so a point of the avatar's health costs the
    // same whichever side takes it.
    value -= kHurt * judge.selfHurt;
    // Turn resources count as far as the use leaves more than it found (a use
    // that wins back its own cost is worth only what else it does).
    value += kAmmo * std::max(0, after.budget.ammo - before.budget.ammo) +
             kCharge * std::max(0, after.budget.charge - before.budget.charge) +
             kAction * std::max(0, after.budget.actions - before.budget.actions) +
             kBlockGained * judge.blockGained + kHealthRestored * judge.healed + kStatusGiven * judge.statuses +
             kModifierPlaced * judge.modifiers + kEssenceRun * judge.essences;
    return value;
}

// How many copies an ability spawns, by its repeat mode, on this budget.
int32_t SpawnCount(const Board& board, DM::PlayerAbility& ability) {
    // The ability must have projectile data; PictureFlights tests that before calling. The count
    // comes from the budget before the cost is paid, so a bow that spends all of 4 ammo still gets
    // 4 copies.
    const DM::PlayerAbilityProjectile& data = *ability.projectileData;
    switch (data.repeatMode) {
        case DM::ProjectileRepeatMode::Fixed: return data.repeatCount;
        case DM::ProjectileRepeatMode::Actions: return board.budget.actions;
        // The ability's own kind is asked before the kit: a bow ability counts ammo and a dagger
        // ability its own daggers, and only the remaining abilities depend on what the avatar
        // wields.
        case DM::ProjectileRepeatMode::WeaponResource: {
            if (dynamic_cast<DM::BowAbility*>(&ability)) return board.budget.ammo;
            if (dynamic_cast<DM::DaggerAbility*>(&ability)) {
                auto it = board.budget.daggers.find(&ability);
                return it == board.budget.daggers.end() ? 0 : it->second;
            }
            // No copies means no flights, and BestFollowUp then passes over the ability.
            if (dynamic_cast<DM::ConsumableAbility*>(&ability)) return 0;
            if (board.budget.kit == Budget::Kit::Spellbook) return board.budget.charge;
            return board.budget.actions;
        }
        case DM::ProjectileRepeatMode::Charge:
            // Whole repeats only: 7 charge at 3 per repeat give 2 copies. A price of zero or less
            // gives none.
            return data.chargePerRepeat > 0 ? board.budget.charge / data.chargePerRepeat : 0;
        default: return 1;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Budget

Budget Budget::Read(const DM::WeaponViewController& controller) {
    Budget budget;
    // The kit decides which resources CanAfford and Pay look at. A controller of none of these
    // types keeps the default kit.
    if (dynamic_cast<const DM::BowViewController*>(&controller)) budget.kit = Kit::Bow;
    else if (dynamic_cast<const DM::DaggerViewController*>(&controller)) budget.kit = Kit::Dagger;
    else if (dynamic_cast<const DM::HammerViewController*>(&controller)) budget.kit = Kit::Hammer;
    else if (dynamic_cast<const DM::SpellbookViewController*>(&controller)) budget.kit = Kit::Spellbook;
    else if (dynamic_cast<const DM::SwordViewController*>(&controller)) budget.kit = Kit::Sword;
    if (Ref<DM::Avatar> avatar = controller.avatar()) {
        budget.actions = Amount(avatar->actions());
        budget.ammo = Amount(avatar->ammo());
        budget.charge = Amount(avatar->charge());
    }
    // Daggers are counted per ability and filed under the ability's address, so later questions
    // must come with the same ability object. Abilities without a count get no entry.
    for (const Ref<DM::PlayerAbility>& ability : controller.playerAbilities())
        if (auto* dagger = dynamic_cast<DM::DaggerAbility*>(ability.get()); dagger && dagger->hasCount())
            budget.daggers[dagger] = Amount(dagger->count());
    return budget;
}

// Answers from the pictured budget, so it can be asked about a shot that follows another. Its ammo
// rule matches the one in Pay and has to change together with it.
bool Budget::CanAfford(DM::PlayerAbility& ability) const {
    const int32_t cost = Amount(ability.chargeCost());
    const bool chargeOk = charge >= cost;
    switch (kit) {
        case Kit::Bow:
            if (auto* bow = dynamic_cast<DM::BowAbility*>(&ability)) {
                // For a shot that takes all ammo, the floor of 1 makes an empty bow fail: at 0
                // ammo the cost is 1, at 5 ammo it is 5.
                const int32_t ammoCost = bow->ammoCostType == DM::AmmoCostType::AllAmmo ? std::max(1, ammo)
                                         : bow->ammoCostType == DM::AmmoCostType::Fixed  ? bow->baseAmmoCost
                                                                                          : 0;
                if (ammo < ammoCost) return false;
            }
            return chargeOk;
        case Kit::Dagger:
            if (auto* dagger = dynamic_cast<DM::DaggerAbility*>(&ability); dagger && dagger->hasCount()) {
                // A dagger ability that has a count but no entry in this budget is treated as used
                // up.
                auto it = daggers.find(dagger);
                if (it == daggers.end() || it->second <= 0) return false;
            }
            return chargeOk;
        case Kit::Hammer:
        case Kit::Spellbook:
        case Kit::Sword: return actions > 0 && chargeOk;
        case Kit::Base: return chargeOk;
    }
    return chargeOk;
}

// Takes the cost from this budget, which should be a copy's and should have passed CanAfford.
// Amounts are clamped at 0, so nothing goes negative when it has not.
void Budget::Pay(DM::PlayerAbility& ability) {
    const int32_t cost = Amount(ability.chargeCost());
    const bool consumable = dynamic_cast<DM::ConsumableAbility*>(&ability) != nullptr;
    switch (kit) {
        case Kit::Bow:
            if (auto* bow = dynamic_cast<DM::BowAbility*>(&ability)) {
                const int32_t ammoCost = bow->ammoCostType == DM::AmmoCostType::AllAmmo ? std::max(1, ammo)
                                         : bow->ammoCostType == DM::AmmoCostType::Fixed  ? bow->baseAmmoCost
                                                                                          : 0;
                if (ammoCost > 0) ammo = std::max(0, ammo - ammoCost);
            }
            break;
        case Kit::Dagger:
            if (auto* dagger = dynamic_cast<DM::DaggerAbility*>(&ability); dagger && dagger->hasCount()) {
                int32_t& count = daggers[dagger];
                // A missing entry is created as 0 by the lookup above and stays 0.
                count = dagger->spendsAllDaggers ? 0 : std::max(0, count - 1);
            }
            break;
        case Kit::Hammer:
        case Kit::Sword:
            // A consumable takes no action from these two kits, though any charge it costs is
            // still taken below.
            if (!consumable) actions = std::max(0, actions - 1);
            break;
        // These kits pay in charge alone, which is taken after the switch for all kits.
        case Kit::Spellbook:
        case Kit::Base: break;
    }
    if (cost > 0) charge = std::max(0, charge - cost);
}

// ---------------------------------------------------------------------------
// The board

int32_t BoardLayout::IndexOf(const DM::Entity* entity) const {
    // Gives -1 for anything that is not a tile of the beast, so the result has to be tested before
    // it is used as an index. A redirect tile's entity gives the index of its target.
    auto it = byEntity.find(entity);
    return it == byEntity.end() ? -1 : it->second;
}

// Unlike the lookup by entity, a redirect tile's collider keeps the tile's own index, so whether a
// shot can pass depends on the redirect tile and not on its target.
int32_t BoardLayout::IndexOfCollider(const Engine::Collider2D* collider) const {
    auto it = byCollider.find(collider);
    return it == byCollider.end() ? -1 : it->second;
}

// A collider that belongs to no tile stays solid, and so does a broken tile that does not hide
// when broken.
bool Board::Passable(const Engine::Collider2D& collider) const {
    const int32_t i = layout->IndexOfCollider(&collider);
    return i >= 0 && health[static_cast<size_t>(i)] <= 0 && layout->tiles[static_cast<size_t>(i)].hidesWhenBroken;
}

// Asks for at least one vital tile, so a board with no beast, or a beast with no vital tile, does
// not read as already won.
bool Board::BeastDead() const {
    bool anyVital = false;
    for (size_t i = 0; i < layout->tiles.size(); ++i) {
        if (!layout->tiles[i].vital) continue;
        anyVital = true;
        if (health[i] > 0) return false;
    }
    return anyVital;
}

// Takes the picture from the live fight, and the order matters. Tiles get their indexes first and
// redirects are resolved next, because neighbours, limbs, glyph groups and threats are all stored
// as indexes found through IndexOf. Health, block and shielded grow in step with the tiles, so one
// index serves them all.
Board Board::Read(DM::FightManager& fight) {
    auto layout = std::make_shared<BoardLayout>();
    Board board;
    const Ref<DM::Battle::Beast>& beast = fight.beast();
    if (Ref<DM::GameSettings> settings = DM::GameSettings::I()) layout->stepSize = settings->stepSize;
    if (beast) {
        std::vector<Ref<DM::TileData>> data = beast->GetComponentsInChildren<DM::TileData>(true);
        // Runs parallel to layout->tiles and not to data, since entries without an entity are
        // skipped. It may hold nulls, which the neighbour search passes over.
        std::vector<Ref<DM::Tile>> tileOf;
        for (const Ref<DM::TileData>& d : data) {
            Ref<DM::Entity> entity = d->entity();
            if (!entity) continue;
            BoardTile tile;
            tile.entity = entity;
            Ref<DM::Tile> t = d->tile();
            tile.collider = t ? t->collider() : entity->GetComponent<Engine::Collider2D>();
            tile.name = entity->gameObject()->name().str();
            tile.vital = d->isVital;
            tile.core = entity->isBeastCore();
            tile.scale = entity->isBeastScale();
            tile.invulnerable = entity->isInvulnerable;
            // Having this effect is what marks a tile as gone once broken; Passable relies on it
            // to let shots through.
            tile.hidesWhenBroken = static_cast<bool>(entity->GetComponent<DM::TileDamageEffect>());
            // Without a maximum, the health at the time of reading stands in for it.
            tile.maxHealth = entity->health() && entity->health()->hasMax() ? entity->health()->max() : Amount(entity->health());
            tile.center = t ? t->GetCenter() : Flat(entity->transform()->position());
            const int32_t index = static_cast<int32_t>(layout->tiles.size());
            layout->byEntity[entity.get()] = index;
            if (tile.collider) layout->byCollider[tile.collider.get()] = index;
            layout->tiles.push_back(std::move(tile));
            tileOf.push_back(t);
            // A dead entity is stored as 0 whatever its resource still holds, because the picture
            // tells living from broken by health alone.
            board.health.push_back(entity->isAlive() ? Amount(entity->health()) : 0);
            board.block.push_back(Amount(entity->block()));
            // Starts as the entity's own invulnerability and can be cleared later in a picture,
            // when the last scale of a glyph breaks.
            board.shielded.push_back(entity->isInvulnerable);
        }
        // A tile is vital if its own data says so or if the beast lists it; the two sources add
        // up.
        for (const Ref<DM::TileData>& d : beast->vitals)
            if (d && d->entity())
                if (int32_t i = layout->IndexOf(d->entity().get()); i >= 0) layout->tiles[static_cast<size_t>(i)].vital = true;
        // A redirect tile's hits land on its target.
        for (size_t i = 0; i < layout->tiles.size(); ++i)
            if (auto* redirect = dynamic_cast<DM::RedirectEntity*>(layout->tiles[i].entity.get()))
                if (int32_t target = layout->IndexOf(redirect->targetEntity.get()); target >= 0)
                    layout->byEntity[redirect] = target;
        if (Ref<DM::TileAdjacencyMatrix> matrix = beast->tileAdjacencyMatrix()) {
            for (size_t i = 0; i < tileOf.size(); ++i) {
                if (!tileOf[i]) continue;
                for (const Ref<DM::Tile>& next : matrix->GetAdjacentTiles(tileOf[i])) {
                    if (!next) continue;
                    Ref<DM::Entity> entity = next->GetComponent<DM::Entity>();
                    const int32_t n = entity ? layout->IndexOf(entity.get()) : -1;
                    // After redirects are resolved a neighbour can turn out to be the tile itself,
                    // and a tile must not count as its own neighbour.
                    if (n >= 0 && n != static_cast<int32_t>(i)) layout->tiles[i].neighbours.push_back(n);
                }
            }
        }
        for (size_t i = 0; i < layout->tiles.size(); ++i) {
            Ref<DM::BeastCore> core = layout->tiles[i].entity->GetComponent<DM::BeastCore>();
            if (!core || !core->bone()) continue;
            // The limb takes in the parts under the core's bone and under the bones linked to it,
            // one link deep: links of a linked bone are not followed.
            std::vector<Ref<DM::BeastBone>> bones{core->bone()};
            for (const Ref<DM::BeastBone>& linked : core->bone()->linkedBones) bones.push_back(linked);
            for (const Ref<DM::BeastBone>& bone : bones) {
                if (!bone) continue;
                for (const Ref<DM::BeastPart>& part : bone->GetComponentsInChildren<DM::BeastPart>())
                    if (int32_t p = layout->IndexOf(part->entity().get()); p >= 0) layout->tiles[i].limb.push_back(p);
            }
        }
        if (Ref<DM::BeastArcane> arcane = beast->GetComponent<DM::BeastArcane>()) {
            for (const auto& [key, cores] : arcane->coresByGlyph) {
                GlyphGroup group;
                if (cores)
                    for (const Ref<DM::BeastCore>& core : *cores)
                        if (core) group.cores.push_back(layout->IndexOf(core->entity().get()));
                std::shared_ptr<DM::BeastArcane::ScaleSet> scales;
                if (arcane->scalesByGlyph.TryGetValue(key, scales) && scales)
                    for (const Ref<DM::BeastScale>& scale : *scales)
                        if (scale) group.scales.push_back(layout->IndexOf(scale->entity().get()));
                // Died uses these indexes without testing them, so entities that have no tile must
                // be dropped here.
                group.cores.erase(std::remove(group.cores.begin(), group.cores.end(), -1), group.cores.end());
                group.scales.erase(std::remove(group.scales.begin(), group.scales.end(), -1), group.scales.end());
                // A glyph without cores has nothing to open, so its scales need no watching.
                if (!group.cores.empty()) layout->glyphGroups.push_back(std::move(group));
            }
        }
        const std::shared_ptr<DM::BeastStats>& stats = beast->stats();
        // A beast without stats has strength 0, and its attacks then threaten no damage.
        const int32_t strength = stats ? Amount(stats->strength()) : 0;
        // Every shown attack, a thorn's too (the beast's list leaves thorns out).
        for (const Ref<DM::BeastAttack>& attack : beast->GetComponentsInChildren<DM::BeastAttack>(true)) {
            if (!attack || !attack->isShown()) continue;
            Threat threat;
            threat.attack = attack;
            // Attacks of other types stay in the list, where Distract can still pick them, but
            // TerminalValue does not count them as strikes.
            threat.strikes = attack->attackType == DM::AttackType::Damage;
            // Rounded up: a modifier of 0.5 on strength 5 threatens 3.
            threat.damage = Engine::Mathf::CeilToInt(attack->damageModifier() * static_cast<float>(strength));
            for (const Ref<DM::Entity>& carrier : attack->attackingEntities())
                threat.carriers.push_back(layout->IndexOf(carrier.get()));
            threat.carriersNeeded = attack->numAttackingEntitiesNecessary;
            layout->threats.push_back(std::move(threat));
        }
        for (const Ref<DM::StatusField>& field : fight.statusFields) {
            if (!field || !field->areaCollider) continue;
            const Engine::Vector3 at = field->areaCollider->transform()->position();
            const Engine::Vector3 scale = field->areaCollider->transform()->lossyScale();
            // The larger axis decides: a radius of 2 scaled by 1 and 1.5 covers 3.
            const float grow = std::max(std::fabs(scale.x), std::fabs(scale.y));
            layout->fields.push_back(
                FieldArea{Vector2(at.x, at.y) + field->areaCollider->offset(), field->areaCollider->radius() * grow});
        }
        for (size_t t = 0; t < board.buildup.size(); ++t) {
            std::shared_ptr<DM::Resource> bar = beast->GetConditionBuildup(static_cast<DM::BeastConditionType>(t));
            board.buildup[t] = Amount(bar);
            board.buildupMax[t] = bar && bar->hasMax() ? bar->max() : 0;
        }
        // A beast already in its first slow or stun turn starts the picture with its strike called
        // off, just as if the shot had brought the condition.
        board.resolveSkipped = beast->isFirstSlowTurn() || beast->isFirstStunTurn();
    }
    if (Ref<DM::Avatar> avatar = fight.avatar()) {
        board.avatar = Flat(avatar->transform()->position());
        layout->avatarEntity = avatar->entity();
        // The live radius is preferred, and the starting radius serves while that resource does
        // not exist.
        if (Ref<DM::Projectile> body = avatar->projectile())
            layout->avatarRadius = body->radius ? static_cast<float>(body->radius->amount()) : static_cast<float>(body->startRadius);
        if (Ref<DM::Entity> entity = avatar->entity()) {
            board.avatarHealth = Amount(entity->health());
            board.avatarMaxHealth = entity->health() && entity->health()->hasMax() ? entity->health()->max() : board.avatarHealth;
            board.avatarBlock = Amount(entity->block());
        }
        if (Ref<DM::WeaponViewController> weapon = avatar->weapon()) {
            board.budget = Budget::Read(*weapon);
            // One ability that moves the avatar is enough to make its distance to the vital tiles
            // count in TerminalValue.
            for (const Ref<DM::PlayerAbility>& ability : weapon->playerAbilities())
                if (ability && ability->movementType == DM::AbilityMovementType::Player) board.avatarMoves = true;
        }
    }
    board.flee = Amount(fight.flee());
    // Handed over last, after the local pointer has filled it. From here on all copies of the
    // board share it, so a change for one would show in the others.
    board.layout = std::move(layout);
    return board;
}

// ---------------------------------------------------------------------------
// Judging

double TerminalValue(const Board& board) {
    // An avatar its own shot kills loses the fight, whatever else the shot broke.
    if (board.avatarMaxHealth > 0 && board.avatarHealth <= 0) return -(kDeath + kWin);
    // The win itself is paid in Gains. No strike follows a dead beast, so neither the avatar's
    // place nor its health costs anything here.
    if (board.BeastDead()) return 0.0;
    double value = 0.0;
    int32_t strike = 0;
    if (!board.resolveSkipped) {
        for (size_t t = 0; t < board.layout->threats.size(); ++t) {
            const Threat& threat = board.layout->threats[t];
            if (!threat.strikes || !threat.attack) continue;
            if (t < board.distracted.size() && board.distracted[t]) continue;
            int32_t living = 0;
            for (int32_t c : threat.carriers)
                if (c >= 0 && board.Alive(c)) ++living;
            // Zero or less means that all carriers are needed: breaking one of three then calls
            // the attack off, while an attack that needs two of three survives the loss.
            const int32_t needed = threat.carriersNeeded > 0 ? threat.carriersNeeded : static_cast<int32_t>(threat.carriers.size());
            if (living < needed) continue;
            Ref<Engine::Collider2D> area = threat.attack->collider();
            // The attack's live area is tested against the pictured position, so a shot that
            // carries the avatar out of the area avoids the strike.
            if (!area || !area->OverlapPoint(board.avatar)) continue;
            // Weak halves each attack and rounds up, so 5 becomes 3. The strikes are summed before
            // block is taken off.
            strike += board.weakened ? Engine::Mathf::CeilToInt(0.5f * static_cast<float>(threat.damage)) : threat.damage;
        }
    }
    for (const FieldArea& field : board.layout->fields)
        if (Vector2::Distance(board.avatar, field.center) <= field.radius) value -= kInField;
    // Block is used once against the sum: strikes of 3 and 4 against 2 block hurt for 5. With 4
    // health left that costs 25 * 4 = 100, and kDeath makes it 600.
    const int32_t hurt = std::max(0, strike - board.avatarBlock);
    value -= kHurt * std::min(hurt, board.avatarHealth);
    if (hurt > 0 && hurt >= board.avatarHealth) value -= kDeath;
    if (board.avatarMoves) {
        float nearest = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < board.layout->tiles.size(); ++i)
            if (board.layout->tiles[i].vital && board.health[i] > 0)
                nearest = std::min(nearest, Vector2::Distance(board.avatar, board.layout->tiles[i].center));
        // The distance stays infinite when no vital tile lives and is then left out, as it would
        // swamp the score. Six units away with a step size of 2 is 3 steps and costs 1.5.
        if (std::isfinite(nearest)) value -= kDistancePerStep * nearest / board.layout->stepSize;
    }
    return value;
}

// Plays one whole use on a copy of the board: cost, start event, each flight in turn, end event.
// The cost goes first so that whatever the use wins is added to what is left. Flights follow one
// another, so a later one meets the tiles as the earlier ones left them.
ShotValue JudgeShot(const Board& board, DM::PlayerAbility& ability, const std::vector<FlightStart>& flights,
                    const std::vector<Ref<DM::Projectile>>& projectiles) {
    ShotValue shot;
    shot.after = board;
    shot.after.budget.Pay(ability);
    Judge judge(shot.after, ability);
    judge.Raise<DM::AbilityStartEvent>();
    for (size_t k = 0; k < flights.size(); ++k) {
        // Flights may outnumber the projectiles; the missing ones are judged with a null
        // projectile and can still borrow the ability's area.
        const Ref<DM::Projectile> projectile = k < projectiles.size() ? projectiles[k] : Ref<DM::Projectile>();
        judge.Begin(projectile, flights[k]);
        ShotPath path = Forecast(flights[k], judge);
        judge.End(path);
        // The first flight's path stands for the shot. Paths of further copies are dropped once
        // their effects are on the board.
        if (k == 0) shot.path = std::move(path);
    }
    judge.Raise<DM::AbilityEndEvent>();
    // Moves the avatar along with its shot, so that TerminalValue measures strikes, fields and
    // distance from where it lands.
    if (ability.movementType == DM::AbilityMovementType::Player && !flights.empty()) shot.after.avatar = shot.path.end;
    shot.damage = judge.damage;
    shot.broken = judge.broken;
    // A beast that was dead before the shot does not make it a win.
    shot.win = shot.after.BeastDead() && !board.BeastDead();
    shot.value = Gains(board, judge, shot.after);
    return shot;
}

// Works out the flights for one aim and fills projectiles in step with them, so entry k of both
// lists belongs together. The result is empty when the ability moves nothing or has no projectile
// to launch.
std::vector<FlightStart> PictureFlights(const Board& board, DM::PlayerAbility& ability, float angle,
                                        std::vector<Ref<DM::Projectile>>& projectiles) {
    std::vector<FlightStart> flights;
    projectiles.clear();
    const int32_t steps = ability.steps().value;
    BoardWorld world(board);
    auto add = [&](const Ref<DM::Projectile>& projectile, float offset) {
        FlightStart start = FlightFor(*projectile, ability);
        // Position, direction and steps come from the picture and not from the live projectile, so
        // a follow-up starts where the shot before it left the avatar.
        start.position = board.avatar;
        start.direction = Kelmo::ZeRere2D::GetVector(angle + offset, 1.0f);
        start.steps = steps;
        // Comes after the fields above are set, because the bounce depends on where the flight
        // starts and which way it heads.
        PredictFirstBounce(start, ability, world);
        flights.push_back(start);
        projectiles.push_back(projectile);
    };
    if (ability.movementType == DM::AbilityMovementType::Player) {
        Ref<DM::Avatar> avatar = ability.targetAvatar();
        if (avatar && avatar->projectile())
            add(avatar->projectile(), avatar->projectile()->shootModifications ? avatar->projectile()->shootModifications->angleOffset : 0.0f);
    } else if (ability.movementType == DM::AbilityMovementType::Projectile && ability.projectileData &&
               ability.projectileData->projectilePrefab) {
        const int32_t count = SpawnCount(board, ability);
        const float between = DM::PlayerAbility::CalculateAngleBetween(*ability.projectileData, count);
        const float first = DM::PlayerAbility::CalculateMinAngle(*ability.projectileData, count, between);
        // The copies fan out from the lowest angle by equal gaps: a first offset of -10 and a gap
        // of 10 give three copies at -10, 0 and 10 around the aim.
        for (int32_t i = 0; i < count; ++i)
            add(ability.projectileData->projectilePrefab, first + static_cast<float>(i) * between);
    }
    return flights;
}

// Tries each affordable ability in evenly spread directions and returns the best total of one more
// shot. Ending the turn is the first candidate, so the result is never below the board's own
// standing.
double BestFollowUp(const Board& board, const std::vector<Ref<DM::PlayerAbility>>& choosable, int32_t directions) {
    double best = TerminalValue(board);
    if (board.BeastDead()) return best;
    std::vector<Ref<DM::Projectile>> projectiles;
    for (const Ref<DM::PlayerAbility>& ability : choosable) {
        if (!ability || !board.budget.CanAfford(*ability)) continue;
        if (ability->movementType == DM::AbilityMovementType::None) {
            // Without movement the aim makes no difference, so the ability is judged once, by its
            // start and end events alone.
            ShotValue shot = JudgeShot(board, *ability, {}, {});
            best = std::max(best, shot.value + TerminalValue(shot.after));
            continue;
        }
        for (int32_t k = 0; k < directions; ++k) {
            // The full circle is split evenly: 8 directions give 0, 45 and so on up to 315, and
            // 360 is not tried because it repeats 0.
            const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(directions);
            std::vector<FlightStart> flights = PictureFlights(board, *ability, angle, projectiles);
            // Without this test an ability with nothing to launch would still be scored for its
            // start and end events.
            if (flights.empty()) continue;
            ShotValue shot = JudgeShot(board, *ability, flights, projectiles);
            // What the shot gains and where it leaves the avatar are added, which makes the sum
            // comparable with best: ending the turn is the same sum with a gain of 0.
            best = std::max(best, shot.value + TerminalValue(shot.after));
        }
    }
    return best;
}

} // namespace Runner
