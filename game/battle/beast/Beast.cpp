/*
 * Runs a battle beast: its parts, turn phases, regrowth, conditions and death. Awake gathers
 * components and attacks; Setup, which needs the stats, then builds the condition counters and
 * listens to the vitals. An animated phase sets currentAnimation and polls until a signal from the
 * playing clip puts it back to None; the signals that end a phase check the same field to ignore
 * clips of another phase. They also stop the clip at speed 0, so the next phase has to set the
 * speed again. Regrowth searches the tile graph outward from the cores through living tiles.
 */
#include "game/battle/beast/Beast.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/async/Waits.h"
#include "engine/core/Debug.h"
#include "engine/text/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/avatar/StuntedModifier.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDefinition.h"
#include "game/battle/beast/BeastPartState.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/BeastEffects.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastThorn.h"
#include "game/battle/beast/BeastTileTransitioner.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/Logger.h"
#include "game/core/SoundController.h"
#include "game/dialogue/CanvasPopper.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM::Battle {

ENGINE_DEFINE_TYPE(Beast, "DM.Battle") {
    type.Field("identity", &Beast::identity);
    type.Field("tileTransitioner", &Beast::tileTransitioner);
    type.Field("vitals", &Beast::vitals);
    type.Field("arenaSize", &Beast::arenaSize);
    type.Field("drawArenaGizmos", &Beast::drawArenaGizmos);
    type.Field("soundEvents", &Beast::soundEvents);
    type.Field("shakeEvents", &Beast::shakeEvents);
    // The clips call these by name: names and parameter kinds are fixed.
    type.Receiver("Signal_TurnSetUp", &Beast::Signal_TurnSetUp);
    type.Receiver("Signal_TurnResolved", &Beast::Signal_TurnResolved);
    type.Receiver("Signal_StunnedSetup", &Beast::Signal_StunnedSetup);
    type.Receiver("Signal_TriggerAttack", &Beast::Signal_TriggerAttack);
    type.Receiver("Signal_RampageInterrupt", &Beast::Signal_RampageInterrupt);
    type.Receiver("Signal_RampageFinished", &Beast::Signal_RampageFinished);
    type.Receiver("Signal_CustomEvent", &Beast::Signal_CustomEvent);
    type.Receiver("Signal_PlaySound", &Beast::Signal_PlaySound);
    type.Receiver("Signal_PlayShake", &Beast::Signal_PlayShake);
}

} // namespace DM::Battle

namespace DM {

ENGINE_DEFINE_TYPE(SoundEvent, "DM") {
    type.Field("name", &SoundEvent::name);
    type.Field("eventId", &SoundEvent::eventId);
}

ENGINE_DEFINE_TYPE(ShakeEvent, "DM") {
    type.Field("name", &ShakeEvent::name);
    type.Field("shake", &ShakeEvent::shake);
    type.Field("intensity", &ShakeEvent::intensity);
}

ENGINE_DEFINE_TYPE(BeastDefinition, "DM") { type.Field("title", &BeastDefinition::title); }

ENGINE_DEFINE_TYPE(BeastPartState, "DM") {}

} // namespace DM

