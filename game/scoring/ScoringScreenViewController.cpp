// The results screen's controller. Sections: registration and life cycle;
// entry; renown arithmetic and the live level-ups; motes; the reveal and its
// skip; return home; debug play.
#include "game/scoring/ScoringScreenViewController.h"

#include <utility>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/core/SceneTransitioner.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarSparkData.h"
#include "game/data/ExpeditionData.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/state/BattleEndData.h"
#include "game/state/GlobalGameData.h"
#include "game/state/TrackingData.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::Ref;
using Engine::String;
using Engine::Task;

// The order mirrors the header's serialized block, so a new field belongs at the same place in
// both.
ENGINE_DEFINE_TYPE(ScoringScreenViewController, "DM") {
    using C = ScoringScreenViewController;
    type.Field("renownLevelRequirementsTable", &C::renownLevelRequirementsTable);
    type.Field("moteDataLookup", &C::moteDataLookup);
    type.Field("titleText", &C::titleText);
    type.Field("titleFader", &C::titleFader);
    type.Field("titlePlayerDiedString", &C::titlePlayerDiedString);
    type.Field("titleBeastFleeString", &C::titleBeastFleeString);
    type.Field("titleBeastDefeatedString", &C::titleBeastDefeatedString);
    type.Field("playerDiedTextFader", &C::playerDiedTextFader);
    type.Field("beastRampagedTextFader", &C::beastRampagedTextFader);
    type.Field("totalRenownView", &C::totalRenownView);
    type.Field("renownMeter", &C::renownMeter);
    type.Field("trackingStats", &C::trackingStats);
    type.Field("battleStats", &C::battleStats);
    type.Field("collectedMotesView", &C::collectedMotesView);
    type.Field("companionFader", &C::companionFader);
    type.Field("returnHomeButton", &C::returnHomeButton);
    type.Field("returnHomeFader", &C::returnHomeFader);
    type.Field("turnsPlayed", &C::turnsPlayed);
    type.Field("companionsUsed", &C::companionsUsed);
}

