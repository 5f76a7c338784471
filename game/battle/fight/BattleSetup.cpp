/*
 * Turns the scene hand-over into a running fight. OnReceivedData starts ReceiveData, which saves
 * if needed, builds the configuration and awaits Execute. Execute validates its input, queues
 * prefab loads whose callbacks fill one shared BattleSetupData, waits for the whole asset group
 * and only then calls StartFight. The order matters: the set-up data is incomplete until the wait
 * ends, and the advantage charge can be granted only after Execute has returned.
 */
#include "game/battle/fight/BattleSetup.h"

#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/text/Number.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/BattleSetupData.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/IntroMode.h"
#include "game/core/AssetManager.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/ArmorSetData.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/QuestData.h"
#include "game/data/SnailCharmData.h"
#include "game/data/SparkData.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"
#include "game/state/TrackingData.h"

namespace DM {

using Engine::GameObject;
using Engine::Ref;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(BattleSetup, "DM") {
    type.Field("avatarPrefab", &BattleSetup::avatarPrefab);
    type.Field("swordViewController", &BattleSetup::swordViewController);
    type.Field("bowViewController", &BattleSetup::bowViewController);
    type.Field("daggerViewController", &BattleSetup::daggerViewController);
    type.Field("hammerViewController", &BattleSetup::hammerViewController);
    type.Field("spellbookViewController", &BattleSetup::spellbookViewController);
}

namespace {
constexpr const char* kLabelPrefix = "battle set-up: ";
constexpr const char* kLabelSuffix = " prefab";

String Label(const String& name) { return String(kLabelPrefix) + name + kLabelSuffix; }

// Picks the singular for exactly one: 1 gives "1 asset.", while 0 and 7 give "0 assets." and "7
// assets.".
String CountLine(int32_t count) {
    return "Battle set-up loaded " + Engine::ToString(static_cast<int64_t>(count)) + (count == 1 ? " asset." : " assets.");
}

// Missing scene data and scene data without the record end in the same exception, so callers may
// use the result unchecked. ReceiveData and Execute both call it, because Execute can also be
// entered directly.
std::shared_ptr<TrackingData> RequireTracking(const std::shared_ptr<SceneData>& sceneData) {
    std::shared_ptr<TrackingData> tracking = sceneData ? sceneData->GetData<std::shared_ptr<TrackingData>>() : nullptr;
    if (!tracking) throw Engine::InvalidOperationException("The battle's scene data holds no TrackingData: no fight can start.");
    return tracking;
}
} // namespace

// The result can still be null when the scene leaves that weapon's slot unassigned, which is why
// Execute checks it again. The switch has no default, so a number cast to WeaponType from outside
// the enum falls through to the exception.
Ref<WeaponViewController> BattleSetup::ControllerFor(WeaponType type) const {
    switch (type) {
        case WeaponType::Sword: return swordViewController;
        case WeaponType::Bow: return bowViewController;
        case WeaponType::Hammer: return hammerViewController;
        case WeaponType::Dagger: return daggerViewController;
        case WeaponType::Spellbook: return spellbookViewController;
    }
    throw Engine::ArgumentOutOfRangeException("Weapon type " + Engine::ToString(static_cast<int64_t>(type)) +
                                              " has no weapon controller (0 to 4): no fight can start.");
}

void BattleSetup::ShowOnlyController(const Ref<WeaponViewController>& chosen) const {
    // The scene holds every weapon's controller, each with its HUD; the others stay hidden for the fight.
    for (const Ref<WeaponViewController>& controller :
         {swordViewController, bowViewController, hammerViewController, daggerViewController, spellbookViewController}) {
        // Unassigned slots are skipped. One pass both shows the chosen controller and hides the
        // rest, so it does not matter which of them was active before.
        if (controller) controller->gameObject()->SetActive(controller == chosen);
    }
}

// The current amount is part of the bonus itself: with amount 1 and maximum 12 the sum is 1 + 2.4,
// floored to 3, and 3 is what Gain receives.
void BattleSetup::GrantAdvantageCharge(const std::shared_ptr<Resource>& charge) {
    if (!charge) throw Engine::NullReferenceException("The avatar has no charge to grant the advantage bonus to.");
    const int32_t bonus = static_cast<int32_t>(std::floor(static_cast<float>(charge->amount()) +
                                                          kAdvantageChargeShare * static_cast<float>(charge->max())));
    // The cap is lifted for this one gain only. Afterwards the flag is set to false whatever it
    // was before, so later gains stop at the maximum again.
    charge->canGoPastMax(true);
    // Started, not awaited: the amount changes within the call.
    Engine::FireAndForget(charge->Gain(bonus));
    charge->canGoPastMax(false);
}

// The receiver interface is synchronous, so the set-up is started here and continues after this
// call returns. ReceiveData takes the pointer by value, which keeps the scene data alive across
// its suspensions.
void BattleSetup::OnReceivedData(std::shared_ptr<SceneData> sceneData) { Engine::FireAndForget(ReceiveData(sceneData)); }

Task<> BattleSetup::ReceiveData(std::shared_ptr<SceneData> sceneData) {
    // Checked first, so a hand-over without the record fails before an autosave is written.
    std::shared_ptr<TrackingData> tracking = RequireTracking(sceneData);

    std::shared_ptr<SceneTransitionMetadata> metadata = sceneData->GetData<std::shared_ptr<SceneTransitionMetadata>>();
    // The metadata is optional: without it the battle counts as newly entered and is autosaved.
    // Only a battle coming from the loading scene skips this.
    if (metadata && metadata->fromLoadingScene) {
        Engine::Debug::Log("Battle resumed from a save: no autosave.");
    } else {
        Ref<SaveSystem> saves = SaveSystem::I();
        Task<std::shared_ptr<DMSave>> saving = saves->AutosaveBattle(tracking);
        // Awaited so that the save is finished before the configuration is built and the fight
        // begins to change anything.
        co_await saving;
    }

    Ref<GlobalGameData> global = GlobalGameData::I();
    std::shared_ptr<BattleConfig> config =
        BattleConfig::Build(global->selectedExpedition(), tracking, global->avatarData());

    const int32_t opening =
        static_cast<int32_t>(tracking->didPlayerStartFight ? IntroMode::Advantage : IntroMode::Standard);
    // The frame keeps the new configuration alive while the set-up reads it.
    Ref<BattleConfig> configRef(config);
    Task<> executing = Execute(configRef, opening, sceneData);
    co_await executing;

    // Has to follow the await, since the avatar is reached through the fight manager that Execute
    // starts. The test reads the tracking record and not the opening, so a tutorial quest that
    // replaces the opening still grants the charge.
    if (tracking->didPlayerStartFight) GrantAdvantageCharge(FightManager::I()->avatar()->charge());
}

// Works in three stages: check the input, request the loads, wait and start. The parameters are
// taken by value because the coroutine suspends twice and uses its frame's copies afterwards.
Task<> BattleSetup::Execute(Ref<BattleConfig> config, int32_t opening, std::shared_ptr<SceneData> sceneData) {
    if (!config) throw Engine::ArgumentNullException("The battle set-up needs a configuration.");
    std::shared_ptr<TrackingData> tracking = RequireTracking(sceneData);
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("The battle scene has no fight manager.");

    const Ref<QuestData>& quest = config->quest;
    // A quest replaces both the configuration's biome and its beast. If a quest is set but lacks
    // one of them, the checks below throw; there is no fallback to the configuration's own value.
    Ref<BiomeData> biome = quest ? quest->biome : config->biome;
    Ref<BeastIdentity> identity = quest ? quest->beastIdentity : config->beast;
    if (!biome) throw Engine::NullReferenceException("The fight has no biome.");
    if (!identity) throw Engine::NullReferenceException("The fight has no beast identity.");
    // The element's type selects the beast's appearance further down, so a beast without an
    // element cannot be set up.
    if (!identity->element) throw Engine::NullReferenceException("The beast identity has no element.");

    // Checked before anything loads: a bad weapon type starts nothing.
    Ref<WeaponViewController> controller = ControllerFor(config->weaponType);
    if (!controller) throw Engine::NullReferenceException("The battle scene has no controller for the chosen weapon type.");

    // Each load callback captures this pointer by value, so the record outlives any callback that
    // completes late.
    auto data = std::make_shared<BattleSetupData>();
    data->biome = biome;
    data->opening = opening;
    data->sceneData = sceneData;
    data->beastStats = tracking->beastStats;
    data->beastAppearance = biome->GetBeastAppearance(identity->element->elementType);

    Ref<AssetManager> assets = AssetManager::I();
    const AssetGroup group = AssetGroup::Battle;

    // Only a quest can bring a tutorial, and only when its reference holds a usable key.
    if (quest && quest->tutorialPrefab.RuntimeKeyIsValid()) {
        assets->Load<GameObject>(
            quest->tutorialPrefab,
            LoadCallback<GameObject>([data](Ref<GameObject> go) { data->tutorialPrefab = go->GetComponent<TutorialController>(); }),
            group, Label("tutorial"));
        // Overrides the opening passed in, Advantage included, so a tutorial fight plays no
        // standard intro.
        data->opening = static_cast<int32_t>(IntroMode::None);
    }

    data->weaponViewController = controller;
    // The controller is an object already in the scene, so it needs no load and can take the
    // weapons at once.
    controller->SetEquipment(config->weapons);
    ShowOnlyController(controller);

    // This call only requests the prefab; the callback stores it on arrival. Avatar, beast and
    // background are requested for every fight, while the gear after them depends on the
    // configuration.
    assets->Load<GameObject>(
        avatarPrefab, LoadCallback<GameObject>([data](Ref<GameObject> go) { data->avatarPrefab = go->GetComponent<Avatar>(); }),
        group, Label("avatar"));
    assets->Load<GameObject>(
        identity->battlePrefab, LoadCallback<GameObject>([data](Ref<GameObject> go) { data->beastPrefab = go; }), group,
        Label(identity->displayName));
    assets->Load<GameObject>(
        biome->battleBackground, LoadCallback<GameObject>([data](Ref<GameObject> go) { data->arenaBackgroundPrefab = go; }),
        group, Label(biome->displayName));
    // Armour and essence are optional: without them no load is queued and the matching field in
    // the set-up data stays null.
    if (config->armorSet)
        assets->Load<GameObject>(
            config->armorSet->battlePrefab,
            LoadCallback<GameObject>([data](Ref<GameObject> go) { data->armorSetPrefab = go; }), group,
            Label(config->armorSet->name()));
    if (config->essence)
        assets->Load<GameObject>(
            config->essence->battlePrefab, LoadCallback<GameObject>([data](Ref<GameObject> go) { data->essencePrefab = go; }),
            group, Label(config->essence->name()));
    for (const Ref<SnailCharmData>& snail : config->snails) {
        // A null entry is an empty slot. Skipping it means the prefab list can be shorter than the
        // configured list, so positions in the two do not correspond.
        if (!snail) continue;
        assets->Load<GameObject>(
            snail->battlePrefab, LoadCallback<GameObject>([data](Ref<GameObject> go) { data->snailPrefabs->push_back(go); }),
            group, Label(snail->name()));
    }
    for (const Ref<CompanionData>& companion : config->companions) {
        if (!companion) continue;
        assets->Load<GameObject>(
            companion->battlePrefab,
            LoadCallback<GameObject>([data](Ref<GameObject> go) { data->companionPrefabs->push_back(go); }), group,
            Label(companion->name()));
    }
    if (!fight->moteDataLookup) throw Engine::NullReferenceException("The fight manager has no mote data lookup.");
    // The motes to load follow from biome and beast together. Each callback also captures its mote
    // by value, because the prefab is stored under that key and the loop has moved on by the time
    // it arrives.
    for (Mote mote : fight->moteDataLookup->GetDroppedMoteTypes(biome, identity)) {
        Ref<SparkData> spark = fight->moteDataLookup->GetMoteData(mote);
        assets->Load<GameObject>(
            spark->battleMotePrefab,
            LoadCallback<GameObject>([data, mote](Ref<GameObject> go) { data->motePrefabs->Add(mote, go); }), group,
            "battle set-up: mote " + Engine::ToString(static_cast<int64_t>(mote)));
    }
    for (const Ref<ConsumableData>& consumable : config->consumables) {
        if (!consumable) continue;
        assets->Load<GameObject>(
            consumable->battlePrefab,
            LoadCallback<GameObject>([data](Ref<GameObject> go) { data->consumablePrefabs->push_back(go); }), group,
            Label(consumable->name()));
    }

    // Every load above must use this same group, or the wait would not cover it and StartFight
    // could see an unfilled field.
    Task<int32_t> loading = assets->WaitUntilLoaded(group);
    const int32_t loaded = co_await loading;
    Engine::Debug::Log(CountLine(loaded));

    Task<> starting = fight->StartFight(data);
    // Awaiting the start makes this task complete only once the fight manager is ready, which
    // ReceiveData relies on for the charge bonus.
    co_await starting;
}

} // namespace DM