namespace DM::Battle {

namespace {

using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;

// round-to-nearest-int of the single-precision product, halves to even.
int32_t RoundedMaximum(int32_t level, float factor) {
    // Level 4 gives 5 with factor 1.3 (5.2) and 3 with factor 0.7 (2.8). At level 1 both factors
    // round back to 1, so a modifier makes no difference there.
    const float product = static_cast<float>(level) * factor;
    return static_cast<int32_t>(std::nearbyint(product));
}

} // namespace

// The events exist from construction on, so others can subscribe before Awake has run and the
// phases can invoke them without a null check.
Beast::Beast()
    : onPreRegrow(std::make_shared<AsyncCallback<>>()),
      onPostRegrow(std::make_shared<AsyncCallback<>>()),
      onStartTurn(std::make_shared<AsyncCallback<>>()),
      onPreSetup(std::make_shared<AsyncCallback<>>()),
      onPostSetup(std::make_shared<AsyncCallback<>>()),
      onPreResolve(std::make_shared<AsyncCallback<>>()),
      onPostResolve(std::make_shared<AsyncCallback<>>()),
      onEndTurn(std::make_shared<AsyncCallback<>>()),
      onPlanTurn(std::make_shared<AsyncCallback<>>()),
      onGainCondition(std::make_shared<AsyncCallback<Engine::Ref<BeastCondition>>>()),
      onLoseCondition(std::make_shared<AsyncCallback<Engine::Ref<BeastCondition>>>()),
      onCustomEvent(std::make_shared<AsyncCallback<Engine::String>>()),
      onDeath(std::make_shared<AsyncCallback<std::shared_ptr<BeastDeathRecord>>>()),
      onCoreDie(std::make_shared<AsyncCallback<Engine::Ref<BeastCore>>>()),
      onTileModifierAdded(std::make_shared<AsyncCallback<Engine::Ref<TileModifier>>>()),
      onTileModifierRemoved(std::make_shared<AsyncCallback<Engine::Ref<TileModifier>>>()) {}

// Has to run before Setup: it empties conditionBuildup, which Setup fills, and finds the animator
// and brain that the turn phases use.
void Beast::Awake() {
    animator_ = GetComponent<Engine::Animator>();
    deathEffect_ = GetComponent<BeastDeathEffect>();
    hasSpeedParameter = false;
    // A starting value for ResumePrimaryAnimation, in case it finds the speed at 0 before any
    // pause has stored a running speed.
    pausedAnimationSpeed = animationSpeed();
    if (animator_) {
        // Decides once whether speed goes through the animator's own parameter or its overall
        // speed. The getter and setter both follow this flag, so they read and write the same
        // value.
        for (const auto& parameter : animator_->parameters())
            if (parameter.name == Engine::String(kSpeedParameter)) hasSpeedParameter = true;
    }
    brain_ = GetComponent<BeastBrain>();
    motePool_ = GetComponent<BeastMotePool>();
    tileAdjacencyMatrix_ = GetComponent<TileAdjacencyMatrix>();
    avatarSpawnPoints_ = GetComponent<AvatarSpawnPoints>();

    poppedScales_.Clear();
    allScales_.Clear();
    destroyedCores_.Clear();
    allCores_.Clear();
    conditionBuildup.Clear();
    tileModifierLists.Clear();

    attacksByName.Clear();
    // An attack sitting directly under a thorn stays out of the table. GetAttack therefore does
    // not find it, and the setup phase neither hides nor shows it.
    for (const auto& attack : GetComponentsInChildren<BeastAttack>(true)) {
        Engine::Transform* parent = attack->transform()->parent();
        if (parent && parent->gameObject()->GetComponent<BeastThorn>()) continue;
        // Attack names are unique within a beast; a duplicate is a design error.
        attacksByName.Add(attack->name(), attack);
    }

    if (!brain_) {
        Engine::Debug::LogError(Engine::String("Beast " + name().str() + " has no brain."), this);
        return;
    }
    // Comes last, so the component references and the attack table are in place when the brain
    // sets itself up.
    brain_->Setup();
}

// Gives each of the five condition types a counter that starts at 0 and is full at the beast's
// level, raised for the type it is strong against and lowered for the one it is weak to. At level
// 10 that is 13, 7 and 10 for the rest. Strength is tested first, so it wins if both modifiers
// name one type.
void Beast::Setup() {
    if (!stats_) throw Engine::NullReferenceException("Beast.Setup needs the beast's stats.");
    for (BeastConditionType type : {BeastConditionType::Anger, BeastConditionType::Scar, BeastConditionType::Slow,
                                    BeastConditionType::Stun, BeastConditionType::Weak}) {
        const int32_t level = stats_->level()->amount();
        int32_t maximum = level;
        if (stats_->strengthModifier() && stats_->strengthModifier()->condition == type)
            maximum = RoundedMaximum(level, 1.3f);
        else if (stats_->weaknessModifier() && stats_->weaknessModifier()->condition == type)
            maximum = RoundedMaximum(level, 0.7f);
        conditionBuildup.Add(type, std::make_shared<Resource>(0, maximum, false));
    }

    for (const auto& part : GetComponentsInChildren<BeastBreakable>()) part->Setup();

    // Flags the vital parts and hears their deaths. Die later removes the same handler by building
    // an equal delegate, so object and method must match in both places.
    for (const auto& vital : vitals) {
        vital->isVital = true;
        std::shared_ptr<Entity::DeathEvent>& died = vital->entity()->onDie;
        died->Add(DeathHandler(this, &Beast::OnVitalDie));
    }
}

// One living vital keeps the beast alive. Missing vitals and vitals without an entity count as
// dead, so an empty list means a dead beast.
bool Beast::isAlive() const {
    for (const auto& vital : vitals) {
        if (!vital) continue;
        Engine::Ref<Entity> entity = vital->entity();
        if (entity && entity->isAlive()) return true;
    }
    return false;
}

// Keeps the order of vitals and does not filter by life, so dead entities are in the result too.
Engine::List<Engine::Ref<Entity>> Beast::vitalEntities() const {
    Engine::List<Engine::Ref<Entity>> entities;
    for (const auto& vital : vitals) entities.Add(vital->entity());
    return entities;
}

// A type without a counter, as before Setup, reads as not full.
bool Beast::IsBuildupFull(BeastConditionType type) const {
    std::shared_ptr<Resource> counter = GetConditionBuildup(type);
    return counter && counter->isAtMax();
}

// Goes from the type to its component class and looks for that component on the beast; false when
// the type has no class or the beast does not carry the condition.
bool Beast::IsConditionFading(BeastConditionType type) const {
    const Engine::TypeInfo* componentType = GetConditionComponentType(type);
    if (!componentType) return false;
    Engine::Ref<Engine::Component> component = gameObject()->GetComponent(*componentType);
    auto condition = component ? component.As<BeastCondition>() : Engine::Ref<BeastCondition>();
    return condition && condition->isFading();
}

// The one mapping from condition type to component class; gaining, resetting and fading all go
// through it. A new type needs an entry here and in the list in Setup, or its buildup never turns
// into a condition.
const Engine::TypeInfo* Beast::GetConditionComponentType(BeastConditionType type) {
    switch (type) {
        case BeastConditionType::Anger: return &AngerCondition::StaticType();
        case BeastConditionType::Scar: return &ScarCondition::StaticType();
        case BeastConditionType::Slow: return &SlowCondition::StaticType();
        case BeastConditionType::Stun: return &StunCondition::StaticType();
        case BeastConditionType::Weak: return &WeakCondition::StaticType();
        default: return nullptr;
    }
}

// Null for a type without a counter; callers test for this.
std::shared_ptr<Resource> Beast::GetConditionBuildup(BeastConditionType type) const {
    std::shared_ptr<Resource> counter;
    if (conditionBuildup.TryGetValue(type, counter)) return counter;
    return nullptr;
}

// Read afresh by each phase, so a changed setting takes effect at the next phase or after the next
// strike. Without a game manager the speed is 1.
float Beast::animationSpeed() const {
    Engine::Ref<GameManager> manager = GameManager::I();
    return manager ? manager->beastAnimationSpeed : 1.0f;
}

// An unknown name yields an empty reference, which Signal_TriggerAttack reports as an error.
Engine::Ref<BeastAttack> Beast::GetAttack(const Engine::String& name) const {
    Engine::Ref<BeastAttack> attack;
    if (attacksByName.TryGetValue(name, attack)) return attack;
    return {};
}

// Returns a copy, so a caller can loop over it while the table itself changes.
std::vector<Engine::Ref<BeastAttack>> Beast::GetAllAttacks() const {
    std::vector<Engine::Ref<BeastAttack>> all;
    for (const auto& attack : attacksByName.Values()) all.push_back(attack);
    return all;
}

// Never returns null: the first request for a type stores an empty list, and later requests share
// that same list.
std::shared_ptr<Beast::TileModifierList> Beast::GetTileModifiers(std::type_index type) {
    std::shared_ptr<TileModifierList> list;
    if (tileModifierLists.TryGetValue(type, list)) return list;
    list = std::make_shared<TileModifierList>();
    tileModifierLists.Add(type, list);
    return list;
}

// Lists are keyed by the modifier's dynamic type. The event is raised just for the first of a
// type, before it joins the list, and is not awaited. Three modifiers of one type added and then
// removed give one added and one removed event.
void Beast::OnTileModifierAdded(Engine::Ref<TileModifier> modifier) {
    std::shared_ptr<TileModifierList> list = GetTileModifiers(std::type_index(typeid(*modifier)));
    if (list->Count() == 0) Engine::Discard(onTileModifierAdded->Invoke(modifier));
    list->Add(modifier);
}

// The count is tested after the removal, so the event marks the moment the beast has no modifier
// of this type left.
void Beast::OnTileModifierRemoved(Engine::Ref<TileModifier> modifier) {
    std::shared_ptr<TileModifierList> list = GetTileModifiers(std::type_index(typeid(*modifier)));
    list->Remove(modifier);
    if (list->Count() == 0) Engine::Discard(onTileModifierRemoved->Invoke(modifier));
}

// Drops the scale whether it is popped or not. It then no longer counts in poppedScales_, whose
// emptiness ends the regrowth loop early.
void Beast::RemoveScale(Engine::Ref<BeastScale> scale) {
    poppedScales_.Remove(scale);
    allScales_.Remove(scale);
}

Engine::Task<> Beast::OnCoreDie(Engine::Ref<BeastCore> core, std::shared_ptr<DeathRecord> /*record*/) {
    // The lists change before the event, so handlers already see the core as destroyed and a
    // regrowth step no longer searches from it.
    destroyedCores_.Add(core);
    allCores_.Remove(core);
    // The local copy keeps the event object alive across the wait, even if the member is replaced
    // meanwhile. The other phases follow the same pattern.
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCore>>> event = onCoreDie;
    Engine::Task<> done = event->Invoke(core);
    co_await done;
}

// The scale stays in allScales_; being listed as popped as well is what lets RegrowParts go on
// trying.
Engine::Task<> Beast::OnScaleDestroyed(Engine::Ref<BeastScale> scale) {
    poppedScales_.Add(scale);
    co_return;
}

// Runs for the death of any vital, but goes past the first line only when none is left alive. With
// three vitals the first two deaths return here and the third kills the beast. Without a record
// the killer is empty.
Engine::Task<> Beast::OnVitalDie(std::shared_ptr<DeathRecord> record) {
    if (isAlive()) co_return;
    Engine::Ref<Entity> killer = record ? record->attackingEntity() : Engine::Ref<Entity>();
    Engine::Task<> died = Die(killer);
    co_await died;
}

Engine::Task<> Beast::Die(Engine::Ref<Entity> killer) {
    // Unsubscribes before announcing, so a vital dying later, or during the handlers, cannot
    // announce the beast's death a second time.
    for (const auto& vital : vitals) {
        Engine::Ref<Entity> entity = vital->entity();
        if (entity) entity->onDie->Remove(DeathHandler(this, &Beast::OnVitalDie));
    }
    auto record = std::make_shared<BeastDeathRecord>(killer, Engine::Ref<Beast>(this));
    std::shared_ptr<AsyncCallback<std::shared_ptr<BeastDeathRecord>>> event = onDeath;
    Engine::Task<> done = event->Invoke(record);
    co_await done;
}


// ---------------------------------------------------------------------------
// Turn phases

namespace {

void LogAnimation(const char* line, const Beast* beast) {
    Logger::Log(Engine::String(line), LogFilter::Animation, beast);
}

// The name of the clip the animator plays first on layer 0, for error lines.
std::string CurrentClipName(const Engine::Ref<Engine::Animator>& animator) {
    if (!animator) return "(no animator)";
    std::vector<Engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty() || !clips.front().clip) return "(no clip)";
    return clips.front().clip->name().str();
}

} // namespace

