/*
 * Supplies the debug menu's battle commands, which act on the current fight through FightManager.
 * One-shot commands do their work in Execute, mostly by opening a popup and acting in its Done
 * callback; click commands poll in Update and act on what lies under the cursor. Popup answers
 * arrive later, so callbacks look up the fight, avatar or beast at that moment and hold tools
 * weakly. Changes that return tasks are started without waiting for them.
 */
#include "game/battle/fight/BattleDebugTools.h"

#include <string>
#include <utility>

#include "engine/assets/Addressables.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastPart.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/DebugToolViewController.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleDebugTools, "DM") {}

namespace {

// Throws instead of returning null, so the commands can chain calls on the result without checks.
// It looks the manager up on each call, because a reference kept from before a popup could belong
// to a fight that has ended.
Engine::Ref<FightManager> Fight() {
    Engine::Ref<FightManager> manager = FightManager::I();
    if (!manager) throw Engine::NullReferenceException("The battle debug tools need a fight.");
    return manager;
}

// Builds on Fight(), so a missing fight and a missing avatar give different messages.
Engine::Ref<Avatar> FightAvatar() {
    Engine::Ref<Avatar> avatar = Fight()->avatar();
    if (!avatar) throw Engine::NullReferenceException("The fight has no avatar.");
    return avatar;
}

Engine::Ref<Battle::Beast> FightBeast() {
    Engine::Ref<Battle::Beast> beast = Fight()->beast();
    if (!beast) throw Engine::NullReferenceException("The fight has no beast.");
    return beast;
}

// Asks a number, then sets the resource to it (not awaited).
void AskAndSet(const DebugTool& tool, std::shared_ptr<Resource> (*resource)()) {
    // The callback captures just the getter, a plain function pointer, and neither the tool nor a
    // resource. The getter runs when the number arrives, so the value goes to the resource that
    // the avatar or fight has then.
    tool.controller->ShowValuePopup()->Done([resource](const int32_t& value) {
        std::shared_ptr<Resource> target = resource();
        if (!target) throw Engine::NullReferenceException("The debug command's resource is missing.");
        Engine::FireAndForget(target->SetAmount(value));
    });
}

// A click this frame that is not over the menu.
bool ClickedOnArena(const DebugTool& tool) { return tool.IsClicked() && !tool.IsMouseOverUI(); }

// The beast parts on colliders under the point, one per collider.
std::vector<Engine::Ref<BeastPart>> PartsAt(Engine::Vector2 point) {
    std::vector<Engine::Ref<BeastPart>> parts;
    // The part is looked for on the collider's own object, so colliders without a BeastPart there
    // are skipped. A part with two colliders under the point appears twice in the result.
    for (const Engine::Ref<Engine::Collider2D>& collider : Engine::Physics2D::OverlapPointAll(point)) {
        if (!collider) continue;
        if (Engine::Ref<BeastPart> part = collider->GetComponent<BeastPart>()) parts.push_back(part);
    }
    return parts;
}

Engine::String NoEntry(const char* list, int32_t index) {
    return Engine::String("No " + std::string(list) + " entry " + std::to_string(index) + ".");
}

Engine::String Address(const char* prefix, const Engine::String& label) {
    return Engine::String(prefix) + label + Engine::String(BattleDebugTools::AddressSuffix);
}

// Makes the prefab at the address and takes its T; a prefab without one is
// destroyed again and reported.
template <class T>
Engine::Task<Engine::Ref<T>> InstantiateWith(Engine::String address) {
    Engine::AsyncOperationHandle<Engine::GameObject> made = Engine::Addressables::InstantiateAsync(address);
    Engine::Ref<Engine::GameObject> instance = co_await made;
    if (!instance) throw Engine::NullReferenceException("Nothing was made from " + address + ".");
    Engine::Ref<T> component = instance->GetComponent<T>();
    if (!component) {
        // ReleaseInstance is the counterpart of InstantiateAsync: it removes the instance and
        // gives back the asset reference that was taken to make it. This has to happen before the
        // throw, since the caller never receives the instance.
        Engine::Addressables::ReleaseInstance(instance);
        throw Engine::NullReferenceException("The prefab " + address + " carries no " +
                                             Engine::String(Engine::TypeOf<T>().Name()) + ".");
    }
    co_return component;
}

} // namespace

