/*
 * Runs one visit to the region map, from loading its prefabs to handing over to the fight or the
 * game-over panel. Entry stores the expedition, autosaves if needed and starts SetUpRegion, which
 * prepares region, beast, views and companions before it opens the controls. From then on a
 * selected cell normally becomes a chain of reactions in one tree: leave, fog, move, recon, enter,
 * beast. Pointer input is ignored while that tree resolves, so a new step cannot start in the
 * middle of another. A reaction ends the visit by failing with an exception, which HandleException
 * sorts and CompleteRegion acts on.
 */
#include "game/expedition/RegionViewController.h"

#include <algorithm>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/audio/AudioExceptions.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Plane.h"
#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/input/Mouse.h"
#include "engine/text/Format.h"
#include "engine/text/Number.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/GamepadCursor.h"
#include "game/core/KeStampManager.h"
#include "game/core/Logger.h"
#include "game/core/Resource.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/core/SceneTransitioner.h"
#include "game/core/SoundController.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastData.h"
#include "game/data/BeastModifier.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/QuestData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/expedition/Beast.h"
#include "game/expedition/Clue.h"
#include "game/expedition/Companion.h"
#include "game/expedition/CompanionViewController.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/GameOverViewController.h"
#include "game/expedition/NoRouteException.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionCellView.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionStatsView.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/TestSetupData.h"
#include "game/expedition/TrackingBeastTraitView.h"
#include "game/expedition/TrackingBeastTraitsView.h"
#include "game/expedition/TrackingCluePopupView.h"
#include "game/expedition/TrackingCorruptionPoolsViewController.h"
#include "game/expedition/TrackingRecipesViewController.h"
#include "game/expedition/TrackingStatTracker.h"
#include "game/expedition/TrackingTileInfoView.h"
#include "game/state/GlobalGameData.h"
#include "game/state/DMSave.h"
#include "game/state/SaveSystem.h"
#include "game/state/TrackingData.h"
#include "game/expedition/RitualLocationViewController.h"
#include "kelmo/helpers/ZeRereCollections.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionViewController, "DM") {
    type.Field("statTracker", &RegionViewController::statTracker);
    type.Field("regionGenerator", &RegionViewController::regionGenerator);
    type.Field("regionCamera", &RegionViewController::regionCamera);
    type.Field("gamepadCursor", &RegionViewController::gamepadCursor);
    type.Field("discoverBeastWeakness", &RegionViewController::discoverBeastWeakness);
    type.Field("discoverBeastStrength", &RegionViewController::discoverBeastStrength);
    type.Field("discoverBeastStat", &RegionViewController::discoverBeastStat);
    type.Field("view", &RegionViewController::view);
    type.Field("statsView", &RegionViewController::statsView);
    type.Field("beastTraitsView", &RegionViewController::beastTraitsView);
    type.Field("corruptionPoolsView", &RegionViewController::corruptionPoolsView);
    type.Field("cellHighlight", &RegionViewController::cellHighlight);
    type.Field("tileInfoView", &RegionViewController::tileInfoView);
    type.Field("cluePopupView", &RegionViewController::cluePopupView);
    type.Field("choice", &RegionViewController::choice);
    type.Field("companionViewController", &RegionViewController::companionViewController);
    type.Field("gameOverView", &RegionViewController::gameOverView);
    type.Field("recipesViewController", &RegionViewController::recipesViewController);
    type.Field("ritualLocationViewController", &RegionViewController::ritualLocationViewController);
    type.Field("avatarToken", &RegionViewController::avatarToken);
    type.Field("beastTraitRevealedColor", &RegionViewController::beastTraitRevealedColor);
    type.Field("companionStampColor", &RegionViewController::companionStampColor);
    type.Field("materialStampColor", &RegionViewController::materialStampColor);
    type.Field("beastBuffSpeed", &RegionViewController::beastBuffSpeed);
    type.Field("beastBuffLevel", &RegionViewController::beastBuffLevel);
    type.Field("beastBuffAggro", &RegionViewController::beastBuffAggro);
    type.Field("beastBuffStrength", &RegionViewController::beastBuffStrength);
    type.Field("beastBuffDefense", &RegionViewController::beastBuffDefense);
    type.Field("beastPrefab", &RegionViewController::beastPrefab);
    type.Field("cluePrefab", &RegionViewController::cluePrefab);
    type.Field("lurePrefab", &RegionViewController::lurePrefab);
    type.Field("elementRevealedString", &RegionViewController::elementRevealedString);
    type.Field("strengthRevealedString", &RegionViewController::strengthRevealedString);
    type.Field("weaknessRevealedString", &RegionViewController::weaknessRevealedString);
    type.Field("selectAction", &RegionViewController::selectAction);
}

Engine::String ToString(RevealDetail detail) {
    switch (detail) {
        case RevealDetail::None: return "None";
        case RevealDetail::Element: return "Element";
        case RevealDetail::Strength: return "Strength";
        case RevealDetail::Weakness: return "Weakness";
    }
    return Engine::ToString(static_cast<int32_t>(detail));
}

namespace {

using Kelmo::ToggleButtonGroup;
using PromisePtr = std::shared_ptr<Engine::IPromise<>>;

constexpr const char* kLeaveDescription = "The avatar leaves its cell";
constexpr const char* kFogDescription = "The cells around the avatar fall back into fog";
constexpr const char* kMoveDescription = "The avatar moves";
constexpr const char* kReconDescription = "Recon next to the beast";
constexpr const char* kEnterDescription = "The avatar enters the cell";
constexpr const char* kBeastDescription = "The beast moves";

// The unit follows the count: 1 gives "1 asset." and 0 or 2 give "0 assets." and "2 assets.", with
// the full stop supplied by the caller.
Engine::String Counted(int32_t count, const char* one, const char* many) {
    return Engine::ToString(count) + " " + (count == 1 ? one : many);
}

// Pending focus counts as focus here. The map therefore gives up its hover and cursor as soon as a
// panel is about to take focus, not one step later.
bool NothingFocusedOrPending() { return !ToggleButtonGroup::IsAnythingFocusedOrPending(RegionViewController::FocusContext); }

} // namespace

// ---------------------------------------------------------------- life cycle