namespace {

// These three values are compared with BattleEndData::endCondition, a plain integer here, so they
// must stay equal to what the battle's end writes into it.
constexpr int32_t PlayerDied = 2;
constexpr int32_t BeastFled = 3;
constexpr int32_t BeastDefeated = 4;

using GainHandler = Resource::ChangeEvent::AsyncHandler;

// The statistics a list shows (and counts), in array order.
std::vector<std::shared_ptr<StatData>> Shown(const std::vector<std::shared_ptr<StatData>>& stats) {
    // Filters by showInList and keeps the array's order. The panels and RenownOf both go through
    // this filter, so a hidden statistic is neither displayed nor paid for.
    std::vector<std::shared_ptr<StatData>> shown;
    for (const std::shared_ptr<StatData>& stat : stats) {
        if (!stat) throw Engine::NullReferenceException("A statistics array of the hand-over holds an empty entry.");
        if (stat->showInList()) shown.push_back(stat);
    }
    return shown;
}

// Each statistic is valued against the same base reward, not against the running sum, so the order
// of the array does not change the result. An empty array gives 0.
int32_t RenownOf(const std::vector<std::shared_ptr<StatData>>& stats, int32_t baseReward) {
    int32_t renown = 0;
    for (const std::shared_ptr<StatData>& stat : Shown(stats)) renown += stat->CalculateRenown(baseReward);
    return renown;
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle

void ScoringScreenViewController::Awake() {
    totalRenown = std::make_shared<Resource>(0, -1, false);
    renownRequirement = std::make_shared<Resource>(0, -1, false);
    // The maximum of 0 is only a placeholder until SetRenownState gives the bar the requirement of
    // the player's level. Experience must not be gained before that, as OnActualRenownGain would
    // take it for a full bar.
    renownExp = std::make_shared<Resource>(0, 0, true);
    renownLevel = std::make_shared<Resource>(0, -1, false);
    renownExp->onGain += GainHandler(this, &ScoringScreenViewController::OnActualRenownGain);
    returnHomeButton->onClicked += {this, &ScoringScreenViewController::OnReturnHomeClicked};
    // The button stays disabled until CloseReveal or FinishSkip enables it, so nothing can be
    // banked while the counters are still being filled.
    returnHomeButton->interactable(false);
}

// The handlers are bound to this object's pointer, so they have to be removed before it goes. The
// checks cover references that are unset or already gone. The statistics lists were subscribed
// only after a win.
void ScoringScreenViewController::OnDestroy() {
    if (trackingStats) trackingStats->onStatShown -= {this, &ScoringScreenViewController::OnStatShown};
    if (battleStats) battleStats->onStatShown -= {this, &ScoringScreenViewController::OnStatShown};
    if (collectedMotesView)
        collectedMotesView->onMoteCountIncrease -= {this, &ScoringScreenViewController::OnMoteCountIncrease};
    if (renownExp) renownExp->onGain -= GainHandler(this, &ScoringScreenViewController::OnActualRenownGain);
}

void ScoringScreenViewController::Update() {
    Kelmo::KelmoInput* input = Kelmo::KelmoInput::I.get();
    if (!input) return;
    const bool pressed = input->IsConfirmButtonDown(NavigationContext) || input->IsCancelButtonDown(NavigationContext);
    if (!pressed) return;
    // A reveal in progress is skipped. Between the arrival of the data and the start of the reveal
    // neither branch applies, so a press then does nothing.
    if (animationCancellation) {
        SkipAnimation();
        // Disabling stops further Update calls. It is needed here as well as in CloseReveal,
        // because a skip during the opening pause closes the reveal only once that pause is over.
        enabled(false);
    } else if (!sceneData && !IsTransitionRunning()) {
        // Only a scene loaded directly plays the test data; a transition
        // still has its data to hand over.
        DebugPlay();
    }
}

bool ScoringScreenViewController::IsTransitionRunning() {
    Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    if (!transitioner) return false;
    const Task<>& current = transitioner->currentTransition;
    // An empty task means that no transition was started, and a completed one has nothing more to
    // deliver.
    return current && !current.IsCompleted();
}

// ---------------------------------------------------------------------------
// The hand-over

std::shared_ptr<TrackingData> ScoringScreenViewController::TrackingOrThrow() const {
    // A hand-over that has not arrived and one without the record end in the same exception, so
    // callers can use the result without a check. The two getters below work the same way.
    std::shared_ptr<TrackingData> tracking = sceneData ? sceneData->GetData<std::shared_ptr<TrackingData>>() : nullptr;
    if (!tracking) throw Engine::NullReferenceException("The results screen's hand-over holds no TrackingData.");
    return tracking;
}

std::shared_ptr<BattleEndData> ScoringScreenViewController::BattleEndOrThrow() const {
    std::shared_ptr<BattleEndData> battleEnd = sceneData ? sceneData->GetData<std::shared_ptr<BattleEndData>>() : nullptr;
    if (!battleEnd) throw Engine::NullReferenceException("The results screen's hand-over holds no BattleEndData.");
    return battleEnd;
}

std::shared_ptr<ExpeditionData> ScoringScreenViewController::ExpeditionOrThrow() const {
    std::shared_ptr<ExpeditionData> expedition =
        sceneData ? sceneData->GetData<std::shared_ptr<ExpeditionData>>() : nullptr;
    if (!expedition) throw Engine::NullReferenceException("The results screen's hand-over holds no ExpeditionData.");
    return expedition;
}

// The avatar comes from the game state, not from the hand-over. The pointer is shared, so what
// OnReturnHomeClicked writes through it lands in that state.
std::shared_ptr<AvatarData> ScoringScreenViewController::AvatarOrThrow() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw Engine::NullReferenceException("The results screen found no avatar data in the game state.");
    return avatar;
}

int32_t ScoringScreenViewController::baseRenownReward() const { return ExpeditionOrThrow()->renownReward; }

// ---------------------------------------------------------------------------
// Entry

void ScoringScreenViewController::OnReceivedData(std::shared_ptr<SceneData> data) {
    Engine::FireAndForget(Enter(std::move(data)));
}

// The record is taken by value because the coroutine goes on after OnReceivedData has returned; a
// reference to the caller's argument could dangle at the first wait.
Task<> ScoringScreenViewController::Enter(std::shared_ptr<SceneData> data) {
    sceneData = std::move(data);
    // The order of the Add calls is the order of the reveal. The title comes first, then the
    // panels of the outcome, then motes, companion and return-home button.
    animatedViews.Clear();
    animatedViews.Add(titleFader);

    std::shared_ptr<TrackingData> tracking = TrackingOrThrow();
    const String beastName = tracking->beast->displayName;
    std::shared_ptr<BattleEndData> battleEnd = BattleEndOrThrow();
    const int32_t endCondition = battleEnd->endCondition;
    // Without tracking statistics that list is not filled, not added to the reveal, and its object
    // is hidden further down.
    const bool hasTrackingStats = !tracking->stats.empty();

    if (endCondition == PlayerDied) {
        titleText->SetString(titlePlayerDiedString, beastName);
        animatedViews.Add(playerDiedTextFader);
    } else if (endCondition == BeastFled) {
        titleText->SetString(titleBeastFleeString, beastName);
        animatedViews.Add(beastRampagedTextFader);
    } else if (endCondition == BeastDefeated) {
        titleText->SetString(titleBeastDefeatedString, beastName);
        std::shared_ptr<AvatarData> avatar = AvatarOrThrow();
        Task<> level = renownLevel->SetAmount(avatar->renownLevel);
        co_await level;
        Task<> total = totalRenown->SetAmount(baseRenownReward());
        co_await total;
        // CalculateActualRenown starts from the avatar's stored level and reads its first
        // requirement from this counter, so the counter has to hold that level's requirement
        // before the call.
        Task<> requirement = renownRequirement->SetAmount(RequirementAt(avatar->renownLevel));
        co_await requirement;
        // The base reward only; the statistics add theirs as they show.
        const std::pair<int32_t, int32_t> actual = CalculateActualRenown(totalRenown->amount());
        // The climb has left renownRequirement at the requirement of the level reached, so the
        // bar's maximum, its experience and the level shown belong together.
        Task<> state = SetRenownState(renownRequirement->amount(), actual.first, actual.second);
        co_await state;
        totalRenownView->SetResources(totalRenown, renownLevel, renownRequirement, renownExp);
        if (hasTrackingStats) {
            // The list receives just the statistics that CalculateTotalRenown counts, so the
            // renown added one by one adds up to the same total that a skip sets at once.
            trackingStats->SetData(Shown(tracking->stats));
            trackingStats->onStatShown += {this, &ScoringScreenViewController::OnStatShown};
        }
        battleStats->SetData(Shown(battleEnd->stats));
        battleStats->onStatShown += {this, &ScoringScreenViewController::OnStatShown};
        animatedViews.Add(totalRenownView);
        if (hasTrackingStats) animatedViews.Add(trackingStats);
        animatedViews.Add(battleStats);
    }

    // An end condition other than the three known ones leaves the title unset and hides the panels
    // switched here, while the motes are still counted and revealed.
    const bool won = endCondition == BeastDefeated;
    totalRenownView->gameObject()->SetActive(won);
    battleStats->gameObject()->SetActive(won);
    renownMeter->SetActive(won);
    trackingStats->gameObject()->SetActive(won && hasTrackingStats);
    playerDiedTextFader->gameObject()->SetActive(endCondition == PlayerDied);
    beastRampagedTextFader->gameObject()->SetActive(endCondition == BeastFled);

    std::shared_ptr<AvatarData> avatar = AvatarOrThrow();
    std::vector<std::shared_ptr<MoteData>> motes;
    for (const auto& drop : battleEnd->drops) {
        const Ref<SparkData>& spark = drop.Key;
        auto record = std::make_shared<MoteData>();
        record->icon = spark->icon;
        record->collected = drop.Value;
        // New counters are filled from the avatar's stored numbers, so the counting on screen
        // leaves the avatar untouched. The maximum is the spark's own rate, which lets CountMote
        // recognise a completed spark through isAtMax.
        record->motes = std::make_shared<Resource>(avatar->sparkData->GetMoteCount(spark), spark->motesPerSpark, false);
        record->sparks = std::make_shared<Resource>(avatar->sparkData->GetSparkCount(spark), -1, false);
        motes.push_back(std::move(record));
    }
    collectedMotesView->SetData(motes);
    // Subscribed before PlayAnimation starts, since a raise without this handler would leave the
    // mote's counters unchanged.
    collectedMotesView->onMoteCountIncrease += {this, &ScoringScreenViewController::OnMoteCountIncrease};

    animatedViews.Add(collectedMotesView);
    animatedViews.Add(companionFader);
    animatedViews.Add(returnHomeFader);

    // A scene loaded directly has no transition to report to (and no overlay to close).
    if (Ref<SceneTransitioner> transitioner = SceneTransitioner::I()) {
        // Awaited so that the reveal does not begin until the transitioner has finished its part.
        Task<> setUp = transitioner->MarkSceneAsSetUp(true);
        co_await setUp;
    }

    // Not awaited, so the dialogue trigger below fires as the reveal begins instead of after its
    // last panel.
    Engine::FireAndForget(PlayAnimation());

    std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager();
    if (!dialogue) throw Engine::NullReferenceException("The results screen found no dialogue manager in the game state.");
    dialogue->Trigger(DialogueScriptTrigger::ResultsShown);
}

// ---------------------------------------------------------------------------
// Renown

int32_t ScoringScreenViewController::RequirementAt(int32_t level) {
    const int32_t requirement = renownLevelRequirementsTable->GetValue(level);
    // A requirement of 0 would keep the loop in CalculateActualRenown running forever, because
    // taking 0 off the experience never brings it below the requirement.
    if (requirement <= 0) {
        throw Engine::InvalidOperationException(
            Engine::Format("The renown requirement table '{0}' gives {1} for level {2}; every level needs a positive "
                           "requirement.",
                           renownLevelRequirementsTable->name(), requirement, level));
    }
    return requirement;
}

// Computed from the hand-over alone, without the live counters, so the result is the same at any
// point of the reveal. With a base of 1100 and statistics worth 100 and 50 it gives 1250. It needs
// an expedition in the hand-over even after a defeat.
int32_t ScoringScreenViewController::CalculateTotalRenown() const {
    const int32_t base = baseRenownReward();
    std::shared_ptr<TrackingData> tracking = TrackingOrThrow();
    std::shared_ptr<BattleEndData> battleEnd = BattleEndOrThrow();
    return base + RenownOf(tracking->stats, base) + RenownOf(battleEnd->stats, base);
}

// renownRequirement must hold the requirement of the avatar's stored level on entry. The avatar
// itself is only read; the new values reach it in OnReturnHomeClicked.
std::pair<int32_t, int32_t> ScoringScreenViewController::CalculateActualRenown(int32_t renown) {
    std::shared_ptr<AvatarData> avatar = AvatarOrThrow();
    int32_t exp = avatar->renownExp + renown;
    int32_t level = avatar->renownLevel;
    int32_t requirement = renownRequirement->amount();
    if (requirement <= 0) {
        throw Engine::InvalidOperationException(
            Engine::Format("The renown requirement is {0}; the level climb needs a positive requirement.", requirement));
    }
    // Experience equal to the requirement also climbs and leaves 0. For example, 2800 stored plus
    // 1100 earned is 3900; if level 4 needs 3000 and level 5 needs 4000, one pass gives level 5
    // with 900 left, and 900 is below 4000.
    while (exp >= requirement) {
        level += 1;
        // The new requirement is read back two lines below without a wait, so the loop relies on
        // SetAmount having stored the amount by the time it returns.
        Engine::FireAndForget(renownRequirement->SetAmount(RequirementAt(level)));
        // Takes off the requirement of the level just completed; the local variable still holds
        // it, although the counter has already moved on.
        exp -= requirement;
        requirement = renownRequirement->amount();
    }
    return {exp, level};
}

// Expects experience below the requirement, as CalculateActualRenown returns it. Both the entry
// and a skip use this to set the bar outright, without the step-by-step climb of
// OnActualRenownGain.
Task<> ScoringScreenViewController::SetRenownState(int32_t requirement, int32_t exp, int32_t level) {
    // The maximum first: the amount then never reaches it, so no level-up fires.
    Task<> max = renownExp->SetMax(requirement, ResourceMaxBehaviour::Clamp);
    co_await max;
    Task<> amount = renownExp->SetAmount(exp);
    co_await amount;
    Task<> levelSet = renownLevel->SetAmount(level);
    co_await levelSet;
}

void ScoringScreenViewController::OnStatShown(std::shared_ptr<StatData> stat) {
    if (!stat) throw Engine::NullReferenceException("A statistics list showed no statistic.");
    // Values the statistic with the formula RenownOf uses, so live counting and the computed total
    // agree.
    Engine::FireAndForget(GainRenown(stat->CalculateRenown(baseRenownReward())));
}

// The total rises first. The gain on the experience bar then raises onGain, where
// OnActualRenownGain decides whether a level was completed.
Task<> ScoringScreenViewController::GainRenown(int32_t renown) {
    Task<bool> total = totalRenown->Gain(renown);
    co_await total;
    Task<bool> exp = renownExp->Gain(renown);
    co_await exp;
}

Task<> ScoringScreenViewController::OnActualRenownGain(std::shared_ptr<ResourceChangeRecord> record) {
    if (renownExp->amount() < renownExp->max()) co_return;
    // One level per gain; experience still above the new maximum waits for the next gain.
    const int32_t oldMax = renownExp->max();
    // The level has to rise before the table is read, because the requirement is looked up with
    // the new level.
    Task<bool> level = renownLevel->Gain(1);
    co_await level;
    Task<> requirement = renownRequirement->SetAmount(RequirementAt(renownLevel->amount()));
    co_await requirement;
    // The completed level costs its own maximum, so that is taken off before the bar receives the
    // next one. An amount of 3150 against a maximum of 3000 leaves 150 towards the new level.
    Task<bool> lost = renownExp->Lose(oldMax);
    co_await lost;
    Task<> max = renownExp->SetMax(renownRequirement->amount(), ResourceMaxBehaviour::Clamp);
    co_await max;
}

// ---------------------------------------------------------------------------
// Motes

void ScoringScreenViewController::OnMoteCountIncrease(std::shared_ptr<MoteData> data) {
    if (!data || !data->motes || !data->sparks)
        throw Engine::NullReferenceException("A mote counter raised no record (or one without counters).");
    Engine::FireAndForget(CountMote(std::move(data)));
}

// MoteView reads the share as soon as its raise returns, so a wait added ahead of these steps
// would make the fill show the count from before this mote.
Task<> ScoringScreenViewController::CountMote(std::shared_ptr<MoteData> data) {
    Task<bool> gained = data->motes->Gain(1);
    co_await gained;
    // At the spark's rate the motes turn into one spark and start again from 0. With 8 motes held,
    // 5 collected and a rate of 10, the second mote completes a spark and the count ends at 3.
    if (!data->motes->isAtMax()) co_return;
    Task<> emptied = data->motes->SetAmount(0);
    co_await emptied;
    Task<bool> spark = data->sparks->Gain(1);
    co_await spark;
}

// ---------------------------------------------------------------------------
// The reveal

Task<> ScoringScreenViewController::PlayAnimation() {
    CancellationTokenSource source;
    // A set field is what Update and SkipAnimation take as a sign that a reveal is running.
    // CloseReveal clears it again.
    animationCancellation = source;
    const CancellationToken token = source.Token();
    try {
        // Not bound to the token: a skip in this pause closes the reveal when
        // the first panel meets the cancelled token.
        Engine::WaitForSeconds pause(RevealDelay);
        co_await pause;
        for (int32_t i = 0; i < animatedViews.Count(); ++i) {
            if (!IsAlive()) break;  // the screen was left: its panels are gone
            Ref<IAnimatedView> view = animatedViews[i];
            Task<> shown = view->Show(token);
            co_await shown;
        }
    } catch (const Engine::OperationCanceledException&) {
    }
    // Reached after the last panel and after a skip alike, since the cancellation is caught above
    // and counts as a normal end.
    CloseReveal(source);
}

void ScoringScreenViewController::CloseReveal(const CancellationTokenSource& source) {
    // The parameter is const, so the source is disposed through a copy of the handle.
    CancellationTokenSource ended = source;
    ended.Dispose();
    animationCancellation.reset();
    // Leave the views alone once the screen is gone (left, or play stopped).
    if (!IsAlive() || !Engine::Application::isPlaying()) return;
    enabled(false);
    // After a skip in the opening pause FinishSkip has already enabled the button, and the player
    // may have clicked it before this runs. Enabling it again would offer a button whose work is
    // done.
    if (!returnHomePressed_) EnableReturnHome();
}

void ScoringScreenViewController::EnableReturnHome() {
    returnHomeButton->interactable(true);
    // Focus is taken from the groups of this context first, so that the button's group does not
    // share it with another. If the button belongs to no such group, nothing is focused.
    Kelmo::ToggleButtonGroup::LoseFocusAll(NavigationContext);
    if (Ref<Kelmo::ToggleButtonGroup> group = returnHomeButton->group().As<Kelmo::ToggleButtonGroup>()) group->Focus();
}

void ScoringScreenViewController::SkipAnimation() {
    if (!animationCancellation) return;
    // A local handle: the cancelled reveal closes inside Cancel, disposing the
    // source and clearing the field before the skip goes on.
    CancellationTokenSource source = *animationCancellation;
    if (source.IsCancellationRequested()) return;  // already skipped; the reveal is closing
    // Cancelled before the views are skipped. MoteView::Skip completes a running fill, and with
    // the token still live its Show could go on counting the same motes that Skip raises.
    source.Cancel();
    // Goes through the whole list, including panels already shown and those not yet reached. A
    // mote counter that has finished has no remaining motes and raises nothing more.
    for (int32_t i = 0; i < animatedViews.Count(); ++i) animatedViews[i]->Skip();
    Engine::FireAndForget(FinishSkip());
}

// Sets the renown outright from the hand-over and the stored avatar, so whatever the reveal had
// already added is replaced and not counted twice.
Task<> ScoringScreenViewController::FinishSkip() {
    Task<> total = totalRenown->SetAmount(CalculateTotalRenown());
    co_await total;
    std::shared_ptr<AvatarData> avatar = AvatarOrThrow();
    // Level-ups during the reveal may have moved this counter on. If the avatar is stored at level
    // 4 and the bar had reached 5, the climb would otherwise start at level 4 with level 5's
    // requirement.
    Task<> requirement = renownRequirement->SetAmount(RequirementAt(avatar->renownLevel));
    co_await requirement;
    const std::pair<int32_t, int32_t> actual = CalculateActualRenown(totalRenown->amount());
    Task<> state = SetRenownState(renownRequirement->amount(), actual.first, actual.second);
    co_await state;
    // CloseReveal may still be waiting out the opening pause, so the skip enables the button
    // itself.
    if (!returnHomePressed_) EnableReturnHome();
}

// ---------------------------------------------------------------------------
// Return home

void ScoringScreenViewController::OnReturnHomeClicked() {
    // Disabled by its first click; never before the reveal ended or was skipped.
    if (returnHomePressed_ || !returnHomeButton->interactable()) return;
    // Set before anything is banked. It turns away later clicks, which would add the drops again,
    // and tells CloseReveal and FinishSkip to leave the button disabled.
    returnHomePressed_ = true;
    returnHomeButton->interactable(false);

    std::shared_ptr<BattleEndData> battleEnd = BattleEndOrThrow();
    std::shared_ptr<AvatarData> avatar = AvatarOrThrow();
    Ref<GlobalGameData> global = GlobalGameData::I();
    // Renown and quest are settled only after a win. A skip computes renown after a defeat too,
    // but it is not stored.
    if (battleEnd->endCondition == BeastDefeated) {
        avatar->renownLevel = renownLevel->amount();
        avatar->renownExp = renownExp->amount();
        std::shared_ptr<ExpeditionData> expedition = global->selectedExpedition();
        // The quest is taken from the expedition selected in the game state, not from the one in
        // the hand-over. Without a selection or a quest, nothing is completed.
        if (expedition && expedition->hasQuest()) {
            std::shared_ptr<QuestManager> quests = global->questManager();
            if (!quests) throw Engine::NullReferenceException("The results screen found no quest manager in the game state.");
            quests->CompleteQuest(expedition->quest, true);
        }
    }
    for (const auto& drop : battleEnd->drops) {
        const Ref<SparkData>& spark = drop.Key;
        // Banks the full number from the hand-over, whatever the outcome, and not the display
        // counters, so the result does not depend on how far the reveal had counted.
        avatar->sparkData->ModifyMoteCount(spark, drop.Value);
        // Looked up for the log line only; it stays None when there is no lookup table or no entry
        // refers to this spark.
        Mote mote = Mote::None;
        if (moteDataLookup) {
            for (const MoteAndData& entry : moteDataLookup->motes) {
                if (entry.data.identity() != spark.identity()) continue;
                mote = entry.mote;
                break;
            }
        }
        Engine::Debug::Log(Engine::Format("Banked {0} motes of mote {1} ({2}): {3} sparks and {4} motes held.", drop.Value,
                                          static_cast<int32_t>(mote), spark->displayName,
                                          avatar->sparkData->GetSparkCount(spark), avatar->sparkData->GetMoteCount(spark)),
                           this);
    }

    Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    if (!transitioner) throw Engine::NullReferenceException("The results screen has no scene transitioner to go home with.");
    transitioner->TransitionToScene(SceneID::HomeBase, sceneData, false);
}

// ---------------------------------------------------------------------------
// Debug play

void ScoringScreenViewController::DebugPlay() {
    Ref<GlobalGameData> global = GlobalGameData::I();
    // Comes before AvatarOrThrow below, so the test level and experience are written to the new
    // game's avatar.
    global->NewGame();

    auto expedition = std::make_shared<ExpeditionData>();
    expedition->renownReward = 1100;

    // Held by a member because the tracking record refers to the beast weakly; a local owner would
    // be gone when this method returns, while the screen still uses the hand-over.
    debugBeast_ = Engine::ScriptableObject::CreateInstance<BeastIdentity>();
    debugBeast_->displayName = DebugBeastName;
    auto tracking = std::make_shared<TrackingData>();
    tracking->beast = Ref<BeastIdentity>(debugBeast_);
    tracking->stats = {std::make_shared<StatData>(0, turnsPlayed, 1)};

    auto battleEnd = std::make_shared<BattleEndData>();
    battleEnd->stats = {std::make_shared<StatData>(1, companionsUsed, 6)};
    const std::pair<Mote, int32_t> drops[] = {{Mote::Ember, 9}, {Mote::Storm, 22}, {Mote::Arcane, 2}, {Mote::Iron, 5}};
    for (const auto& drop : drops) battleEnd->drops.Add(moteDataLookup->GetMoteData(drop.first), drop.second);
    battleEnd->endCondition = BeastDefeated;

    std::shared_ptr<AvatarData> avatar = AvatarOrThrow();
    // Written before the hand-over is delivered, because Enter reads both to set up the bar. With
    // the base reward of 1100 the climb starts from 3900 experience.
    avatar->renownLevel = 4;
    avatar->renownExp = 2800;

    OnReceivedData(std::make_shared<SceneData>(expedition, tracking, battleEnd));
}

} // namespace DM