const std::vector<Engine::String>& BattleDebugTools::EssenceChoices() {
    // A label's position is the index the popup answers with, and its text becomes part of the
    // asset address. Reordering is harmless as long as "None" stays first, but renaming a label
    // changes which prefab is loaded.
    static const std::vector<Engine::String> choices{"None",         "Acid",      "AcidUpgraded", "Fire",
                                                     "FireUpgraded", "Explosive", "Arcane"};
    return choices;
}

const std::vector<Engine::String>& BattleDebugTools::StatusEffectChoices() {
    // Unlike the essences there is no "None" entry, so index 0 is a real effect, "Concentration".
    // The labels also form the asset addresses.
    static const std::vector<Engine::String> choices{
        "Concentration",    "Dazed",       "Hardened",   "IncreaseHaste", "IncreaseLaunch", "IncreaseStrength",
        "Invulnerable",     "Parry",       "Protection", "Retaliate",     "Riposte",        "Sapped",
        "Sluggish",         "Stymied",     "Toxin",      "Vigor"};
    return choices;
}

const std::vector<BeastConditionType>& BattleDebugTools::ConditionChoices() {
    static const std::vector<BeastConditionType> choices{BeastConditionType::Anger, BeastConditionType::Scar,
                                                         BeastConditionType::Slow, BeastConditionType::Stun,
                                                         BeastConditionType::Weak};
    return choices;
}

std::vector<Engine::String> BattleDebugTools::ConditionLabels() {
    std::vector<Engine::String> labels;
    // Walking ConditionChoices keeps labels and types in step: popup index 2 shows "Slow" and maps
    // back to BeastConditionType::Slow. A type without a case would add no label and shift the
    // ones after it, so a new condition needs a case here as well.
    for (BeastConditionType type : ConditionChoices()) {
        switch (type) {
            case BeastConditionType::Anger: labels.emplace_back("Anger"); break;
            case BeastConditionType::Scar: labels.emplace_back("Scar"); break;
            case BeastConditionType::Slow: labels.emplace_back("Slow"); break;
            case BeastConditionType::Stun: labels.emplace_back("Stun"); break;
            case BeastConditionType::Weak: labels.emplace_back("Weak"); break;
            case BeastConditionType::None: labels.emplace_back("None"); break;
        }
    }
    return labels;
}

std::vector<std::shared_ptr<DebugTool>> BattleDebugTools::MakeTools(const Engine::Ref<DebugToolViewController>& menu) {
    // Each call makes new tools, so state such as a stored tile health or the zone visibility
    // starts from its default. The weak references taken in Execute rely on the tools being owned
    // by shared pointers, as they are here.
    return {std::make_shared<MoveAvatar>(menu),
            std::make_shared<SetAvatarHealth>(menu),
            std::make_shared<SetAvatarCharge>(menu),
            std::make_shared<SetAvatarBlock>(menu),
            std::make_shared<SetAvatarActions>(menu),
            std::make_shared<SetAvatarAmmo>(menu),
            std::make_shared<SetAvatarEssence>(menu),
            std::make_shared<AddAvatarStatusEffect>(menu),
            std::make_shared<KillBeastTile>(menu),
            std::make_shared<SetBeastCondition>(menu),
            std::make_shared<SetBeastTileHealth>(menu),
            std::make_shared<SetBeastRampage>(menu),
            std::make_shared<SetFrameRate>(menu),
            std::make_shared<ToggleAttackZoneVisibility>(menu)};
}