void RegionViewController::Awake() {
    KeSingleton<RegionViewController>::Awake();
    // The tree has to exist before the first step is queued. Update may run long before set-up
    // ends, and UpdateControls treats a missing tree as a reason to do nothing.
    reactionTree_ = std::make_shared<ReactionTree>();
    if (tileInfoView) tileInfoView->Hide();
}

// The subscriptions mirror those removed in OnDisable. Keep the two in step, or a disabled and
// re-enabled controller would react twice to one push.
void RegionViewController::OnEnable() {
    if (gamepadCursor) {
        gamepadCursor->onPushLeft += Engine::Action<>::Handler(this, &RegionViewController::FocusOnLeftSide);
        gamepadCursor->onPushRight += Engine::Action<>::Handler(this, &RegionViewController::FocusOnRightSide);
    }
    if (statsView) statsView->onNavigateAway += Engine::Action<>::Handler(this, &RegionViewController::ReturnCursorFromLeft);
    if (beastTraitsView)
        beastTraitsView->onNavigateAway += Engine::Action<>::Handler(this, &RegionViewController::ReturnCursorFromRight);
}

void RegionViewController::OnDisable() {
    if (gamepadCursor) {
        gamepadCursor->onPushLeft -= Engine::Action<>::Handler(this, &RegionViewController::FocusOnLeftSide);
        gamepadCursor->onPushRight -= Engine::Action<>::Handler(this, &RegionViewController::FocusOnRightSide);
    }
    if (statsView) statsView->onNavigateAway -= Engine::Action<>::Handler(this, &RegionViewController::ReturnCursorFromLeft);
    if (beastTraitsView)
        beastTraitsView->onNavigateAway -= Engine::Action<>::Handler(this, &RegionViewController::ReturnCursorFromRight);
}

void RegionViewController::Update() {
    // The cursor is refreshed first and without the guards of UpdateControls, so it follows panel
    // focus even during set-up or while reactions resolve.
    UpdateCursor();
    UpdateControls();
}

// ---------------------------------------------------------------- properties

const std::shared_ptr<RegionStats>& RegionViewController::stats() const {
    // There is no region until SetUpRegion accepts one, so code that can run earlier must test for
    // it, as isOnSettlement does, instead of asking for the statistics.
    if (!region_) throw Engine::NullReferenceException("The region scene has no region yet.");
    return region_->stats();
}

bool RegionViewController::isOnSettlement() const {
    if (!region_) return false;
    // The answer follows avatarCoords_, which changes in MoveReaction. A step that is queued but
    // not yet played still reports the old cell.
    std::shared_ptr<RegionCell> cell = region_->GetCell(avatarCoords_);
    if (!cell) return false;
    const RegionObject* obj = cell->regionObject().get();
    return obj && obj->type == RegionObjectType::Settlement;
}

Engine::Ref<BiomeData> RegionViewController::biome() const {
    if (!expeditionData_) throw Engine::NullReferenceException("The region scene has no expedition.");
    Engine::Ref<BiomeData> biome = expeditionData_->biome();
    if (!biome) throw Engine::NullReferenceException("The region scene's expedition has no biome.");
    return biome;
}

// ---------------------------------------------------------------- entry

void RegionViewController::OnReceivedData(std::shared_ptr<SceneData> data) {
    // The scene hand-over cannot wait for the autosave and the loads, so the entry runs on as a
    // detached task.
    Engine::FireAndForget(EnterScene(std::move(data)));
}

Engine::Task<> RegionViewController::EnterScene(std::shared_ptr<SceneData> data) {
    if (!data) throw Engine::ArgumentNullException("The region scene was entered without scene data.");
    std::shared_ptr<ExpeditionData> expedition = data->GetData<std::shared_ptr<ExpeditionData>>();
    if (!expedition) throw Engine::NullReferenceException("The region scene was handed no expedition.");
    expeditionData_ = expedition;
    Engine::Ref<GlobalGameData> game = GlobalGameData::I();
    if (!game) throw Engine::NullReferenceException("The region scene needs the global game state.");
    // This has to precede the set-up: the resources panel reads the selected expedition from the
    // global state for its material icon, not from this controller.
    game->selectedExpedition(expedition);

    std::shared_ptr<SceneTransitionMetadata> metadata = data->GetData<std::shared_ptr<SceneTransitionMetadata>>();
    std::shared_ptr<TestSetupData> test = data->GetData<std::shared_ptr<TestSetupData>>();
    // Either flag alone is enough to skip the autosave. Scene data with neither a test set-up nor
    // transition metadata counts as a normal entry and saves.
    if ((test && test->isTest) || (metadata && metadata->fromLoadingScene)) {
        Logger::Log("Entering the region map from the loading scene or a test set-up: no autosave.", LogFilter::Scene,
                    this);
    } else {
        Engine::Task<std::shared_ptr<DMSave>> autosave = SaveSystem::I()->AutosaveTracking();
        co_await autosave;
    }

    Engine::Ref<BiomeData> biomeData = biome();
    SoundController::I().PlayMusic(biomeData->musicTrack);
    // A missing ambience event costs a warning and the set-up goes on. Other exceptions, and a
    // failure to start the music above, still stop the entry before a region is generated.
    try {
        SoundController::I().PlayAmbience(biomeData->ambienceTrack);
    } catch (const Engine::EventNotFoundException& missing) {
        Engine::Debug::LogWarning("The region map's ambience could not start: " + missing.Message(), this);
    }
    Generate();
}

// ---------------------------------------------------------------- set-up

void RegionViewController::Generate() { Engine::FireAndForget(SetUpRegion(0)); }

// Sorts a loaded prefab by the component it carries. A map object goes into the table under its
// type, where the first one loaded wins and a second of that type is reported and dropped. Type
// None is ignored without a message. A prefab that is not a map object is asked for a cell view,
// and the first one found is kept.
void RegionViewController::OnObjectLoaded(Engine::Ref<Engine::GameObject> loaded) {
    if (!loaded) return;
    if (Engine::Ref<RegionObject> obj = loaded->GetComponent<RegionObject>()) {
        if (obj->type == RegionObjectType::None) return;
        if (objectPrefabs_->ContainsKey(obj->type)) {
            Engine::Debug::LogError("Two map object prefabs of the type " + DM::ToString(obj->type) +
                                        " were loaded; \"" + loaded->name() + "\" is left out.",
                                    this);
            return;
        }
        objectPrefabs_->Add(obj->type, obj);
        return;
    }
    if (!cellViewPrefab_) cellViewPrefab_ = loaded->GetComponent<RegionCellView>();
}

