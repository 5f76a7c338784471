/*
 * Gives a breakable beast part its health, its damage number, its tile modifiers and its vote on
 * regrowth. While the component is enabled, the tile's hide and show events toggle the health
 * display, and the entity's damage event leads to a stamped number. OnEnable and OnDisable must
 * mirror each other, because handlers are removed through a new delegate built from the same
 * object and method. Modifiers are stored by their runtime type, which is what limits them to one
 * per type.
 */
#include "game/battle/beast/BeastBreakable.h"

#include <vector>

#include "engine/async/WhenAll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/core/KeStampManager.h"
#include "engine/text/Format.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastBreakable, "DM") {
    type.Field("healthDisplay", &BeastBreakable::healthDisplay);
    type.Field("baseHealth", &BeastBreakable::baseHealth);
}

namespace {
using DamageHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DamageRecord>)>;
using PlainHandler = Engine::Delegate<void()>;
constexpr const char* kDamageFormat = "-{0}";
constexpr const char* kNoDamageText = "0";

// All vetoes awaited together; a fault of any reaches the caller.
Engine::Task<bool> AllAgree(std::vector<Engine::Task<bool>> answers) {
    // The by-value parameter lives in this coroutine's frame, so the tasks stay alive after
    // TryRegrow, which is no coroutine itself, has returned.
    Engine::Task<std::vector<bool>> all = Engine::WhenAll(answers);
    std::vector<bool> results = co_await all;
    bool agreed = true;
    for (bool answer : results) agreed = agreed && answer;
    co_return agreed;
}
} // namespace

void BeastBreakable::Setup() {
    Engine::Ref<GameManager> manager = GameManager::I();
    const int32_t added = manager ? manager->addedDifficulty() : 0;
    // The base is read from the tile's data, not from this class's own baseHealth. A base of 3
    // with an added difficulty of 2 gives 5 of 5; without a game manager it gives 3 of 3. Calling
    // this again refills the part.
    Engine::Discard(entity()->health()->SetMax(tile()->data()->baseHealth + added, ResourceMaxBehaviour::SetToMax));
}

Engine::Task<bool> BeastBreakable::TryRegrow() {
    if (onTryRegrow.Count() == 0) return Engine::FromResult(true);
    std::vector<Engine::Task<bool>> answers;
    // The handlers are copied first, so a veto that subscribes or unsubscribes while it starts
    // cannot disturb the loop.
    std::vector<RegrowVeto> vetoes(onTryRegrow.begin(), onTryRegrow.end());
    for (const auto& veto : vetoes) answers.push_back(veto());
    return AllAgree(std::move(answers));
}

bool BeastBreakable::HasTileModifier(const Engine::Ref<TileModifier>& modifier) const {
    // A different instance of the same class counts as present too; null counts as absent.
    return modifier && tileModifiers.ContainsKey(std::type_index(typeid(*modifier)));
}

void BeastBreakable::AddTileModifier(Engine::Ref<TileModifier> modifier) {
    // A second modifier of a type is ignored without an event, and it is neither attached nor
    // destroyed here.
    if (HasTileModifier(modifier)) return;
    // Listeners run before the modifier is stored, so HasTileModifier still answers false for it
    // inside them.
    onTileModifierAdded(modifier);
    if (beast()) beast()->OnTileModifierAdded(modifier);
    modifier->SetBeastPart(Engine::Ref<BeastBreakable>(this));
    tileModifiers.Add(std::type_index(typeid(*modifier)), modifier);
}

void BeastBreakable::RemoveTileModifier(const Engine::Ref<TileModifier>& modifier) {
    RemoveTileModifier(std::type_index(typeid(*modifier)));
}

void BeastBreakable::RemoveTileModifier(std::type_index type) {
    Engine::Ref<TileModifier> modifier;
    if (!tileModifiers.TryGetValue(type, modifier)) return;
    // The entry goes before the listeners run, so a nested removal of the same type finds nothing
    // and the events are not raised twice.
    tileModifiers.Remove(type);
    if (!modifier) return;
    onTileModifierRemoved(modifier);
    if (beast()) beast()->OnTileModifierRemoved(modifier);
    // Destroyed last, so that the listeners above still receive a usable modifier.
    Engine::Object::Destroy(modifier->gameObject());
}

void BeastBreakable::OnEnable() {
    if (healthDisplay) healthDisplay->WatchEntity(entity());
    tile()->onHide += PlainHandler(this, &BeastBreakable::OnHide);
    tile()->onShow += PlainHandler(this, &BeastBreakable::OnShow);
    entity()->onDamaged->Add(DamageHandler(this, &BeastBreakable::OnDamaged));
}

void BeastBreakable::OnDisable() {
    if (healthDisplay) healthDisplay->StopWatchingEntity();
    // Unlike OnEnable, this tolerates a tile or an entity that is already gone.
    if (tile()) {
        tile()->onHide.Remove(PlainHandler(this, &BeastBreakable::OnHide));
        tile()->onShow.Remove(PlainHandler(this, &BeastBreakable::OnShow));
    }
    if (entity()) entity()->onDamaged->Remove(DamageHandler(this, &BeastBreakable::OnDamaged));
}

void BeastBreakable::OnShow() {
    if (healthDisplay) healthDisplay->gameObject()->SetActive(true);
}

void BeastBreakable::OnHide() {
    if (healthDisplay) healthDisplay->gameObject()->SetActive(false);
}

Engine::Task<> BeastBreakable::OnDamaged(std::shared_ptr<DamageRecord> record) {
    Engine::Ref<Entity> self = entity();
    // A part with a maximum health of 1 shows its number only when no avatar is enabled or the
    // first one is not resolving its turn; from 2 upwards that turn does not matter.
    bool show = self->health()->max() >= 2;
    if (!show) {
        const auto& avatars = Avatar::enabledAvatars();
        show = avatars.Count() == 0 || !avatars[0]->isResolvingTurn();
    }
    if (self->isInvulnerable || !show || !self->isAlive()) co_return;

    // Without a record or an impact the number starts from the tile's centre. The random shift
    // keeps repeated hits from stacking on one spot.
    Engine::Vector2 at = record && record->impact ? record->impact->pos : tile()->GetCenter();
    at = at + Kelmo::ZeRere2D::GetRandomDir() * 50.0f;
    const int32_t received = record ? record->damageRecieved() : 0;
    // Receiving 3 reads "-3" in red; receiving 0, or having no record, reads "0" in white.
    Engine::String text = received >= 1 ? Engine::Format(kDamageFormat, received) : Engine::String(kNoDamageText);
    Engine::Color color = received >= 1 ? Engine::Color::red() : Engine::Color::white();

    Engine::Ref<KeStampManager> stamps = KeStampManager::I();
    Engine::Ref<SettingsManager> settings = SettingsManager::I();
    if (!stamps || !settings) co_return;
    // Stays empty without a fight or an arena, and the stamp is then requested without bounds.
    std::optional<Engine::Rect> area;
    Engine::Ref<FightManager> fight = FightManager::I();
    if (fight && fight->arena) area = fight->arena->bounds();
    stamps->Stamp(text, settings->Visuals()->genericStamp, color, Engine::Vector3(at.x, at.y, 0.0f), {}, {}, area);
}

} // namespace DM