void BattleDebugTools::MoveAvatar::Update() {
    if (!ClickedOnArena(*this)) return;
    const Engine::Vector2 point = cursorPosition();
    // The cursor supplies x and y; z is set to 0 whatever depth the avatar had before.
    FightAvatar()->transform()->position(Engine::Vector3(point.x, point.y, 0.0f));
}

void BattleDebugTools::SetAvatarHealth::Execute() {
    // AskAndSet takes a function pointer, and a lambda converts to one only while it captures
    // nothing. Health and block come from the avatar's entity; charge, actions and ammo come from
    // the avatar itself.
    AskAndSet(*this, [] { return FightAvatar()->entity()->health(); });
}

void BattleDebugTools::SetAvatarCharge::Execute() {
    AskAndSet(*this, [] { return FightAvatar()->charge(); });
}

void BattleDebugTools::SetAvatarBlock::Execute() {
    AskAndSet(*this, [] { return FightAvatar()->entity()->block(); });
}

void BattleDebugTools::SetAvatarActions::Execute() {
    AskAndSet(*this, [] { return FightAvatar()->actions(); });
}

void BattleDebugTools::SetAvatarAmmo::Execute() {
    AskAndSet(*this, [] { return FightAvatar()->ammo(); });
}

void BattleDebugTools::SetAvatarEssence::Execute() {
    // The popup may be answered after the menu has dropped this tool. With a weak reference such
    // an answer does nothing, and a waiting popup doesn't keep the tool alive.
    std::weak_ptr<SetAvatarEssence> self = SharedFrom(this);
    controller->ShowChoicePopup(EssenceChoices())->Done([self](const int32_t& index) {
        if (auto tool = self.lock()) Engine::FireAndForget(tool->OnEssenceChosen(index));
    });
}

Engine::Task<> BattleDebugTools::SetAvatarEssence::OnEssenceChosen(int32_t index) {
    // The callback's own shared pointer ends once the task is started, so the coroutine holds the
    // tool itself until the load has finished.
    auto keepAlive = SharedFrom(this);
    const std::vector<Engine::String>& choices = EssenceChoices();
    // Seven choices make 0 to 6 valid. Checking first keeps a bad index from reading past the list
    // or starting a load.
    if (index < 0 || index >= static_cast<int32_t>(choices.size()))
        throw Engine::ArgumentOutOfRangeException(NoEntry("essence", index));
    // "None" names no prefab, so it is handled before an address is built: an empty reference
    // clears the essence.
    if (index == 0) {
        FightAvatar()->SetEssence({});
        co_return;
    }
    Engine::Task<Engine::Ref<Essence>> made =
        InstantiateWith<Essence>(Address(EssenceAddressPrefix, choices[static_cast<size_t>(index)]));
    Engine::Ref<Essence> essence = co_await made;
    // The avatar is looked up after the load, so the essence goes to the one present now. The
    // instance itself is handed over and, unlike the status effect's, is not released here.
    FightAvatar()->SetEssence(essence);
}

void BattleDebugTools::AddAvatarStatusEffect::Execute() {
    std::weak_ptr<AddAvatarStatusEffect> self = SharedFrom(this);
    // The menu is captured apart from the tool because the first answer needs it to open the
    // second popup. The tool is needed only at the last step, when the amount is known.
    Engine::Ref<DebugToolViewController> menu = controller;
    controller->ShowChoicePopup(StatusEffectChoices())->Done([self, menu](const int32_t& index) {
        if (!menu) return;
        // The index is captured by value: the parameter is a reference that may no longer be valid
        // when the second popup answers.
        menu->ShowValuePopup()->Done([self, index](const int32_t& amount) {
            if (auto tool = self.lock()) Engine::FireAndForget(tool->AddChosen(index, amount));
        });
    });
}