// Loads the prefabs, builds a region and opens the visit, in an order that later steps depend on.
// The loads must finish before generation, the region must be accepted before clue, beast and
// pools are dealt, and the views must exist before the avatar is placed. A region without a
// settlement or a beast starts the whole routine again with a higher restart count.
Engine::Task<> RegionViewController::SetUpRegion(int32_t restarts) {
    // 1-4: the object prefabs and the cell view prefab.
    objectPrefabs_ = std::make_shared<PrefabTable>();
    // The prefab table and the cell view start empty on each run. A restart loads the same prefabs
    // again, and entries left from the run before would be reported as duplicates.
    cellViewPrefab_ = {};
    Engine::Ref<BiomeData> biomeData = biome();
    Engine::Ref<AssetManager> assets = AssetManager::I();
    // The callback holds a Ref to the controller, because loads may complete after this coroutine
    // has been suspended.
    Engine::Ref<RegionViewController> self(this);
    LoadCallback<Engine::GameObject> onLoaded = [self](Engine::Ref<Engine::GameObject> loaded) {
        self->OnObjectLoaded(std::move(loaded));
    };
    assets->Load<Engine::GameObject>(cluePrefab, onLoaded, AssetGroup::RegionMap, "Universal object: clue");
    assets->Load<Engine::GameObject>(beastPrefab, onLoaded, AssetGroup::RegionMap, "Universal object: beast");
    assets->Load<Engine::GameObject>(lurePrefab, onLoaded, AssetGroup::RegionMap, "Universal object: lure");
    const Engine::String biomeLabel = "Objects of the biome " + biomeData->name() + " (region map)";
    for (const Engine::AssetReferenceGameObject& reference : biomeData->trackingData.objectPrefabs)
        assets->Load<Engine::GameObject>(reference, onLoaded, AssetGroup::RegionMap, biomeLabel);
    Engine::Task<int32_t> mapLoads = assets->WaitUntilLoaded(AssetGroup::RegionMap);
    // Objects are placed from the prefab table that the callbacks fill, so generation has to wait
    // for the whole group. Without this wait GetObjectPrefab could throw for a type that is still
    // loading.
    const int32_t mapLoaded = co_await mapLoads;
    Logger::Log("The region map loaded " + Counted(mapLoaded, "asset.", "assets."), LogFilter::Scene, this);

    if (!view) throw Engine::NullReferenceException("The region scene controller has no map view.");
    // The pool needs its prefab before ShowRegion spawns the first cell view further down.
    if (view->cellViewPool) view->cellViewPool->prefab = cellViewPrefab_;
    if (regionCamera) regionCamera->backgroundColor(biomeData->trackingData.backgroundColor);

    // 6-7: the region, its start settlement and its beast.
    if (!regionGenerator) throw Engine::NullReferenceException("The region scene controller has no region generator.");
    std::shared_ptr<Region> generated = regionGenerator->Generate();
    // The settlement nearest the centre becomes the avatar's start. It is also the one the
    // generator measures reachability from, so the two choices must stay the same.
    Engine::Ref<RegionObject> settlement =
        generated->GetClosestObject(Engine::Vector3Int::zero(), {RegionObjectType::Settlement});
    Engine::Ref<Expedition::Beast> beastObject =
        generated->GetClosestObject(Engine::Vector3Int::zero(), {RegionObjectType::Beast}).As<Expedition::Beast>();
    if (!settlement || !beastObject) {
        // A rejected region is dropped, but its objects live in the scene as game objects of their
        // own. They are destroyed here so that they do not stay behind beside the next region.
        for (const std::shared_ptr<RegionCell>& cell : generated->allCells())
            if (const Engine::Ref<RegionObject>& obj = cell->regionObject())
                Engine::Object::Destroy(Engine::Ref<Engine::Object>(obj->gameObject()));
        // The count starts at 0, so the limit allows MaxSetUpRestarts further tries after the
        // first. The message adds 1 to turn restarts into regions made: failing with restarts at 2
        // means three regions.
        if (restarts >= MaxSetUpRestarts)
            throw Engine::InvalidOperationException(Engine::Format(
                "The region generator made {0} regions in a row without a settlement or the beast; check the biome's "
                "generation rules.",
                restarts + 1));
        Logger::Log("The generated region has no settlement or no beast: setting the region up again.",
                    LogFilter::Scene, this);
        // The new run is detached and this one ends at once, so nothing below executes for the
        // rejected region and the runs do not wait on one another.
        Engine::FireAndForget(SetUpRegion(restarts + 1));
        co_return;
    }
    // The members are set only after both checks pass. Until then the statistics and the
    // settlement test keep behaving as if there were no new region.
    region_ = generated;
    beast_ = beastObject;

    // 8-13: clue, beast, pool buffs, recon, counters.
    PlaceClue();
    // The beast's traits must be rolled before the trait panel is filled below, and the same
    // objects are later handed to the fight.
    RollBeast();
    // Buffs are dealt before the pool panel receives the region, so its pools already have their
    // index and buff by then.
    DealPoolBuffs();
    reconDeck = std::make_shared<Kelmo::KeDeck<RevealDetail>>(1);
    // Drawn cards leave the deck, so a detail is revealed once and count falls from 3 to 0 over
    // three recons. ReconReaction uses that count to know when nothing is left to reveal.
    reconDeck->removeDraws(true);
    reconDeck->Add(RevealDetail::Element, 1);
    reconDeck->Add(RevealDetail::Strength, 1);
    reconDeck->Add(RevealDetail::Weakness, 1);
    reconDeck->Shuffle();
    statsHidden = true;
    const int32_t pools = region_->GetObjectCount(RegionObjectType::CorruptionPool);
    stats()->crystals(std::make_shared<Resource>(0, pools, false));
    // The size is taken while the deck is still full, so the recon counter is built for three
    // reveals. Reading it after a draw would make it too small.
    stats()->recon(std::make_shared<Resource>(0, reconDeck->count(), false));

    // 14: views.
    view->ShowRegion(region_);
    if (statsView) statsView->SetRegion(region_);
    if (corruptionPoolsView) corruptionPoolsView->SetRegion(region_);
    if (beastTraitsView) beastTraitsView->SetBeastStats(beastIdentity_->displayName, beastStats_, beastIdentity_->element);

    // 15-17: companions.
    Engine::Task<> companions = InstantiateCompanions();
    // Companions are in place before the first step resolves, and their order in the panel is the
    // order in which they were created.
    co_await companions;
    if (companionViewController) companionViewController->SetCompanions(chosenCompanions_);

    // 18-22: the avatar placed (not awaited), the cursor limited, the scene reported, the controls on.
    GotoCoords(settlement->coords(), true);
    // The limits depend on the region's size and on the view's spacing, so they are set once both
    // are known.
    LimitCursor();
    if (Engine::Ref<SceneTransitioner> transitioner = SceneTransitioner::I()) {
        Engine::Task<> setUp = transitioner->MarkSceneAsSetUp(true);
        // The scene is reported as set up before isStarted is raised, so pointer input stays off
        // while the transitioner is still working.
        co_await setUp;
    } else {
        Logger::Log("No scene transitioner to report the region map to.", LogFilter::Scene, this);
    }
    // This flag opens UpdateControls. It comes after the last wait of the set-up, so no click can
    // arrive while region, views or companions are incomplete.
    isStarted = true;
    if (Kelmo::KelmoInput::I) {
        // The action is kept because CompleteRegion has to stop the very same one. While it is
        // null, IsSelectDown reports no press.
        watchedSelect_ = Kelmo::KelmoInput::I->GetAction(selectAction);
        Kelmo::KelmoInput::I->StartProcessingAction(watchedSelect_, -1.0f, -1.0f);
    }
    onStarted.Invoke();
}

