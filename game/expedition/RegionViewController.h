#pragma once
// RegionViewController: the controller of the region map scene, a
// scene-placed singleton that map objects and companions reach through
// RegionViewController::I(), and the scene's data receiver.
//
// Sections (RegionViewController.cpp):
//   entry       OnReceivedData: selected expedition, autosave, music, ambience
//   set-up      Generate: prefabs, region, clue, beast statistics, pool buffs,
//               recon deck, views, companions, placement, controls on
//   controls    UpdateCursor, UpdateControls (hover, select), side-panel focus
//   steps       GotoCoords and its reactions, PerformRecon, Stamp
//   end         HandleException, CompleteRegion, ResolveReactionTree
//
// Every reaction of the map runs through the reaction tree; no input is read
// while it resolves. The set-up restarts at most MaxSetUpRestarts times when
// the generated region lacks a settlement or the beast; past that the set-up
// fails with InvalidOperationException (the error report stops the game).
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/audio/EventReference.h"
#include "engine/core/Color.h"
#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3Int.h"
#include "engine/promise/Promise.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/KeShake.h"
#include "game/core/KeSingleton.h"
#include "game/core/ReactionTree.h"
#include "game/data/BeastIdentity.h"
#include "game/data/ExpeditionData.h"
#include "game/expedition/RegionCompleteException.h"
#include "game/expedition/RegionObjectType.h"
#include "game/state/BeastBuff.h"
#include "game/state/BeastStats.h"
#include "game/state/RegionStats.h"
#include "kelmo/containers/KeDeck.h"

namespace Engine {
class GameObject;
class InputAction;
} // namespace Engine

namespace DM {

class Companion;
class CompanionViewController;
class GameOverViewController;
class GamepadCursor;
class Region;
class RegionCell;
class RegionGenerator;
class RegionObject;
class RegionStatsView;
class RegionView;
class RegionCellView;
class RitualLocationViewController;
class RegionChoiceViewController;
class SceneData;
class TrackingBeastTraitsView;
class TrackingCluePopupView;
class TrackingCorruptionPoolsViewController;
class TrackingRecipesViewController;
class TrackingStatTracker;
class TrackingTileInfoView;
namespace Expedition {
class Beast;
}

// The beast traits recon reveals; None is a recon with nothing left.
enum class RevealDetail : int32_t {
    None = 0,
    Element = 1,
    Strength = 2,
    Weakness = 3,
};
Engine::String ToString(RevealDetail detail);

class RegionViewController : public KeSingleton<RegionViewController>, public ISceneDataReceiver {
    ENGINE_TYPE(RegionViewController, MonoBehaviour)
public:
    using PrefabTable = Engine::Dictionary<RegionObjectType, Engine::Ref<RegionObject>>;
    using CompanionList = Engine::List<Engine::Ref<Companion>>;

    // Complete set-up runs after the first, when a generated region has no
    // settlement or no beast.
    static constexpr int32_t MaxSetUpRestarts = 20;
    // The pause after an enter reaction and after a recon that counted.
    static constexpr float StepWaitSeconds = 0.2f;
    // The focus context the map's panels and prompts share with every menu.
    static constexpr const char* FocusContext = "Default";

    RegionViewController() = default;

    // Raised instead of a step when a cell is selected while a companion listens.
    Engine::Action<std::shared_ptr<Region>, Engine::Vector3Int> onClickCoords;
    // After the avatar moved onto a cell and the cells around it were revealed.
    Engine::Action<> onAvatarEnterCell;
    // Once per step, when the avatar leaves its cell.
    Engine::Action<> onAvatarLeaveCell;
    // Once, when the set-up is done.
    Engine::Action<> onStarted;
    // When the region ends in failure.
    Engine::Action<> onFailed;
    // By every recon, with the trait revealed (None when nothing was left).
    Engine::Action<RevealDetail> onBeastTraitRevealed;