Engine::Task<> BattleDebugTools::AddAvatarStatusEffect::AddChosen(int32_t index, int32_t amount) {
    auto keepAlive = SharedFrom(this);
    const std::vector<Engine::String>& choices = StatusEffectChoices();
    // Sixteen choices make 0 to 15 valid.
    if (index < 0 || index >= static_cast<int32_t>(choices.size()))
        throw Engine::ArgumentOutOfRangeException(NoEntry("status effect", index));
    Engine::Task<Engine::Ref<StatusEffect>> made =
        InstantiateWith<StatusEffect>(Address(StatusEffectAddressPrefix, choices[static_cast<size_t>(index)]));
    Engine::Ref<StatusEffect> effect = co_await made;
    // The avatar makes its own copy under itself; the one made here served
    // as its prefab and goes again.
    FightAvatar()->AddStatusEffect(effect, amount);
    Engine::Addressables::ReleaseInstance(effect->gameObject());
}

void BattleDebugTools::KillBeastTile::Update() {
    if (!ClickedOnArena(*this)) return;
    // PartsAt returns a finished list before the loop begins, so parts that die and lose their
    // colliders don't disturb the iteration.
    for (const Engine::Ref<BeastPart>& part : PartsAt(cursorPosition()))
        Engine::FireAndForget(part->entity()->Die({}, false, false, true, nullptr));
}

void BattleDebugTools::SetBeastCondition::Execute() {
    // No reference to the tool is needed here, as the callbacks use just the menu and the static
    // condition table.
    Engine::Ref<DebugToolViewController> menu = controller;
    controller->ShowChoicePopup(ConditionLabels())->Done([menu](const int32_t& index) {
        const std::vector<BeastConditionType>& types = ConditionChoices();
        if (index < 0 || index >= static_cast<int32_t>(types.size()))
            throw Engine::ArgumentOutOfRangeException(NoEntry("condition", index));
        // The index is turned into a type before the second popup opens, so the inner callback
        // carries the condition itself. The beast is looked up when the amount arrives.
        const BeastConditionType type = types[static_cast<size_t>(index)];
        if (!menu) return;
        menu->ShowValuePopup()->Done([type](const int32_t& amount) {
            Engine::FireAndForget(FightBeast()->AddConditionBuildup(type, amount));
        });
    });
}

void BattleDebugTools::SetBeastTileHealth::Execute() {
    std::weak_ptr<SetBeastTileHealth> self = SharedFrom(this);
    controller->ShowValuePopup()->Done([self](const int32_t& value) {
        // Storing the number changes no tile yet; Update applies it on later clicks.
        if (auto tool = self.lock()) tool->healthToSet = value;
    });
}

void BattleDebugTools::SetBeastTileHealth::Update() {
    // This tests whether a number was given, not its value, so a stored 0 still counts. The number
    // stays after a click, so one answer can serve many tiles until a new one replaces it.
    if (!healthToSet || !ClickedOnArena(*this)) return;
    for (const Engine::Ref<BeastPart>& part : PartsAt(cursorPosition()))
        Engine::FireAndForget(part->entity()->health()->SetAmount(*healthToSet));
}

void BattleDebugTools::SetBeastRampage::Execute() {
    // The counter belongs to the fight, so this works without an avatar or a beast.
    AskAndSet(*this, [] { return Fight()->flee(); });
}

void BattleDebugTools::SetFrameRate::Execute() {
    // Needs no fight, unlike the other commands; the typed number is passed on unchanged.
    controller->ShowValuePopup()->Done([](const int32_t& value) { Engine::Application::targetFrameRate(value); });
}

void BattleDebugTools::ToggleAttackZoneVisibility::Execute() {
    isVisible = !isVisible;
    std::vector<Engine::Ref<BeastAttack>> attacks = FightBeast()->GetAllAttacks();
    if (attacks.empty()) {
        Engine::Debug::LogError("The beast has no attack zones to show or hide.");
        return;
    }
    // The first attack's parent stands for them all: switching it off hides everything below it at
    // once. An attack placed under another parent would not be affected.
    Engine::Transform* parent = attacks.front()->transform()->parent();
    if (!parent) {
        Engine::Debug::LogError("The beast's attacks have no common parent to show or hide.");
        return;
    }
    parent->gameObject()->SetActive(isVisible);
}

} // namespace DM