// The trigger name is hashed on the first call and the result kept for later ones.
int32_t Beast::stunnedTriggerHash() {
    static const int32_t hash = Engine::Animator::StringToHash(kStunnedTrigger);
    return hash;
}

// The state changes before the event is raised, so handlers already read the new phase. The other
// phases keep this order.
Engine::Task<> Beast::StartTurn() {
    state_ = BeastTurnState::TurnStarted;
    std::shared_ptr<AsyncCallback<>> event = onStartTurn;
    Engine::Task<> done = event->Invoke();
    co_await done;
}

// A slowed or stunned beast neither asks the brain nor raises onPlanTurn. Planning while dead is
// logged as an error but still goes ahead.
Engine::Task<> Beast::PlanTurn() {
    if (!isAlive()) Engine::Debug::LogError(Engine::String("Beast " + name().str() + " plans a turn while dead."), this);
    if (isSlowed() || isStunned()) co_return;
    Engine::Ref<BeastBrain> planner = brain_;
    Engine::Task<> planned = planner->PlanTurn();
    co_await planned;
    std::shared_ptr<AsyncCallback<>> event = onPlanTurn;
    Engine::Task<> done = event->Invoke();
    co_await done;
}

// Hides the attacks, plays the clip of the plan until Signal_TurnSetUp freezes it, lets the tiles
// move, and then shows the attacks that can be used. A slowed or stunned beast returns before the
// state or any attack is touched.
Engine::Task<> Beast::PlaySetupAnimation() {
    if (isSlowed() || isStunned()) co_return;
    state_ = BeastTurnState::SettingUp;
    std::shared_ptr<AsyncCallback<>> pre = onPreSetup;
    Engine::Task<> preDone = pre->Invoke();
    co_await preDone;

    // All attacks are hidden first, so one shown last turn that can no longer attack stays hidden
    // at the end.
    for (const auto& attack : GetAllAttacks()) attack->Hide();

    Engine::Ref<BeastBrain> planner = brain_;
    const Engine::String plan = planner->plan();
    // The round loop's first-round plans (FightManager) name their triggers.
    const bool opening = plan == Engine::String(FightManager::kAdvantageOpeningPlan) ||
                         plan == Engine::String(FightManager::kStandardOpeningPlan);
    // The transitioner gets Setup before the clip starts and Animating once the clip is frozen in
    // its final pose. Opening plans skip both steps.
    if (!opening && tileTransitioner) tileTransitioner->SetState(TransitionState::Setup);

    LogAnimation("Beast setup animation.", this);
    // Must be set before the clip is triggered. A signal that came while it was still None would
    // only log a warning, and setting Setup afterwards would leave the wait below without a signal
    // to end it.
    currentAnimation = BeastAnimation::Setup;
    // The previous phase normally left the clip at speed 0; without this the new clip would not
    // advance to its signal.
    SetPrimaryAnimationSpeed(animationSpeed());
    if (opening) {
        // An opening plan is itself the trigger; the brain's setup is skipped.
        animator_->SetTrigger(plan);
    } else {
        Engine::Task<> setUp = planner->SetupTurn();
        co_await setUp;
    }
    Engine::Task<> finished = WaitUntilCurrentAnimationIsFinished();
    co_await finished;

    if (!opening && tileTransitioner) {
        Engine::Ref<BeastTileTransitioner> transitioner = tileTransitioner;
        transitioner->SetState(TransitionState::Animating);
        // Captures its own reference to the transitioner, so the check does not depend on the
        // member staying the same during the wait.
        Engine::WaitUntil arrived([transitioner] { return transitioner->isDone(); });
        co_await arrived;
    }

    for (const auto& attack : GetAllAttacks())
        if (attack->canAttack()) attack->Show();

    // Set before onPostSetup, so its handlers find the beast ready.
    state_ = BeastTurnState::Ready;
    std::shared_ptr<AsyncCallback<>> post = onPostSetup;
    Engine::Task<> postDone = post->Invoke();
    co_await postDone;
}