// Places at most one clue, for a quest of this biome that still needs some. Suitable expeditions
// are tried from the lowest renown requirement upwards, and the first one whose draw succeeds gets
// the clue. When none succeeds, or none qualifies, the region simply has no clue.
void RegionViewController::PlaceClue() {
    Engine::Ref<GlobalGameData> game = GlobalGameData::I();
    std::shared_ptr<AvatarData> avatar = game ? game->avatarData() : nullptr;
    if (!avatar) throw Engine::NullReferenceException("The region set-up needs the avatar's data.");
    const Engine::Ref<BiomeData> biomeData = biome();
    std::vector<std::shared_ptr<ExpeditionData>> candidates;
    for (const std::shared_ptr<ExpeditionData>& offered : avatar->expeditions) {
        if (!offered || !offered->hasQuest()) continue;
        const QuestData& quest = *offered->quest;
        if (quest.biome != biomeData || !quest.hasClues() || offered->HasFoundEnoughClues()) continue;
        candidates.push_back(offered);
    }
    // A stable sort keeps expeditions with equal renown in the avatar's own order. With
    // requirements 5, 2 and 5, the 2 is tried first, then the two fives as they were listed.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a->quest->renownRequired < b->quest->renownRequired;
    });
    for (const std::shared_ptr<ExpeditionData>& candidate : candidates) {
        // A quest with no clue found yet has a chance of 1, later ones a chance of one half. With
        // two clues found, a draw of 0.3 places the clue, while 0.7 passes the turn to the next
        // candidate.
        const float draw = Engine::Random::value();
        const float chance = candidate->cluesFound == 0 ? 1.0f : 0.5f;
        if (draw >= chance) continue;
        std::shared_ptr<RegionCell> cell = Kelmo::ZeRere::PickRandom(
            region_->allCells(), [](const std::shared_ptr<RegionCell>& c) { return !c->regionObject(); });
        // A full region is full for the other candidates too, so the search ends here instead of
        // trying the next one.
        if (!cell) {
            Engine::Debug::LogWarning("The region has no free cell for a clue.", this);
            return;
        }
        Engine::Ref<RegionObject> spawned = region_->SpawnObject(GetObjectPrefab(RegionObjectType::Clue), cell->coords());
        Engine::Ref<Expedition::Clue> clue = spawned->GetComponent<Expedition::Clue>();
        if (!clue) throw Engine::InvalidCastException("The clue prefab carries no clue.");
        // The clue learns its expedition before the handler is attached, since collecting it
        // passes an expedition on to OnClueCollected.
        clue->SetData(candidate);
        clue->onCollected += Engine::Action<std::shared_ptr<ExpeditionData>>::Handler(
            this, &RegionViewController::OnClueCollected);
        return;
    }
}

// Prepares the beast's statistics from its identity and level, then gives it one strength and one
// weakness. The modifiers are attached before the trait panel sees the statistics, though recon
// decides when the player learns them.
void RegionViewController::RollBeast() {
    std::shared_ptr<BeastData> beastData = expeditionData_->beast();
    if (!beastData || !beastData->identity) throw Engine::NullReferenceException("The expedition has no beast.");
    beastIdentity_ = beastData->identity;
    beastStats_ = std::make_shared<BeastStats>(beastIdentity_, beastData->level);

    Kelmo::KeDeck<BeastConditionType> conditions(1);
    for (BeastConditionType c : {BeastConditionType::Anger, BeastConditionType::Scar, BeastConditionType::Slow,
                                 BeastConditionType::Stun, BeastConditionType::Weak})
        conditions.Add(c, 1);
    // Strength and weakness come from one shuffled deck holding each of the five conditions once,
    // not from two separate rolls.
    conditions.Shuffle();
    auto strength = std::make_shared<BeastModifier>();
    strength->type = BeastModifier::Type::Strength;
    strength->condition = conditions.Draw();
    auto weakness = std::make_shared<BeastModifier>();
    weakness->type = BeastModifier::Type::Weakness;
    weakness->condition = conditions.Draw();
    beastStats_->strengthModifier(strength);
    beastStats_->weaknessModifier(weakness);
}

