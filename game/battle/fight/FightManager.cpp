/*
 * Builds a fight from its set-up data and plays rounds until an end condition is set, then hands
 * the results to the scoring scene. Within a round the beast plans first, the player acts next,
 * and the beast resolves its plan last. Handlers and phases do not stop the loop themselves: they
 * set endCondition_, which the round tests after the player's turn and after the rampage. The
 * rampage counter flee_ links the parts, as calm rounds drain it, core kills and companions refill
 * it, and pushing it past empty can make the beast flee.
 */
#include "game/battle/fight/FightManager.h"

// Sections: set-up (StartFight) · the round loop · the round's phases ·
// the rampage and the counter's handlers · the fight's end.

#include <exception>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/text/Number.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/ArmorSet.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/SnailCharm.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/BattleSetupData.h"
#include "game/battle/fight/BattleStatTracker.h"
#include "game/battle/fight/BeastAppearance.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/AssetManager.h"
#include "game/core/Logger.h"
#include "game/core/Resource.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitioner.h"
#include "game/data/BeastElement.h"
#include "game/data/MoteDataLookup.h"
#include "game/dialogue/BannerOverlay.h"
#include "game/state/BattleEndData.h"

namespace DM {

using Engine::Ref;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(FightManager, "DM") {
    type.Field("arena", &FightManager::arena);
    type.Field("statTracker", &FightManager::statTracker);
    type.Field("battleEffects", &FightManager::battleEffects);
    type.Field("moteDataLookup", &FightManager::moteDataLookup);
}

namespace {
using PlainEvent = AsyncCallback<>;
using CoreEvent = AsyncCallback<Ref<BeastCore>>;
using DeathEvent = AsyncCallback<std::shared_ptr<Battle::BeastDeathRecord>>;

constexpr const char* kStandardBannerTitle = "A beast appears";
constexpr const char* kAdvantageBannerTitle = "Ambush!";
constexpr const char* kSubtitlePrefix = "The ";
constexpr const char* kSubtitleSeparator = " ";

String CountLine(int32_t count) {
    // Only a count of 1 takes the singular, so 0 gives "0 assets."
    return "Battle assets loaded: " + Engine::ToString(static_cast<int64_t>(count)) + (count == 1 ? " asset." : " assets.");
}

// The beast's own reference goes first, then a component on the same object. The throw spares the
// callers a null test.
Ref<AvatarSpawnPoints> SpawnPointsOf(const Ref<Battle::Beast>& beast) {
    Ref<AvatarSpawnPoints> points = beast->avatarSpawnPoints();
    if (!points) points = beast->GetComponent<AvatarSpawnPoints>();
    if (!points) throw Engine::NullReferenceException("The beast prefab has no AvatarSpawnPoints.");
    return points;
}

// The beast identity's element, checked: the opening and the warnings name it.
Ref<BeastElement> ElementOf(const Ref<Battle::Beast>& beast) {
    if (!beast->identity) throw Engine::NullReferenceException("The beast has no identity.");
    if (!beast->identity->element) throw Engine::NullReferenceException("The beast's identity has no element.");
    return beast->identity->element;
}
} // namespace

FightManager::FightManager()
    : onFightStart(std::make_shared<AsyncCallback<>>()),
      onCompanionInterrupt(std::make_shared<AsyncCallback<Ref<BattleCompanion>>>()),
      onFightEnd(std::make_shared<AsyncCallback<EndCondition>>()),
      onRoundStart(std::make_shared<AsyncCallback<>>()),
      onPlayerTurnStart(std::make_shared<AsyncCallback<>>()),
      onPlayerTurnEnd(std::make_shared<AsyncCallback<>>()),
      onRoundEnd(std::make_shared<AsyncCallback<>>()) {}

int32_t FightManager::statusFieldCount() const {
    int32_t count = 0;
    // Null entries and previews are left out: a list of one null, one preview and two placed
    // fields counts 2.
    for (const Ref<StatusField>& field : statusFields)
        if (field && !field->isPreview) ++count;
    return count;
}

float FightManager::pauseMultiplier() const {
    Ref<GameManager> game = GameManager::I();
    // Without a game manager the pauses keep their plain length.
    return game ? game->pauseMultiplier : 1.0f;
}

int32_t FightManager::aggroAmount() const {
    // The conditional makes a temporary pointer, and binding it to a const reference keeps it
    // alive to the end of the method. The stat is read anew at each call, so a refill uses the
    // beast's current aggro.
    const std::shared_ptr<BeastStats>& stats = beast_ ? beast_->stats() : nullptr;
    if (!stats || !stats->aggro()) throw Engine::NullReferenceException("The fight's beast has no aggro stat.");
    return stats->aggro()->amount();
}

void FightManager::Log(const String& message) const { Logger::Log(message, LogFilter::Fight); }

// ---------------------------------------------------------------------------
// Set-up

Task<> FightManager::StartFight(std::shared_ptr<BattleSetupData> data) {
    // These checks come before the first change of state, so set-up data they refuse leaves the
    // manager as it was.
    if (!data) throw Engine::ArgumentNullException("StartFight needs the set-up data.");
    if (!data->beastPrefab) throw Engine::ArgumentException("StartFight needs the beast prefab.");
    if (!data->avatarPrefab) throw Engine::ArgumentException("StartFight needs the avatar prefab.");
    if (!data->weaponViewController) throw Engine::ArgumentException("StartFight needs the weapon controller.");
    if (!data->beastStats || !data->beastStats->aggro()) throw Engine::ArgumentException("StartFight needs the beast's stats.");
    if (!arena) throw Engine::NullReferenceException("The fight manager has no arena.");

    Log("Starting the fight.");
    biome_ = data->biome;
    // Reset here because FightLoop plays no round unless this is None.
    endCondition_ = EndCondition::None;
    collectedMotes_ = std::make_shared<MoteCounts>();

    const int32_t aggro = data->beastStats->aggro()->amount();
    // Amount and maximum both start at the beast's aggro, so the counter begins full.
    flee_ = std::make_shared<Resource>(aggro, aggro, true);
    flee_->onPushZero->Add(Resource::ChangeEvent::SyncHandler(this, &FightManager::OnFlee));

    sceneData = data->sceneData;
    statusFields.Clear();

    Ref<Engine::GameObject> beastObject = Engine::Object::Instantiate(data->beastPrefab);
    beast_ = beastObject->GetComponent<Battle::Beast>();
    if (!beast_) throw Engine::ArgumentException("The beast prefab has no Beast component.");
    // The stats go in before Setup, and so do the handlers below, so a death raised from Setup
    // onwards reaches the fight.
    beast_->stats(data->beastStats);
    Engine::Transform* beastTransform = beast_->transform();
    // The parent is set without keeping the world position; the two lines after it then put the
    // beast unrotated at the arena's origin.
    beastTransform->SetParent(arena->transform(), false);
    beastTransform->localPosition(Engine::Vector3::zero());
    beastTransform->localRotation(Engine::Quaternion::identity());

    beast_->onDeath->Add(DeathEvent::AsyncHandler(this, &FightManager::OnBeastDie));
    beast_->onCoreDie->Add(CoreEvent::AsyncHandler(this, &FightManager::OnBeastCoreDie));
    beast_->Setup();

    if (data->beastAppearance) {
        Ref<BeastAppearance> appearance = beast_->GetComponent<BeastAppearance>();
        if (!appearance) throw Engine::NullReferenceException("The beast has no BeastAppearance for its appearance data.");
        appearance->appearanceData = data->beastAppearance;
        appearance->PropagateAllMaterials();
    } else {
        // Missing appearance data is tolerated with a warning, and the beast keeps the look of its
        // prefab. A beast without an identity or element still throws here.
        const int32_t elementType = static_cast<int32_t>(ElementOf(beast_)->elementType);
        Engine::Debug::LogWarning("No beast appearance of element type " + Engine::ToString(static_cast<int64_t>(elementType)) +
                                  " in this biome.");
    }

    avatar_ = Engine::Object::Instantiate(data->avatarPrefab);
    Ref<AvatarSpawnPoints> points = SpawnPointsOf(beast_);
    Engine::Vector2 start = points->startPoint;
    if (data->opening == static_cast<int32_t>(IntroMode::Advantage))
        start = Engine::Vector2(points->ambushPoint.x - 0.5f * beast_->arenaSize, points->ambushPoint.y);
    avatar_->transform()->position(Engine::Vector3(start.x, start.y, 0.0f));

    Ref<AvatarView> view = avatar_->view();
    if (view) view->FaceDirection(false, Engine::Vector2::right());
    avatar_->JoinFight();

    // The list itself has to exist; a fight without companions passes an empty one.
    for (const Ref<Engine::GameObject>& prefab : *data->companionPrefabs) {
        Ref<Engine::GameObject> companion = Engine::Object::Instantiate(prefab);
        avatar_->AddCompanion(companion->GetComponent<BattleCompanion>());
    }

    motePrefabs = data->motePrefabs;

    Ref<Avatar> equipped = avatar_;
    Task<> equipping = data->weaponViewController->EquipTo(equipped);
    // The weapon is fully equipped before consumables, essence and armour are added.
    co_await equipping;

    // The avatar copies each consumable from the prefab itself.
    for (const Ref<Engine::GameObject>& prefab : *data->consumablePrefabs)
        avatar_->AddConsumable(prefab->GetComponent<Consumable>());

    Ref<Essence> essence;
    if (data->essencePrefab) essence = Engine::Object::Instantiate(data->essencePrefab)->GetComponent<Essence>();
    // Called even without an essence prefab, in which case the avatar is given an empty reference.
    avatar_->SetEssence(essence);

    if (data->armorSetPrefab) {
        Ref<ArmorSet> armor = Engine::Object::Instantiate(data->armorSetPrefab)->GetComponent<ArmorSet>();
        if (!armor) throw Engine::ArgumentException("The armour set prefab has no ArmorSet component.");
        // Snails belong to the armour set: they are added before it is equipped, and without an
        // armour prefab the snail list is not read.
        for (const Ref<Engine::GameObject>& prefab : *data->snailPrefabs)
            armor->AddSnail(Engine::Object::Instantiate(prefab)->GetComponent<SnailCharm>());
        armor->EquipTo(avatar_);
    }

    if (data->arenaBackgroundPrefab) Engine::Object::Instantiate(data->arenaBackgroundPrefab, arena->transform());

    // The arena gets its size before the camera is aligned to it; the other way round the camera
    // would frame the old size.
    arena->SetArenaSize(beast_->arenaSize);
    if (Ref<FightViewController> screen = FightViewController::instance) screen->AlignCameraToArena();

    if (data->tutorialPrefab) tutorial = Engine::Object::Instantiate(data->tutorialPrefab);

    Ref<AssetManager> assets = AssetManager::I();
    Task<int32_t> loading = assets->WaitUntilLoaded(AssetGroup::Battle);
    const int32_t loaded = co_await loading;
    Engine::Debug::Log(CountLine(loaded));
    // The beast's tiles hook the fight's start in their Start, a frame after
    // the beast was made: with nothing left to load, give them that frame.
    Engine::NextFrame settle;
    co_await settle;

    // The loop starts only after the fight-start handlers have finished.
    Task<> started = onFightStart->Invoke();
    co_await started;

    // With a tutorial present the loop is not started here, and no round runs until RunFightLoop
    // is called.
    if (!tutorial) RunFightLoop(data->opening);
}

void FightManager::AddStatusField(Ref<StatusField> field) {
    // The list changes before the event, so listeners that read statusFieldCount get the new
    // number.
    statusFields.Add(field);
    if (onStatusFieldAdded) onStatusFieldAdded.Invoke(field);
}

void FightManager::RemoveStatusField(Ref<StatusField> field) {
    for (int32_t i = 0; i < statusFields.Count(); ++i) {
        // Identity is compared so that a field whose object was already destroyed is still matched
        // to its own entry. The event below is raised even if no entry matched.
        if (statusFields[i].identity() == field.identity()) {
            statusFields.RemoveAt(i);
            break;
        }
    }
    if (onStatusFieldRemoved) onStatusFieldRemoved.Invoke(field);
}

// ---------------------------------------------------------------------------
// The round loop

void FightManager::RunFightLoop(int32_t opening) { Engine::FireAndForget(FightLoop(opening)); }

// Repeats rounds until one of them leaves an end condition. A failed round is logged and followed
// by another attempt, so one exception does not strand the fight.
Task<> FightManager::FightLoop(int32_t opening) {
    while (endCondition_ == EndCondition::None) {
        // C++ does not allow co_await inside a catch block, so the handler only sets flags and the
        // waiting happens after it.
        bool failed = false;
        bool halted = false;
        try {
            Task<> round = PlayRound(opening);
            co_await round;
        } catch (...) {
            // Play stopping ends the waits of the round (as a halt, or as the
            // cancellation a joint wait makes of it): that is no failed round.
            if (!Engine::Application::isPlaying()) {
                halted = true;
            } else {
                // The round is abandoned where it failed and not counted.
                Engine::Debug::LogException(std::current_exception(), this);
                failed = true;
            }
        }
        // Leaves without OnFightEnded, so stopping play raises no end event and starts no scene
        // change.
        if (halted) co_return;
        if (failed) {
            // A round that fails before its first wait must not spin the frame.
            Engine::NextFrame nextFrame;
            co_await nextFrame;
        }
    }
    Task<> ended = OnFightEnded();
    co_await ended;
}

Task<> FightManager::Wait(float seconds) {
    // The multiplier is read once, when the wait begins; at 0.5 a wait of 2 seconds takes 1. A
    // later change applies from the next wait on.
    Engine::WaitForSeconds wait(pauseMultiplier() * seconds);
    co_await wait;
}

// Plays the phases strictly one after another, awaiting each before starting the next. The order
// matters: the beast's plan has to be set up before the player answers it, and it is resolved only
// if the fight is still open after the player's turn.
Task<> FightManager::PlayRound(int32_t opening) {
    Task<> step = StartRound();
    co_await step;
    step = StartBeastTurn();
    co_await step;
    step = PlanBeastTurn();
    co_await step;

    // The opening plan has to be set after PlanBeastTurn, which would otherwise plan over it.
    // Other openings keep the plan the beast made itself.
    if (fullTurnCount_ == 0) {
        Ref<BeastBrain> brain = beast_->brain();
        if (opening == static_cast<int32_t>(IntroMode::Advantage)) brain->plan(kAdvantageOpeningPlan);
        else if (opening == static_cast<int32_t>(IntroMode::Standard)) brain->plan(kStandardOpeningPlan);
    }

    step = PlayBeastSetupAnimation();
    co_await step;
    step = Wait(kAfterSetupWait);
    co_await step;
    step = RegrowBeastParts();
    co_await step;

    // The count rises only at the end of a complete round. If the first round fails before that,
    // the next attempt still finds 0 and goes through the opening steps again.
    if (fullTurnCount_ == 0) {
        if (Ref<SceneTransitioner> transitioner = SceneTransitioner::I()) {
            // Reported only after the set-up animation and the regrowth, so the scene counts as
            // ready when the beast is in place, and before the opening plays.
            step = transitioner->MarkSceneAsSetUp(true);
            co_await step;
        }
        step = PlayOpening(opening);
        co_await step;
    }

    // Passes pending transform changes on to the 2D physics, so collision tests in the player's
    // turn find the parts where the set-up has moved them.
    Engine::Physics2D::SyncTransforms();
    step = Wait(kBeforePlayerWait);
    co_await step;
    step = StartPlayerTurn();
    co_await step;
    step = ResolveAvatarTurn();
    co_await step;
    step = EndPlayerTurn();
    co_await step;
    step = Wait(kAfterPlayerWait);
    co_await step;
    // A fight decided in the player's turn skips the beast's resolution, the rampage and the
    // round-end event, and the round is not counted.
    if (endCondition_ != EndCondition::None) co_return;

    step = PlayBeastResolveAnimations();
    co_await step;
    step = EndBeastTurn();
    co_await step;
    step = Wait(kBeforeRampageWait);
    co_await step;
    step = BeastRampage();
    co_await step;
    // Catches a condition set while the beast resolved its plan as well as one set by the rampage.
    if (endCondition_ != EndCondition::None) co_return;

    step = EndRound();
    co_await step;
    ++fullTurnCount_;
}

// Standard shows a banner such as "The Ember Wolf", from the element name Ember and the beast name
// Wolf; an ambush plays the avatar's intro first and then shows "Ember Wolf". Other modes show
// nothing.
Task<> FightManager::PlayOpening(int32_t opening) {
    if (opening == static_cast<int32_t>(IntroMode::Standard)) {
        Ref<BeastElement> element = ElementOf(beast_);
        String subtitle = String(kSubtitlePrefix) + element->displayName + kSubtitleSeparator + beast_->identity->displayName;
        Task<> banner = BannerOverlay::ShowBanner(kStandardBannerTitle, subtitle, kBannerSeconds);
        co_await banner;
    } else if (opening == static_cast<int32_t>(IntroMode::Advantage)) {
        // Looked up before the intro, so a beast without an identity or element throws before
        // anything is played.
        Ref<BeastElement> element = ElementOf(beast_);
        Engine::Vector2 ambush = SpawnPointsOf(beast_)->ambushPoint;
        Task<> intro = avatar_->PlayAdvantageIntro(ambush);
        co_await intro;
        String subtitle = element->displayName + kSubtitleSeparator + beast_->identity->displayName;
        Task<> banner = BannerOverlay::ShowBanner(kAdvantageBannerTitle, subtitle, kBannerSeconds);
        co_await banner;
    }
}

// ---------------------------------------------------------------------------
// The round's phases

Task<> FightManager::StartRound() { return onRoundStart->Invoke(); }

Task<> FightManager::RegrowBeastParts() { return beast_->RegrowParts(); }

Task<> FightManager::StartBeastTurn() {
    // The beast's own turn start completes before that of its entities, where their block may
    // expire.
    Task<> started = beast_->StartTurn();
    co_await started;
    Task<> team = Entity::StartTurnForTeam(EntityTeam::Beast);
    co_await team;
}

Task<> FightManager::PlanBeastTurn() {
    // These short phases are plain functions, not coroutines: the line is logged at the call, and
    // the beast's own task goes back to the caller to await.
    Log("The beast plans its turn.");
    return beast_->PlanTurn();
}

Task<> FightManager::PlayBeastSetupAnimation() {
    Log("The beast sets up its turn.");
    return beast_->PlaySetupAnimation();
}

Task<> FightManager::StartPlayerTurn() {
    // Handlers of the turn start finish before the avatar is moved out of an overlap, so it is
    // resolved against the positions they leave behind.
    Task<> raised = onPlayerTurnStart->Invoke();
    co_await raised;
    Task<> left = avatar_->LeaveOverlap();
    co_await left;
}

Task<> FightManager::ResolveAvatarTurn() {
    Log("The player's turn.");
    Task<> step = Entity::StartTurnForTeam(EntityTeam::Player);
    co_await step;
    step = avatar_->ResolveTurn();
    co_await step;
    // Runs even when the avatar's turn has decided the fight, because the end condition is tested
    // only later, in PlayRound.
    step = Entity::EndTurnForTeam(EntityTeam::Player);
    co_await step;
}

Task<> FightManager::EndPlayerTurn() { return onPlayerTurnEnd->Invoke(); }

Task<> FightManager::PlayBeastResolveAnimations() {
    Log("The beast resolves its turn.");
    return beast_->PlayResolveAnimation();
}

Task<> FightManager::EndBeastTurn() {
    Task<> ended = beast_->EndTurn();
    co_await ended;
    Task<> team = Entity::EndTurnForTeam(EntityTeam::Beast);
    co_await team;
}

Task<> FightManager::EndRound() { return onRoundEnd->Invoke(); }

// ---------------------------------------------------------------------------
// The rampage and the counter's handlers

bool FightManager::AreAnyCompanionsUsable() const {
    // Uses the same test as BeastRampage: at least one companion that exists and has not been
    // used.
    if (!avatar_) return false;
    for (const Ref<BattleCompanion>& companion : avatar_->companions)
        if (companion && !companion->used) return true;
    return false;
}

// Handles the empty counter, then drains it. With an aggro of 3, no refill and no anger, three
// rounds take it to 0. The fourth finds it empty, so the beast rampages, and the loss at the end
// pushes it past empty, which leads to OnFlee. A usable companion breaks this chain by refilling
// the counter.
Task<> FightManager::BeastRampage() {
    interrupted_ = false;
    bool rampaged = false;
    if (flee_->isEmpty()) {
        std::vector<Ref<BattleCompanion>> usable;
        for (const Ref<BattleCompanion>& companion : avatar_->companions)
            if (companion && !companion->used) usable.push_back(companion);
        if (!usable.empty()) {
            // Also skips the loss at the end of the method, so the refilled counter enters the
            // next round at its full value.
            interrupted_ = true;
            // Started, not awaited: the amount changes within the call.
            Engine::FireAndForget(flee_->SetAmount(aggroAmount()));
            Ref<BattleCompanion> companion =
                usable[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(usable.size())))];
            Task<> step = beast_->PlayRampageAnimation();
            co_await step;
            // Handlers of the interrupt finish before the companion acts.
            step = onCompanionInterrupt->Invoke(companion);
            co_await step;
            step = companion->Execute();
            co_await step;
        } else {
            Task<> step = beast_->PlayRampageAnimation();
            co_await step;
        }
        rampaged = true;
    }
    // The avatar fell this round: the beast rampages over it, once.
    if (endCondition_ == EndCondition::PlayerDied && !rampaged) {
        Task<> step = beast_->PlayRampageAnimation();
        co_await step;
    }
    // An angry beast does not drain its counter, so its flight is put off for as long as the anger
    // lasts.
    if (!beast_->isAngry() && !interrupted_) {
        Task<bool> lost = flee_->Lose(1);
        co_await lost;
    }
}