// Attacks strike only during this phase, because Signal_TriggerAttack demands Resolve. The wait
// ends with Signal_TurnResolved. Unlike the setup and rampage phases, this one does not return to
// Ready: the state stays Resolving until a later phase changes it.
Engine::Task<> Beast::PlayResolveAnimation() {
    // No resolve on the turn a Slow or Stun was gained.
    if (isFirstSlowTurn() || isFirstStunTurn()) co_return;
    state_ = BeastTurnState::Resolving;
    std::shared_ptr<AsyncCallback<>> pre = onPreResolve;
    Engine::Task<> preDone = pre->Invoke();
    co_await preDone;

    LogAnimation("Beast resolve animation.", this);
    currentAnimation = BeastAnimation::Resolve;
    SetPrimaryAnimationSpeed(animationSpeed());
    Engine::Ref<BeastBrain> planner = brain_;
    Engine::Task<> resolved = planner->ResolveTurn();
    co_await resolved;
    Engine::Task<> finished = WaitUntilCurrentAnimationIsFinished();
    co_await finished;

    std::shared_ptr<AsyncCallback<>> post = onPostResolve;
    Engine::Task<> postDone = post->Invoke();
    co_await postDone;
}

// Starts no clip: it expects the trigger to come from elsewhere and waits for Signal_TurnSetUp. It
// raises no events and leaves the attacks and the plan alone.
Engine::Task<> Beast::PlayTriggeredAnimation() {
    state_ = BeastTurnState::SettingUp;
    LogAnimation("Beast setup animation.", this);
    currentAnimation = BeastAnimation::Setup;
    SetPrimaryAnimationSpeed(animationSpeed());
    Engine::Task<> finished = WaitUntilCurrentAnimationIsFinished();
    co_await finished;
    state_ = BeastTurnState::Ready;
}