// Gives corruption pool i the buff at index i of the statistics. That shared index is the sole
// link between the two, so the buff list must keep its order and length afterwards.
void RegionViewController::DealPoolBuffs() {
    Kelmo::KeDeck<BeastBuffType> deck(1);
    for (BeastBuffType t : {BeastBuffType::Strength, BeastBuffType::Strength, BeastBuffType::Defense,
                            BeastBuffType::Defense, BeastBuffType::Aggro, BeastBuffType::Aggro, BeastBuffType::Speed,
                            BeastBuffType::Level})
        deck.Add(t, 1);
    // The deck holds eight cards: two each of strength, defense and aggro, one each of speed and
    // level. Speed and level are therefore half as likely as the others on the first draw.
    deck.Shuffle();
    const Engine::List<Engine::Ref<RegionObject>> pools = region_->GetAllObjectsOfType(RegionObjectType::CorruptionPool);
    // The list gets its full length first, with null entries that the loop replaces by index. An
    // empty region of pools gives an empty list and no draws.
    stats()->beastBuffs(std::vector<std::shared_ptr<BeastBuff>>(static_cast<size_t>(pools.Count())));
    for (int32_t i = 0; i < pools.Count(); ++i) {
        auto buff = std::make_shared<BeastBuff>();
        buff->type = deck.Draw();
        stats()->beastBuffs()[static_cast<size_t>(i)] = buff;
        Engine::Ref<Expedition::CorruptionPool> pool = pools[i].As<Expedition::CorruptionPool>();
        if (!pool) throw Engine::InvalidCastException("A corruption pool object is not a corruption pool.");
        pool->Init(i);
    }
}

Engine::Task<> RegionViewController::InstantiateCompanions() {
    chosenCompanions_ = CompanionList();
    std::vector<Engine::Ref<CompanionData>> source;
    // Companions forced by the quest replace the avatar's selection completely; the two lists are
    // never mixed. Without a quest or without forced companions the selection is used, and without
    // avatar data there are none.
    if (expeditionData_->quest && !expeditionData_->quest->forceCompanions.empty()) {
        source = expeditionData_->quest->forceCompanions;
    } else {
        Engine::Ref<GlobalGameData> game = GlobalGameData::I();
        if (game && game->avatarData())
            for (const Engine::Ref<CompanionData>& selected : game->avatarData()->selectedCompanions)
                source.push_back(selected);
    }
    Engine::Ref<AssetManager> assets = AssetManager::I();
    for (const Engine::Ref<CompanionData>& data : source) {
        // Empty entries and companions without a usable map prefab are skipped quietly, so the
        // result may be shorter than the source. A prefab that loads but lacks the companion
        // component is an error.
        if (!data || !data->trackingPrefab.RuntimeKeyIsValid()) continue;
        const Engine::String label = "Companion " + data->name() + " (region map)";
        const Engine::AssetReferenceGameObject prefab = data->trackingPrefab;
        Engine::Task<Engine::Ref<Companion>> made = assets->Instantiate<Companion>(prefab, AssetGroup::HomeBase, label);
        // The instances are awaited one after the other, which keeps the source order even if a
        // later prefab would load faster.
        Engine::Ref<Companion> companion = co_await made;
        if (!companion)
            throw Engine::NullReferenceException("The region-map prefab of the companion " + data->name() +
                                                 " carries no companion.");
        chosenCompanions_.Add(companion);
    }
    Engine::Task<int32_t> homeLoads = assets->WaitUntilLoaded(AssetGroup::HomeBase);
    const int32_t homeLoaded = co_await homeLoads;
    Logger::Log("The companions loaded " + Counted(homeLoaded, "asset.", "assets."), LogFilter::Scene, this);
}

void RegionViewController::LimitCursor() {
    if (!gamepadCursor) return;
    // The extents reach one row beyond the map above and below, but end at the outermost cell
    // centres on the sides. With size 5 and spacing 50, top is 6 * 43.3, about 260, and bottom is
    // its negative, while left and right are -250 and 250.
    const int32_t n = region_->size();
    const float top = view->CoordsToWorld(Engine::Vector3Int(0, n + 1, -n - 1)).y;
    const float bottom = view->CoordsToWorld(Engine::Vector3Int(0, -n - 1, n + 1)).y;
    const float left = view->CoordsToWorld(Engine::Vector3Int(n, -n, 0)).x;
    const float right = view->CoordsToWorld(Engine::Vector3Int(-n, n, 0)).x;
    gamepadCursor->EnableExtents(top, bottom, left, right);
}

// ---------------------------------------------------------------- controls

void RegionViewController::UpdateCursor() {
    if (!gamepadCursor) return;
    // This switches the cursor's game object, which is separate from the component's enabled flag
    // that UpdateControls and CompleteRegion change.
    gamepadCursor->gameObject()->SetActive(NothingFocusedOrPending());
}

std::shared_ptr<RegionCell> RegionViewController::GetCellAtWorldPoint(Engine::Vector3 point) const {
    if (!view) return nullptr;
    return view->GetCellAtPoint(Engine::Vector2(point.x, point.y));
}

std::shared_ptr<RegionCell> RegionViewController::GetCellUnderPointer() const {
    // An enabled gamepad cursor takes precedence, so the mouse is not consulted even when the
    // cursor is over no cell.
    if (gamepadCursor && gamepadCursor->isEnabled()) return GetCellAtWorldPoint(gamepadCursor->transform()->position());
    std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current();
    if (!mouse || !regionCamera) return nullptr;
    const Engine::Vector2 screen = mouse->position().ReadValue();
    const Engine::Ray ray = regionCamera->ScreenPointToRay(Engine::Vector3(screen.x, screen.y, 0.0f));
    // The map is treated as a plane through the world origin facing against this object's forward
    // axis. The mouse ray is cut with it, because a screen position alone has no place in the
    // scene.
    const Engine::Plane plane(-transform()->forward(), Engine::Vector3::zero());
    float distance = 0.0f;
    // A ray that does not meet the plane points at no cell, and the distance is then of no use.
    if (!plane.Raycast(ray, distance)) return nullptr;
    return GetCellAtWorldPoint(ray.GetPoint(distance));
}