    Engine::Ref<TrackingStatTracker> statTracker;
    // Builds the region.
    Engine::Ref<RegionGenerator> regionGenerator;
    // The map camera: pointer rays, background colour and shake.
    Engine::Ref<Engine::Camera> regionCamera;
    Engine::Ref<GamepadCursor> gamepadCursor;
    // Sounds
    Engine::EventReference discoverBeastWeakness;
    Engine::EventReference discoverBeastStrength;
    Engine::EventReference discoverBeastStat;
    // Views
    Engine::Ref<RegionView> view;
    Engine::Ref<RegionStatsView> statsView;
    Engine::Ref<TrackingBeastTraitsView> beastTraitsView;
    Engine::Ref<TrackingCorruptionPoolsViewController> corruptionPoolsView;
    Engine::Ref<Engine::GameObject> cellHighlight;
    Engine::Ref<TrackingTileInfoView> tileInfoView;
    Engine::Ref<TrackingCluePopupView> cluePopupView;
    // View Controllers
    Engine::Ref<RegionChoiceViewController> choice;
    Engine::Ref<CompanionViewController> companionViewController;
    Engine::Ref<GameOverViewController> gameOverView;
    Engine::Ref<TrackingRecipesViewController> recipesViewController;
    // The hidden ritual cell, placed by SpawnRitualLocation.
    Engine::Ref<RitualLocationViewController> ritualLocationViewController;
    // The avatar's token on the map.
    Engine::Ref<Engine::Transform> avatarToken;
    // Stamp Colors
    Engine::Color beastTraitRevealedColor = Engine::Color::yellow();
    Engine::Color companionStampColor = Engine::Color::yellow();
    Engine::Color materialStampColor = Engine::Color::yellow();
    // Beast Buff Icons
    Engine::Ref<Engine::Sprite> beastBuffSpeed;
    Engine::Ref<Engine::Sprite> beastBuffLevel;
    Engine::Ref<Engine::Sprite> beastBuffAggro;
    Engine::Ref<Engine::Sprite> beastBuffStrength;
    Engine::Ref<Engine::Sprite> beastBuffDefense;
    // Universal Objects: every biome uses them; loaded clue, beast, lure.
    Engine::AssetReferenceGameObject beastPrefab;
    Engine::AssetReferenceGameObject cluePrefab;
    Engine::AssetReferenceGameObject lurePrefab;
    // Recon stamp texts.
    Engine::String elementRevealedString = "Element discovered!";
    Engine::String strengthRevealedString = "Strength discovered!";
    Engine::String weaknessRevealedString = "Weakness discovered!";
    // The input action that selects a cell.
    Engine::String selectAction = "Interact";

    // The traits recon has not yet revealed (drawn cards leave the deck).
    std::shared_ptr<Kelmo::KeDeck<RevealDetail>> reconDeck;
    // The beast's four statistics are still hidden; the first recon shows them.
    bool statsHidden = false;
    // The set-up is done; the controls run only while it is set.
    bool isStarted = false;
    // The cell under the pointer.
    std::shared_ptr<RegionCell> hoveredCell;

    // Every reaction of the map runs through it; made in Awake.
    const std::shared_ptr<ReactionTree>& reactionTree() const noexcept { return reactionTree_; }
    Engine::Vector3Int avatarCoords() const noexcept { return avatarCoords_; }
    void avatarCoords(Engine::Vector3Int value) noexcept { avatarCoords_ = value; }
    const std::shared_ptr<Region>& region() const noexcept { return region_; }
    void region(std::shared_ptr<Region> value) { region_ = std::move(value); }
    const Engine::Ref<Expedition::Beast>& beast() const noexcept { return beast_; }
    void beast(Engine::Ref<Expedition::Beast> value) { beast_ = std::move(value); }
    const Engine::Ref<BeastIdentity>& beastIdentity() const noexcept { return beastIdentity_; }
    void beastIdentity(Engine::Ref<BeastIdentity> value) { beastIdentity_ = std::move(value); }
    const std::shared_ptr<BeastStats>& beastStats() const noexcept { return beastStats_; }
    void beastStats(std::shared_ptr<BeastStats> value) { beastStats_ = std::move(value); }
    const CompanionList& chosenCompanions() const noexcept { return chosenCompanions_; }
    void chosenCompanions(CompanionList value) { chosenCompanions_ = std::move(value); }
    const std::shared_ptr<ExpeditionData>& expeditionData() const noexcept { return expeditionData_; }
    void expeditionData(std::shared_ptr<ExpeditionData> value) { expeditionData_ = std::move(value); }
    // One prefab per object type; null until the set-up loads them.
    const std::shared_ptr<PrefabTable>& objectPrefabs() const noexcept { return objectPrefabs_; }
    void objectPrefabs(std::shared_ptr<PrefabTable> value) { objectPrefabs_ = std::move(value); }

    // The region's statistics (NullReferenceException without a region).
    const std::shared_ptr<RegionStats>& stats() const;
    // The avatar stands on a settlement.
    bool isOnSettlement() const;

    // --- entry and set-up ---