void FightManager::OnFlee(std::shared_ptr<ResourceChangeRecord> /*record*/) {
    const bool firstStun = beast_->isFirstStunTurn();
    const bool firstSlow = beast_->isFirstSlowTurn();
    Log(String("Rampage counter pushed below zero; first stunned turn: ") + (firstStun ? "True" : "False") +
        ", first slowed turn: " + (firstSlow ? "True" : "False") + ".");
    // In the first stunned or slowed turn and in a tutorial the beast does not flee; the condition
    // stays as it is and the fight goes on.
    if (firstStun || firstSlow || isTutorial()) return;
    endCondition_ = EndCondition::BeastFled;
}

Task<> FightManager::OnBeastCoreDie(Ref<BeastCore> /*core*/) {
    // Started, not awaited: the refill shows at once.
    Engine::FireAndForget(flee_->SetAmount(aggroAmount()));
    return Engine::CompletedTask();
}

Task<> FightManager::OnBeastDie(std::shared_ptr<Battle::BeastDeathRecord> /*record*/) {
    // Only sets the condition. The phase in progress plays on, and PlayRound notices at its next
    // test.
    endCondition_ = EndCondition::BeastDefeated;
    return Engine::CompletedTask();
}

// ---------------------------------------------------------------------------
// The fight's end