void RegionViewController::HoverCell(const std::shared_ptr<RegionCell>& cell) {
    // Highlight and info panel are touched only when the hovered cell changes, which spares the
    // view search on frames where the pointer rests. It also means that a panel hidden by other
    // code stays hidden until the pointer moves to another cell.
    if (cell == hoveredCell) return;
    hoveredCell = cell;
    if (cellHighlight) cellHighlight->SetActive(static_cast<bool>(cell));
    if (!cell) {
        if (tileInfoView) tileInfoView->Hide();
        return;
    }
    if (cellHighlight && view) {
        if (Engine::Ref<RegionCellView> cellView = view->GetViewForCell(cell))
            cellHighlight->transform()->position(cellView->transform()->position());
    }
    if (!tileInfoView) return;
    // The clue popup takes priority over the tile information. The panel shows the object last
    // seen on the cell, not the one standing there now, so hovering over fog gives nothing away.
    const bool popupShown = cluePopupView && cluePopupView->isVisible();
    if (cell->lastVisibleObj() && !popupShown)
        tileInfoView->Show(cell->lastVisibleObj());
    else
        tileInfoView->Hide();
}

void RegionViewController::SelectCell(const std::shared_ptr<RegionCell>& cell) {
    if (!cell) return;
    // A listener on onClickCoords takes over the click, so no step is made and no turn is spent.
    // The tree is resolved afterwards to play whatever reactions the listener has queued.
    if (onClickCoords) {
        onClickCoords.Invoke(region_, cell->coords());
        ResolveReactionTree();
        return;
    }
    const Engine::Ref<RegionObject>& obj = cell->regionObject();
    // An empty cell and one with a non-blocking object both accept the avatar. The sound starts
    // before the reactions, so the click is answered at once.
    if (!obj || !obj->blocksPath) {
        SoundController::I().PlayOneShot(biome()->trackingMoveSound.Path);
        GotoCoords(cell->coords(), false);
        return;
    }
    // A blocking object that is not an obstacle has no sound of its own; the avatar stays all the same.
    if (Engine::Ref<Expedition::Obstacle> obstacle = obj.As<Expedition::Obstacle>())
        SoundController::I().PlayOneShot(obstacle->blockMoveSound.Path);
}

void RegionViewController::UpdateControls() {
    // Clicks made while a step resolves are dropped, not stored. This keeps a second GotoCoords
    // from adding its reactions behind a step whose outcome is still open.
    if (!reactionTree_ || reactionTree_->isResolving() || !isStarted) return;
    // Hovering stops while focus is merely pending, and passing null clears the highlight and the
    // panel. Selecting below tests for a group that really holds focus, so the two conditions can
    // differ for a moment.
    HoverCell(NothingFocusedOrPending() ? GetCellUnderPointer() : nullptr);
    const bool nothingFocused = !ToggleButtonGroup::GetFocusedGroup(FocusContext);
    // The cell is looked up again instead of taken from hoveredCell, which is null while focus is
    // pending.
    if (IsSelectDown() && nothingFocused) SelectCell(GetCellUnderPointer());
    if (nothingFocused && gamepadCursor && !gamepadCursor->enabled()) gamepadCursor->enabled(true);
}

bool RegionViewController::IsSelectDown() const {
    return Kelmo::KelmoInput::I && watchedSelect_ && Kelmo::KelmoInput::I->IsActionDown(watchedSelect_);
}

void RegionViewController::FocusOnLeftSide() {
    // A push at the edge is ignored if a panel already has or awaits focus, so the two sides
    // cannot take it from each other.
    if (!NothingFocusedOrPending() || !statsView || !statsView->toggleButtonGroup) return;
    statsView->toggleButtonGroup->Focus();
}

void RegionViewController::FocusOnRightSide() {
    if (!NothingFocusedOrPending() || !beastTraitsView || !beastTraitsView->toggleButtonGroup) return;
    beastTraitsView->toggleButtonGroup->Focus();
}

void RegionViewController::ReturnCursorFromLeft() {
    // Focus must be given up before the next test, which would otherwise still see this panel's
    // group and leave the cursor hidden.
    if (statsView && statsView->toggleButtonGroup) statsView->toggleButtonGroup->LoseFocus();
    // Another group may have taken focus meanwhile, hence the second look. The cursor returns at
    // once instead of on the next Update.
    if (NothingFocusedOrPending() && gamepadCursor) gamepadCursor->gameObject()->SetActive(true);
}

void RegionViewController::ReturnCursorFromRight() {
    if (beastTraitsView && beastTraitsView->toggleButtonGroup) beastTraitsView->toggleButtonGroup->LoseFocus();
    if (NothingFocusedOrPending() && gamepadCursor) gamepadCursor->gameObject()->SetActive(true);
}

// ---------------------------------------------------------------- steps

void RegionViewController::GotoCoords(Engine::Vector3Int coords, bool isPlacement) {
    // The turn is counted when the step is queued, before its reactions play. The placement at the
    // start counts as well, so the first real step makes the second gain.
    Engine::Discard(stats()->turns()->Gain(1));
    Engine::Ref<RegionViewController> self(this);
    ReactionTree& tree = *reactionTree_;
    // Placement has no old cell to leave, and it starts neither the settlement's enter hook nor
    // the beast. It queues just move and recon, whereas a normal step queues leave, fog, move,
    // recon, enter and beast.
    if (!isPlacement) {
        tree.Add([self] { return self->LeaveReaction(); }, kLeaveDescription, {});
        tree.Add([self] { return self->FogReaction(); }, kFogDescription, {});
    }
    // The target is captured by value because the reaction may run after this call has returned.
    // Leave and fog come earlier in the queue, as they still need the old avatarCoords_.
    tree.Add([self, coords] { return self->MoveReaction(coords); }, kMoveDescription, {});
    tree.Add([self] { return self->ReconReaction(); }, kReconDescription, {});
    if (!isPlacement) {
        tree.Add([self] { return self->EnterReaction(); }, kEnterDescription, {}, StepWaitSeconds);
        // The beast comes last, so it answers to the avatar's new position and to whatever the
        // entered cell has done.
        tree.Add([self] { return self->BeastReaction(); }, kBeastDescription, {});
    }
    ResolveReactionTree();
}

PromisePtr RegionViewController::LeaveReaction() {
    onAvatarLeaveCell.Invoke();
    return Engine::IPromise<>::Resolved();
}

PromisePtr RegionViewController::FogReaction() {
    // The old surroundings go dark before MoveReaction lights the new ones. In a step to a
    // neighbour the two cells and their two common neighbours are hidden and shown again; in the
    // opposite order they would end up in fog.
    for (const std::shared_ptr<RegionCell>& cell : region_->GetCellsInRange(avatarCoords_, 1)) cell->SetVisible(false);
    std::shared_ptr<RegionCell> here = region_->GetCell(avatarCoords_);
    // The hook's promise is returned, not dropped, so the tree waits for it and a rejection
    // reaches HandleException.
    if (here && here->regionObject()) return here->regionObject()->OnAvatarExit(region_);
    return Engine::IPromise<>::Resolved();
}