// Ends either with the clip's finish signal or early with Signal_RampageInterrupt; in both cases
// the state returns to Ready.
Engine::Task<> Beast::PlayRampageAnimation() {
    state_ = BeastTurnState::Rampaging;
    currentAnimation = BeastAnimation::Rampage;
    Engine::WaitForSeconds pause(0.1f);
    co_await pause;
    // The speed is restored only after the short pause, so a clip frozen by an earlier phase holds
    // its pose until the rampage is triggered.
    SetPrimaryAnimationSpeed(animationSpeed());
    animator_->SetTrigger(Engine::String(kRampageTrigger));
    animator_->SetBool(Engine::String(kSideParameter), false);
    Engine::Task<> finished = WaitUntilCurrentAnimationIsFinished();
    co_await finished;
    state_ = BeastTurnState::Ready;
}

// Checks the field until a signal receiver clears it. There is no time limit, so a clip played by
// a waiting phase must carry the matching signal.
Engine::Task<> Beast::WaitUntilCurrentAnimationIsFinished() {
    Engine::WaitUntil finished([this] { return currentAnimation == BeastAnimation::None; });
    co_await finished;
}

Engine::Task<> Beast::EndTurn() {
    state_ = BeastTurnState::TurnEnded;
    std::shared_ptr<AsyncCallback<>> event = onEndTurn;
    Engine::Task<> done = event->Invoke();
    co_await done;
}

float Beast::GetPrimaryAnimationSpeed() const {
    if (hasSpeedParameter) return animator_->GetFloat(Engine::String(kSpeedParameter));
    return animator_->speed();
}

void Beast::SetPrimaryAnimationSpeed(float speed) {
    if (hasSpeedParameter)
        animator_->SetFloat(Engine::String(kSpeedParameter), speed);
    else
        animator_->speed(speed);
}

// Keeps only a running speed. Pausing twice at 1.5 stores 1.5 the first time and skips the 0 it
// finds the second time, so resuming gives 1.5 again.
void Beast::PausePrimaryAnimation() {
    const float current = GetPrimaryAnimationSpeed();
    if (current != 0.0f) pausedAnimationSpeed = current;
    SetPrimaryAnimationSpeed(0.0f);
}

// Does nothing when the clip is already running, so a speed set by a phase since the pause is not
// overwritten.
void Beast::ResumePrimaryAnimation() {
    if (GetPrimaryAnimationSpeed() == 0.0f) SetPrimaryAnimationSpeed(pausedAnimationSpeed);
}

// Case is ignored and the first match wins, so a later entry with the same name is never played.
// An unknown name is logged together with the current clip, to show which clip asks for it.
void Beast::PlaySoundEvent(Engine::String soundName) {
    for (const auto& entry : soundEvents) {
        if (!entry || !Engine::Equals(entry->name, soundName, Engine::StringComparison::OrdinalIgnoreCase)) continue;
        SoundController::I().PlayOneShot(entry->eventId);
        return;
    }
    Engine::Debug::LogError(Engine::String("Clip " + CurrentClipName(animator_) + " plays the sound " +
                                           soundName.str() + ", which the beast does not have."),
                            this);
}

// ---------------------------------------------------------------------------
// Animation-event receivers. Each returns at once; the work that waits runs on
// by itself and a phase sees its result at its next frame check.

Engine::Task<> Beast::FreezeAtEvent(Engine::AnimationEvent animationEvent) {
    PausePrimaryAnimation();
    // Just past the event's own time, so the event does not fire again and
    // the pose holds at speed 0.
    const Engine::AnimatorStateInfo info = Engine::AnimatorStateInfo::Of(animationEvent);
    // Play takes the time as a fraction of the clip: an event at 1.5 s in a 2 s clip gives 0.7501.
    animator_->Play(0, -1, animationEvent.time / info.length() + 0.0001f);
    // The animator gets two frames to take up the pose. Only then is currentAnimation cleared, so
    // the waiting phase cannot go on, and start another clip, before the freeze is done.
    Engine::WaitForFrames settle(2);
    co_await settle;
    currentAnimation = BeastAnimation::None;
}

// A signal during another phase is dropped. If nothing is awaited it is only warned about, and the
// clip is still frozen.
void Beast::Signal_TurnSetUp(Engine::AnimationEvent animationEvent) {
    if (currentAnimation == BeastAnimation::None)
        Engine::Debug::LogWarning(Engine::String("Beast " + name().str() + " set up a turn nobody waits for."), this);
    else if (currentAnimation != BeastAnimation::Setup)
        return;
    LogAnimation("Beast turn set up.", this);
    Engine::FireAndForget(FreezeAtEvent(std::move(animationEvent)));
}

// The counterpart of OnStunned, which waits for this signal.
void Beast::Signal_StunnedSetup(Engine::AnimationEvent animationEvent) {
    if (currentAnimation == BeastAnimation::None)
        Engine::Debug::LogWarning("Stunned signal while no animation is awaited.", this);
    else if (currentAnimation != BeastAnimation::Stunned)
        return;
    LogAnimation("Beast stunned set up.", this);
    Engine::FireAndForget(FreezeAtEvent(std::move(animationEvent)));
}

// Ends the phase at once: the clip is stopped where it is, with no jump in time and no settling
// frames.
void Beast::Signal_TurnResolved() {
    if (currentAnimation == BeastAnimation::None)
        Engine::Debug::LogWarning("Resolve signal while no animation is awaited.", this);
    else if (currentAnimation != BeastAnimation::Resolve)
        return;
    LogAnimation("Beast turn resolved.", this);
    PausePrimaryAnimation();
    currentAnimation = BeastAnimation::None;
}