    // Starts the entry and returns at once.
    void OnReceivedData(std::shared_ptr<SceneData> data) override;
    // The entry: the expedition selected, the autosave (skipped for the
    // loading marker or a test record), music and ambience, then the set-up.
    Engine::Task<> EnterScene(std::shared_ptr<SceneData> data);
    // Starts the map set-up without awaiting it.
    void Generate();
    // The set-up itself; `restarts` counts the complete runs before this one.
    Engine::Task<> SetUpRegion(int32_t restarts);

    // --- controls ---

    // The gamepad cursor is active exactly while nothing is focused or pending.
    void UpdateCursor();
    // Hover and select, while set up and the tree is idle.
    void UpdateControls();
    // The cell under the pointer (the gamepad cursor or the mouse), or null.
    std::shared_ptr<RegionCell> GetCellUnderPointer() const;
    // The cell under the world point's x and y, or null.
    std::shared_ptr<RegionCell> GetCellAtWorldPoint(Engine::Vector3 point) const;
    // Moves the hover to `cell` (null: none): the highlight and tile info.
    void HoverCell(const std::shared_ptr<RegionCell>& cell);
    // A select on `cell`: to the listening companion, else a step; a cell
    // whose object blocks paths plays the obstacle's sound and queues nothing.
    void SelectCell(const std::shared_ptr<RegionCell>& cell);
    void FocusOnLeftSide();
    void FocusOnRightSide();
    void ReturnCursorFromLeft();
    void ReturnCursorFromRight();

    // --- steps ---

    // One step of the avatar to `coords` (any cell), or the first placement.
    void GotoCoords(Engine::Vector3Int coords, bool isPlacement);
    // Reveals one hidden beast trait; raises onBeastTraitRevealed.
    void PerformRecon();
    // A floating text over a cell, in front of the map (towards the camera),
    // in the view's stamp style.
    void Stamp(const Engine::String& text, Engine::Vector3Int coords, Engine::Color color);
    // Places the ritual location on a random cell without a settlement, a
    // pool or an obstacle (the avatar's own cell included).
    void SpawnRitualLocation();
    // The clue's collection: the tile info hides and the clue popup shows.
    void OnClueCollected(std::shared_ptr<ExpeditionData> expedition);

    // --- the end ---

    // The handler of every resolution of the tree: a region end clears the
    // tree and completes the region; the beast's missing route is a warning;
    // anything else goes to the tree's own handling.
    Engine::Task<> HandleException(std::exception_ptr exception);
    void CompleteRegion(RegionEndCondition endCondition);
    std::shared_ptr<Engine::IPromise<>> ResolveReactionTree();

    // --- services of the map objects and companions ---

    // The prefab of the type; KeyNotFoundException naming the type when none
    // is loaded.
    Engine::Ref<RegionObject> GetObjectPrefab(RegionObjectType type) const;
    // The icon of a buff type; NotImplementedException for any other value.
    Engine::Ref<Engine::Sprite> GetBeastBuffSprite(BeastBuffType type) const;
    // The map camera's shake component; null without a camera or shake.
    Engine::Ref<KeShake> cameraShake() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The reactions of a step.
    std::shared_ptr<Engine::IPromise<>> LeaveReaction();
    std::shared_ptr<Engine::IPromise<>> FogReaction();
    std::shared_ptr<Engine::IPromise<>> MoveReaction(Engine::Vector3Int coords);
    Engine::Task<> ReconReaction();
    std::shared_ptr<Engine::IPromise<>> EnterReaction();
    std::shared_ptr<Engine::IPromise<>> BeastReaction();

    // Set-up parts.
    void OnObjectLoaded(Engine::Ref<Engine::GameObject> loaded);
    void PlaceClue();
    void RollBeast();
    void DealPoolBuffs();
    Engine::Task<> InstantiateCompanions();
    void LimitCursor();
    std::shared_ptr<Engine::InputAction> SelectInputAction() const;
    bool IsSelectDown() const;
    Engine::Ref<BiomeData> biome() const;

    std::shared_ptr<ReactionTree> reactionTree_;
    Engine::Vector3Int avatarCoords_;
    std::shared_ptr<Region> region_;
    Engine::Ref<Expedition::Beast> beast_;
    Engine::Ref<BeastIdentity> beastIdentity_;
    std::shared_ptr<BeastStats> beastStats_;
    CompanionList chosenCompanions_;
    std::shared_ptr<ExpeditionData> expeditionData_;
    std::shared_ptr<PrefabTable> objectPrefabs_;
    // The cell view prefab met while loading (the first object without a map object).
    Engine::Ref<RegionCellView> cellViewPrefab_;
    // The select action being watched, between the end of the set-up and the end of the region.
    std::shared_ptr<Engine::InputAction> watchedSelect_;
};

} // namespace DM