PromisePtr RegionViewController::MoveReaction(Engine::Vector3Int coords) {
    if (avatarToken) avatarToken->localPosition(view->CoordsToWorld(coords));
    // The position changes before the new cells light up and before the event is raised, so
    // handlers that ask where the avatar is get the new cell.
    avatarCoords_ = coords;
    for (const std::shared_ptr<RegionCell>& cell : region_->GetCellsInRange(coords, 1)) cell->SetVisible(true);
    onAvatarEnterCell.Invoke();
    return Engine::IPromise<>::Resolved();
}

// Acts when the beast is on the avatar's cell or next to it. It reveals one trait while the deck
// has any, uncovers the buffs the beast has absorbed, and raises the recon counter. It runs before
// the beast moves, so the beast's position is the one the avatar walked up to.
Engine::Task<> RegionViewController::ReconReaction() {
    if (!region_->IsObjectInRange(avatarCoords_, 1, RegionObjectType::Beast)) co_return;
    if (reconDeck && reconDeck->count() > 0) PerformRecon();
    std::shared_ptr<RegionStats> regionStats = stats();
    // The list is copied, so a handler of the change event may replace the buffs without
    // disturbing this loop. The buffs themselves are shared, and the discovered flag reaches the
    // originals.
    const std::vector<std::shared_ptr<BeastBuff>> buffs = regionStats->beastBuffs();
    for (const std::shared_ptr<BeastBuff>& buff : buffs) {
        // Buffs not yet absorbed stay hidden, and those already discovered raise no second event.
        // The flag is set before the event, so handlers read the new state.
        if (!buff || !buff->isAbsorbed || buff->isDiscovered) continue;
        buff->isDiscovered = true;
        regionStats->onBeastBuffChanged.Invoke(buff);
    }
    std::shared_ptr<Resource> recon = regionStats->recon();
    Engine::Task<bool> gain = recon->Gain(1);
    const bool changed = co_await gain;
    // The pause gives the player time to see the reveal. If the counter did not change, the step
    // goes on without delay.
    if (changed) {
        Engine::WaitForSeconds pause(StepWaitSeconds);
        co_await pause;
    }
}

PromisePtr RegionViewController::EnterReaction() {
    std::shared_ptr<RegionCell> here = region_->GetCell(avatarCoords_);
    // An object ends the visit here by rejecting its promise. The beast's move behind it in the
    // queue is then cleared by HandleException.
    if (here && here->regionObject()) return here->regionObject()->OnAvatarEnter(region_);
    return Engine::IPromise<>::Resolved();
}

PromisePtr RegionViewController::BeastReaction() {
    if (!beast_) throw Engine::NullReferenceException("The region has no map beast to move.");
    return beast_->PostAvatarMove(region_);
}

// The first recon also uncovers the beast's basic statistics, so it shows more than the later
// ones. The drawn detail then picks text, sound and trait view together, and the stamp appears
// over the beast's current cell.
void RegionViewController::PerformRecon() {
    if (statsHidden) {
        if (beastTraitsView) beastTraitsView->RevealStats();
        statsHidden = false;
    }
    const RevealDetail detail = reconDeck ? reconDeck->Draw() : RevealDetail::None;
    // A null text means that no detail was drawn. Text and sound are set in the same cases, so the
    // test on text below also covers the use of sound.
    const Engine::String* text = nullptr;
    const Engine::EventReference* sound = nullptr;
    Engine::Ref<TrackingBeastTraitView> traitView;
    switch (detail) {
        case RevealDetail::Weakness:
            text = &weaknessRevealedString;
            sound = &discoverBeastWeakness;
            if (beastTraitsView) traitView = beastTraitsView->weaknessView;
            break;
        case RevealDetail::Strength:
            text = &strengthRevealedString;
            sound = &discoverBeastStrength;
            if (beastTraitsView) traitView = beastTraitsView->strengthView;
            break;
        case RevealDetail::Element:
            text = &elementRevealedString;
            sound = &discoverBeastStat;
            if (beastTraitsView) traitView = beastTraitsView->elementView;
            break;
        case RevealDetail::None: break;
    }
    if (text) {
        if (!beast_) throw Engine::NullReferenceException("Recon needs the map beast.");
        Stamp(*text, beast_->coords(), beastTraitRevealedColor);
        SoundController::I().PlayOneShot(sound->Path);
        if (traitView) traitView->SetRevealed(true);
    }
    // The event is raised even when the detail is None, so listeners must accept that value.
    onBeastTraitRevealed.Invoke(detail);
}

void RegionViewController::Stamp(const Engine::String& text, Engine::Vector3Int coords, Engine::Color color) {
    if (!view) throw Engine::NullReferenceException("The region scene controller has no map view to place a stamp on.");
    // In front of the map, towards the camera.
    Engine::Vector3 local = view->CoordsToWorld(coords) - Engine::Vector3::forward() * 10.0f;
    // The point is lifted by 10 in local space first and converted afterwards, so the offset turns
    // with this object. The cell (0, 0, 0) gives the local point (0, 0, -10).
    Engine::Vector3 position = transform()->TransformPoint(local);
    KeStampManager::I()->Stamp(text, view->stampInfo, color, position);
}

void RegionViewController::SpawnRitualLocation() {
    if (!ritualLocationViewController)
        throw Engine::NullReferenceException("The region scene has no ritual location to place.");
    std::vector<std::shared_ptr<RegionCell>> candidates;
    for (const std::shared_ptr<RegionCell>& cell : region_->allCells()) {
        const Engine::Ref<RegionObject>& object = cell->regionObject();
        // Settlements, obstacles and corruption pools keep their cells to themselves. Empty cells
        // and those with other objects, the beast included, remain possible.
        if (object && (object->type == RegionObjectType::Settlement || object->type == RegionObjectType::Obstacle ||
                       object->type == RegionObjectType::CorruptionPool))
            continue;
        candidates.push_back(cell);
    }
    ritualLocationViewController->SpawnRitualLocation(Kelmo::ZeRere::PickRandomFromArray(candidates));
}