// The regular end of a rampage, reached when no companion interrupted it.
void Beast::Signal_RampageFinished() {
    if (currentAnimation == BeastAnimation::None)
        Engine::Debug::LogWarning("Resolve signal while no animation is awaited.", this);
    else if (currentAnimation != BeastAnimation::Rampage)
        return;
    PausePrimaryAnimation();
    currentAnimation = BeastAnimation::None;
}

// Outside a rampage this is ignored without a warning. If the conditions below do not hold, the
// clip plays on to Signal_RampageFinished.
void Beast::Signal_RampageInterrupt() {
    if (currentAnimation != BeastAnimation::Rampage) return;
    // A companion steps in only while one is usable and the avatar lives.
    Engine::Ref<FightManager> manager = FightManager::I();
    if (!manager->AreAnyCompanionsUsable() || manager->endCondition() == EndCondition::PlayerDied) return;
    PausePrimaryAnimation();
    currentAnimation = BeastAnimation::None;
}

// The event's text names the attack. An unknown name returns before the clip is paused, so the
// clip runs on to its next event.
void Beast::Signal_TriggerAttack(Engine::AnimationEvent animationEvent) {
    if (currentAnimation != BeastAnimation::Resolve) return;
    LogAnimation("Beast attack event.", this);
    Engine::Ref<BeastAttack> attack = GetAttack(animationEvent.stringParameter);
    if (!attack) {
        Engine::Debug::LogError(Engine::String("Beast " + name().str() + " has no attack named " +
                                               animationEvent.stringParameter.str() + "."),
                                this);
        return;
    }
    Engine::FireAndForget(StrikeWith(attack));
}

// The clip stands still while the attack runs, so it cannot reach its next attack or the resolve
// signal before this strike is over. That makes the resolve phase wait for its strikes without
// tracking them. Afterwards the speed is the current setting, not the one before the pause.
Engine::Task<> Beast::StrikeWith(Engine::Ref<BeastAttack> attack) {
    PausePrimaryAnimation();
    Engine::Debug::Log(Engine::String("Beast attacks with " + attack->name().str() + "."), this);
    Engine::Task<> struck = attack->TriggerAttack();
    co_await struck;
    SetPrimaryAnimationSpeed(animationSpeed());
}

// Not tied to a phase and does not pause the clip, so the handlers run while it plays on.
void Beast::Signal_CustomEvent(Engine::String text) {
    LogAnimation("Beast custom event.", this);
    Engine::FireAndForget(RaiseCustomEvent(std::move(text)));
}

Engine::Task<> Beast::RaiseCustomEvent(Engine::String text) {
    // A runtime fault of a handler is this beast's to report; anything else
    // goes on to the engine log.
    try {
        // The await belongs inside the try, so faults thrown after a handler has waited are caught
        // as well.
        Engine::Task<> raised = CustomEvent(text);
        co_await raised;
    } catch (const Engine::SystemException& e) {
        Engine::Debug::LogError(Engine::String("Custom event " + text.str() + " failed: " +
                                               Engine::DescribeException(e).str()),
                                this);
    }
}

void Beast::Signal_PlaySound(Engine::String soundName) { PlaySoundEvent(std::move(soundName)); }

// Looks names up as PlaySoundEvent does: case ignored, empty entries skipped, first match used.
void Beast::Signal_PlayShake(Engine::String shakeName) {
    for (const auto& entry : shakeEvents) {
        if (!entry || !Engine::Equals(entry->name, shakeName, Engine::StringComparison::OrdinalIgnoreCase)) continue;
        BeastEffects::ShakeCamera(entry->shake, entry->intensity);
        return;
    }
    Engine::Debug::LogError(Engine::String("Clip " + CurrentClipName(animator_) + " plays the shake " +
                                           shakeName.str() + ", which the beast does not have."),
                            this);
}

// Has no fault handling of its own: a direct caller gets the handlers' faults, while clips come
// through RaiseCustomEvent.
Engine::Task<> Beast::CustomEvent(Engine::String text) {
    std::shared_ptr<AsyncCallback<Engine::String>> event = onCustomEvent;
    Engine::Task<> done = event->Invoke(text);
    co_await done;
}

// ---------------------------------------------------------------------------
// Regrowth

// The tile graph as one regrowth step's searches see it: each tile's
// neighbours (as the adjacency lists them, read once per tile and step) and
// its part and scale, by index. Who is alive, and who carries which modifier,
// is read afresh at every visit; a neighbour destroyed since is skipped, as
// the adjacency's own listing would leave it out. The relation itself does
// not change during a fight.
class RegrowGraph {
public:
    // A tile may lack a part or a scale, so both can be empty. The listed flag is needed because
    // an empty neighbour list is also a valid result.
    struct Node {
        Engine::Ref<Tile> tile;
        Engine::Ref<BeastBreakable> part;
        Engine::Ref<BeastScale> scale;
        std::vector<int32_t> neighbours;
        bool listed = false;
    };

    explicit RegrowGraph(Engine::Ref<TileAdjacencyMatrix> adjacency) : adjacency_(std::move(adjacency)) {}