void FightManager::Unsubscribe() {
    // Both may still be null, since OnDestroy can come before StartFight. The handlers are rebuilt
    // from the same object and methods as in StartFight, and the two lists have to stay in step.
    if (flee_) flee_->onPushZero->Remove(Resource::ChangeEvent::SyncHandler(this, &FightManager::OnFlee));
    if (beast_) {
        beast_->onDeath->Remove(DeathEvent::AsyncHandler(this, &FightManager::OnBeastDie));
        beast_->onCoreDie->Remove(CoreEvent::AsyncHandler(this, &FightManager::OnBeastCoreDie));
    }
}

void FightManager::OnDestroy() {
    KeSingleton<FightManager>::OnDestroy();
    Unsubscribe();
}

Task<> FightManager::OnFightEnded() {
    Log("The fight is over.");
    // Done first, so a late death or counter change during the pause cannot alter the result
    // through these handlers.
    Unsubscribe();

    EndCondition condition = endCondition_;
    Task<> step = onFightEnd->Invoke(condition);
    co_await step;
    // Not scaled by the pause multiplier.
    Engine::WaitForSeconds pause(kEndPause);
    co_await pause;

    auto end = std::make_shared<BattleEndData>();
    // The tracker is optional; without one the scoring scene receives an empty list of stats.
    if (statTracker)
        for (const std::shared_ptr<StatData>& stat : statTracker->allStats()) end->stats.push_back(stat);
    // The lookup is required only when motes were collected, so a fight without drops can end
    // without it.
    if (collectedMotes_ && collectedMotes_->Count() > 0) {
        if (!moteDataLookup) throw Engine::NullReferenceException("The fight manager has no mote data lookup to count its drops.");
        for (const auto& [mote, count] : *collectedMotes_) {
            Ref<SparkData> spark = moteDataLookup->GetMoteData(mote);
            // Adds instead of assigning, because two motes may lead to the same spark: counts of 2
            // and 3 then give 5.
            end->drops[spark] = end->drops.GetValueOrDefault(spark, 0) + count;
        }
    }
    end->endCondition = static_cast<int32_t>(endCondition_);

    Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    // Tested after the results are gathered; without a transitioner the end handlers have already
    // run, but the scene is not left.
    if (!transitioner) throw Engine::NullReferenceException("No scene transitioner to leave the fight through.");
    transitioner->TransitionToScene(SceneID::Scoring, sceneData, end);
}

} // namespace DM