void RegionViewController::OnClueCollected(std::shared_ptr<ExpeditionData> expedition) {
    // The panel goes first, since it may be showing the very clue that has just been collected.
    // HoverCell then keeps it away while the popup is visible.
    if (tileInfoView) tileInfoView->Hide();
    if (cluePopupView) Engine::FireAndForget(cluePopupView->Show(expedition));
    Engine::Ref<GlobalGameData> game = GlobalGameData::I();
    if (!game || !game->dialogueManager()) throw Engine::NullReferenceException("The game state has no dialogue manager.");
    game->dialogueManager()->Trigger(DialogueScriptTrigger::ClueCollected);
}

// ---------------------------------------------------------------- the end

Engine::Task<> RegionViewController::HandleException(std::exception_ptr exception) {
    bool complete = false;
    bool noRoute = false;
    RegionEndCondition condition = RegionEndCondition::Failed;
    Engine::String noRouteMessage;
    // Rethrowing is the way to learn the type behind an exception_ptr. The handlers just record
    // the result, because C++ does not allow co_await inside a catch block.
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const RegionCompleteException& end) {
        complete = true;
        condition = end.endCondition;
    } catch (const NoRouteException& missing) {
        noRoute = true;
        noRouteMessage = missing.Message();
    } catch (...) {
    }
    if (complete) {
        // Queued reactions are removed before the region ends. If entering a cell starts the
        // fight, for example, the beast's move still waiting behind it must not play.
        Engine::Task<> clear = reactionTree_->Clear();
        co_await clear;
        CompleteRegion(condition);
        co_return;
    }
    if (noRoute) {
        // The beast stays put and plans again after the avatar's next step.
        Engine::Debug::LogWarning("The map beast stays where it is: " + noRouteMessage, this);
        co_return;
    }
    // The original exception is passed on unchanged, so its type and message are kept for the
    // tree's handler.
    Engine::Task<> handled = reactionTree_->HandleException(exception);
    co_await handled;
}

// Input, cursor and this component's updates are switched off before the outcome is shown, so no
// further step can be chosen during the transition. The shutdown is the same for the three
// conditions; after it, failure opens the game-over panel and the other two lead to the battle
// scene.
void RegionViewController::CompleteRegion(RegionEndCondition endCondition) {
    if (watchedSelect_ && Kelmo::KelmoInput::I) Kelmo::KelmoInput::I->StopProcessingAction(watchedSelect_);
    watchedSelect_.reset();
    if (gamepadCursor) gamepadCursor->enabled(false);
    enabled(false);
    SoundController::I().StopAmbience(biome()->ambienceTrack);
    switch (endCondition) {
        case RegionEndCondition::Failed:
            if (!gameOverView) throw Engine::NullReferenceException("The region scene has no game-over panel.");
            gameOverView->Show();
            onFailed.Invoke();
            return;
        case RegionEndCondition::Fight:
        case RegionEndCondition::Ambushed: {
            auto tracking = std::make_shared<TrackingData>();
            tracking->beast = beastIdentity_;
            tracking->beastStats = beastStats_;
            tracking->essence = stats()->essence();
            // Fight and Ambushed hand over the same data and differ in this flag alone: true for
            // Fight, false for Ambushed.
            tracking->didPlayerStartFight = endCondition == RegionEndCondition::Fight;
            tracking->consumables = stats()->consumables();
            if (statTracker) {
                // The list is new but its entries are shared with the tracker. Without a tracker
                // it stays empty and the fight still starts.
                for (const std::shared_ptr<StatData>& stat : statTracker->allStats()) tracking->stats.push_back(stat);
            } else {
                Engine::Debug::LogWarning("The region scene has no statistics tracker; the fight gets no statistics.",
                                          this);
            }
            Engine::Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
            if (!transitioner) throw Engine::NullReferenceException("There is no scene transitioner to start the fight.");
            transitioner->TransitionToScene(SceneID::Battle, expeditionData_, tracking);
            return;
        }
    }
    // The cases above all return, so this is reached just for a value outside the three
    // conditions. Input is already off by then.
    Engine::Debug::LogError("The region cannot end with the condition " + DM::ToString(endCondition) + ".", this);
}

std::shared_ptr<Engine::IPromise<>> RegionViewController::ResolveReactionTree() {
    Engine::Ref<RegionViewController> self(this);
    // The handler owns a Ref to the controller because the tree may call it after this method has
    // returned. Steps and click listeners both resolve through here, so their exceptions are
    // sorted alike.
    return reactionTree_->ResolveAsPromise([self](std::exception_ptr e) { return self->HandleException(e); });
}

// ---------------------------------------------------------------- services

Engine::Ref<RegionObject> RegionViewController::GetObjectPrefab(RegionObjectType type) const {
    Engine::Ref<RegionObject> prefab;
    // The table is filled during SetUpRegion, so a call before the loads finish throws just as one
    // for an unknown type does. Callers never receive an empty prefab from a failed lookup.
    if (!objectPrefabs_ || !objectPrefabs_->TryGetValue(type, prefab))
        throw Engine::KeyNotFoundException("No map object prefab is loaded for the object type " + DM::ToString(type) + ".");
    return prefab;
}

Engine::Ref<Engine::Sprite> RegionViewController::GetBeastBuffSprite(BeastBuffType type) const {
    switch (type) {
        case BeastBuffType::Strength: return beastBuffStrength;
        case BeastBuffType::Defense: return beastBuffDefense;
        case BeastBuffType::Aggro: return beastBuffAggro;
        case BeastBuffType::Speed: return beastBuffSpeed;
        case BeastBuffType::Level: return beastBuffLevel;
    }
    // A buff type without a case throws instead of giving an empty icon, so a new type has to be
    // added above.
    throw Engine::NotImplementedException("No icon exists for the beast buff type " +
                                          Engine::ToString(static_cast<int32_t>(type)) + ".");
}

Engine::Ref<KeShake> RegionViewController::cameraShake() const {
    Engine::Camera* camera = regionCamera.get();
    // Without a camera the result is an empty Ref, so callers have to test it before they start a
    // shake.
    if (!camera) return {};
    return camera->GetComponent<KeShake>();
}

} // namespace DM