    // Returns the tile's index, creating its node at first sight. Nodes are never removed, so an
    // index stays valid for the whole step, while a reference to a node may not survive a new node
    // being added.
    int32_t IndexOf(const Engine::Ref<Tile>& tile) {
        if (auto at = index_.find(tile.identity()); at != index_.end()) return at->second;
        // A missing tile throws here, before anything is kept.
        Node node;
        node.part = tile->GetComponent<BeastBreakable>();
        node.scale = tile->GetComponent<BeastScale>();
        node.tile = tile;
        const auto index = static_cast<int32_t>(nodes_.size());
        nodes_.push_back(std::move(node));
        stamps_.push_back(0);
        index_.emplace(tile.identity(), index);
        return index;
    }
    // The node with its neighbours listed (valid until the next call).
    const Node& Listed(int32_t i) {
        if (!nodes_[static_cast<std::size_t>(i)].listed) {
            // Gathered in a local vector because IndexOf may grow nodes_ and move its elements.
            // The reference to the node is taken only after the last neighbour is indexed.
            std::vector<int32_t> around;
            for (const Engine::Ref<Tile>& neighbour : adjacency_->GetAdjacentTiles(nodes_[static_cast<std::size_t>(i)].tile))
                around.push_back(IndexOf(neighbour));
            Node& node = nodes_[static_cast<std::size_t>(i)];
            node.neighbours = std::move(around);
            node.listed = true;
        }
        return nodes_[static_cast<std::size_t>(i)];
    }
    // Does not list neighbours and adds no node, so a reference obtained from Listed stays valid
    // across this call.
    const Node& At(int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }

    // A new search: nothing visited yet.
    void BeginSearch() { ++epoch_; }
    // Marks the tile visited; false when this search already had it.
    bool Visit(int32_t i) {
        // A tile counts as visited when its stamp equals the current search number, so a new
        // search needs one increment instead of clearing the stamps. New stamps are 0 like the
        // initial epoch, so BeginSearch must come before the first Visit.
        if (stamps_[static_cast<std::size_t>(i)] == epoch_) return false;
        stamps_[static_cast<std::size_t>(i)] = epoch_;
        return true;
    }
    // One buffer reused by the searches to save allocations; FindCandidates clears it first.
    std::vector<int32_t>& queue() { return queue_; }

private:
    Engine::Ref<TileAdjacencyMatrix> adjacency_;
    std::unordered_map<const void*, int32_t> index_;
    std::vector<Node> nodes_;
    // Runs parallel to nodes_: the number of the last search that visited each tile.
    std::vector<uint32_t> stamps_;
    uint32_t epoch_ = 0;
    std::vector<int32_t> queue_;
};

// A breadth-first walk that passes through living tiles and stops at dead ones, collecting the
// dead scales it meets. With a living core next to dead scale A, and dead scale B behind A, only A
// is found; B comes within reach once A has regrown and is searched from.
void Beast::FindCandidates(RegrowGraph& graph, const Engine::Ref<Tile>& start,
                           Engine::List<Engine::Ref<BeastScale>>& candidates, ScaleSet& candidateSet) const {
    graph.BeginSearch();
    std::vector<int32_t>& queue = graph.queue();
    queue.clear();
    // The start is not marked: a neighbour may lead back to it (it adds nothing then).
    queue.push_back(graph.IndexOf(start));
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // Of the calls in this pass only Listed can add nodes, so the reference holds until the
        // next pass.
        const RegrowGraph::Node& node = graph.Listed(queue[head]);
        const Engine::Ref<Tile>& tile = node.tile;
        const bool alive = tile->data()->entity()->isAlive();
        if (alive) {
            bool stuntedAdjacent = false;
            for (int32_t neighbour : node.neighbours) {
                const RegrowGraph::Node& next = graph.At(neighbour);
                if (!next.tile) continue;
                // One stunted neighbour stops the tile from spreading in every direction, not just
                // towards that neighbour. The check therefore finishes before any neighbour is
                // queued.
                if (next.part && next.part->HasTileModifier<StuntedModifier>()) {
                    stuntedAdjacent = true;
                    break;
                }
            }
            if (!stuntedAdjacent) {
                // Tiles are marked when queued, not when handled, so a tile with several living
                // neighbours enters the queue once.
                for (int32_t neighbour : node.neighbours)
                    if (graph.At(neighbour).tile && graph.Visit(neighbour)) queue.push_back(neighbour);
            }
            continue;
        }
        // Other kinds of dead tile are neither offered for regrowth nor walked through.
        const TileType kind = tile->data()->type;
        if (kind != TileType::Scale && kind != TileType::AltScale) continue;
        const Engine::Ref<BeastScale>& scale = node.scale;
        // The set is shared by the searches of one step. It keeps a scale reached from two cores
        // from being listed twice, which would double its chance in the random pick.
        if (scale && candidateSet.Add(scale)) candidates.Add(scale);
    }
}

// Regrows randomly picked scales within reach, one at a time, up to the beast's defense. A scarred
// beast skips the regrowth itself, but both events and the final pause still take place.
Engine::Task<> Beast::RegrowParts() {
    state_ = BeastTurnState::Regrowing;
    std::shared_ptr<AsyncCallback<>> pre = onPreRegrow;
    Engine::Task<> preDone = pre->Invoke();
    co_await preDone;

    if (!isScarred()) {
        Engine::List<Engine::Ref<BeastScale>> candidates;
        ScaleSet candidateSet;
        // Lives for this step only, so the neighbour lists are read again in the next one.
        RegrowGraph graph(tileAdjacencyMatrix_);
        for (const auto& core : allCores_) FindCandidates(graph, core->tile(), candidates, candidateSet);

        Engine::Ref<FightManager> manager = FightManager::I();
        // Only the list is thinned out. The removed scales stay in candidateSet, so a later search
        // in this step does not list them again.
        if (manager->fullTurnCount() == 0) {
            // First round: the scales designed to start popped stay popped.
            candidates.RemoveAll([](const Engine::Ref<BeastScale>& scale) { return scale->startDead; });
        }

        // Read once, so a change in defense during the step has no effect on it. With defense 3,
        // five candidates and one veto, four tries regrow three scales.
        int32_t budget = stats_->defense()->amount();
        while (budget > 0 && candidates.Count() > 0) {
            // Without popped scales there is nothing to bring back, whatever the search has
            // listed.
            if (poppedScales_.Count() == 0) break;
            Engine::Ref<BeastScale> scale = Kelmo::ZeRere::PickRandom(candidates);
            candidates.Remove(scale);
            // Taken out of the set as well, so a later search can offer the scale again after a
            // veto.
            candidateSet.Remove(scale);
            Engine::Task<bool> trying = scale->TryRegrow();
            const bool regrown = co_await trying;
            Engine::Ref<BattleEffects> effects = manager->battleEffects;
            if (regrown) {
                --budget;
                Engine::Ref<Entity> entity = scale->entity();
                // Started before the search below, which walks on from this tile only if its
                // entity reads as alive. It is not awaited.
                Engine::FireAndForget(entity->Resurrect(0));
                poppedScales_.Remove(scale);
                // The regrown scale may open the way to dead scales behind it; they join the
                // candidates for the rest of the budget.
                FindCandidates(graph, scale->tile(), candidates, candidateSet);
                PopBeastView();
                SoundController::I().PlayOneShot(effects->scaleRegrowSound);
            } else {
                // A veto costs nothing; the scale may be reached again later.
                PopBeastView();
                SoundController::I().PlayOneShot(effects->scaleRegrowFailSound);
            }
            // Follows vetoes as well as successes, so the tries are shown one after another: ten
            // of them take about a second in pauses.
            Engine::WaitForSeconds gap(0.1f);
            co_await gap;
        }
    }

    state_ = BeastTurnState::Ready;
    std::shared_ptr<AsyncCallback<>> post = onPostRegrow;
    Engine::Task<> postDone = post->Invoke();
    co_await postDone;
    Engine::WaitForSeconds settle(0.05f);
    co_await settle;
}

// Regrowth cannot run without the fight view: a missing one throws here instead of being skipped.
void Beast::PopBeastView() {
    Engine::Ref<FightViewController> view = FightViewController::instance;
    if (!view) throw Engine::NullReferenceException("Regrowth needs the fight view to show it.");
    view->beastView->GetComponent<CanvasPopper>()->Pop();
}

// ---------------------------------------------------------------------------
// Condition buildup

Engine::Task<> Beast::AddConditionBuildup(BeastConditionType type, int32_t amount) {
    std::shared_ptr<Resource> counter = GetConditionBuildup(type);
    if (!counter) co_return;
    // Awaited so that the test for a full counter sees the new amount.
    Engine::Task<bool> gained = counter->Gain(amount);
    co_await gained;
    if (!counter->isAtMax()) co_return;
    const Engine::TypeInfo* componentType = GetConditionComponentType(type);
    // Buildup gained while the condition lasts is absorbed.
    if (!componentType || gameObject()->GetComponent(*componentType)) co_return;
    // No wait lies between the check for an existing component and this line, so overlapping calls
    // cannot both add one. The component is in place before onGainCondition, and its instant
    // effect starts only after the handlers have finished.
    Engine::Ref<BeastCondition> condition = gameObject()->AddComponent(*componentType).As<BeastCondition>();
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCondition>>> event = onGainCondition;
    Engine::Task<> announced = event->Invoke(condition);
    co_await announced;
    Engine::Task<> applied = condition->ApplyInstantEffect();
    co_await applied;
}

// Empties the counter even if the condition was never gained, and raises onLoseCondition only if
// its component is present. The component itself is not removed here.
Engine::Task<> Beast::ResetConditionBuildup(BeastConditionType type) {
    std::shared_ptr<Resource> counter = GetConditionBuildup(type);
    if (counter) Engine::Discard(counter->LoseAll());
    const Engine::TypeInfo* componentType = GetConditionComponentType(type);
    if (!componentType) co_return;
    Engine::Ref<Engine::Component> component = gameObject()->GetComponent(*componentType);
    if (!component) co_return;
    Engine::Ref<BeastCondition> condition = component.As<BeastCondition>();
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCondition>>> event = onLoseCondition;
    Engine::Task<> announced = event->Invoke(condition);
    co_await announced;
}

// Needs the speed restored first, since the beast may be frozen in its setup pose. There is no
// wait before currentAnimation is set, so the field is ready when the stunned clip sends its
// signal. The turn state is left as it was.
Engine::Task<> Beast::OnStunned() {
    SetPrimaryAnimationSpeed(animationSpeed());
    animator_->SetTrigger(stunnedTriggerHash());
    LogAnimation("Beast is stunned.", this);
    currentAnimation = BeastAnimation::Stunned;
    Engine::Task<> finished = WaitUntilCurrentAnimationIsFinished();
    co_await finished;
}

// A refused regrowth leaves both lists unchanged. After a success the core is back in allCores_,
// so later regrowth steps search from it again, and the lists are updated before the core is told.
Engine::Task<> Beast::OnCoreRegenerate(Engine::Ref<BeastCore> core) {
    Engine::Task<bool> trying = core->TryRegrow();
    const bool regrown = co_await trying;
    if (!regrown) co_return;
    allCores_.Add(core);
    destroyedCores_.Remove(core);
    core->OnRegenerate();
}

} // namespace DM::Battle
