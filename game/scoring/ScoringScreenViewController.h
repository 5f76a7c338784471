#pragma once
// ScoringScreenViewController: the results screen (scene 4). It reads the
// fight's hand-over (the expedition, the tracking record and the battle-end
// record), titles the outcome, and after a win counts the renown earned: the
// expedition's base reward plus one share per listed statistic, each measured
// against the base reward. The renown level and the experience bar climb as
// the statistics show; at most one level per gain, the rest waiting for the
// next gain (or the next visit of the screen). For every outcome it counts the
// motes collected into their spark types. The panels reveal one after
// another; confirm or cancel skips the reveal. The return-home button banks
// the renown (after a win, completing the expedition's quest) and the motes,
// and goes to the home base with the same hand-over.
//
// States: waiting for data -> entered (waiting to report itself set up) ->
// revealing (animationCancellation set) -> done (this component disabled, the
// button interactable and focused).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"
#include "game/core/SceneData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/LinearTable.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/ScoringStatData.h"
#include "game/data/StatData.h"
#include "game/scoring/CanvasGroupFader.h"
#include "game/scoring/CollectedMotesView.h"
#include "game/scoring/IAnimatedView.h"
#include "game/scoring/MoteData.h"
#include "game/scoring/StatsListView.h"
#include "game/scoring/TotalRenownView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class AvatarData;
class BattleEndData;
class ExpeditionData;
class TrackingData;

class ScoringScreenViewController : public Engine::MonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(ScoringScreenViewController, Engine::MonoBehaviour)
public:
    // The navigation context of the skip input and of the focus calls.
    static constexpr const char* NavigationContext = Kelmo::ToggleButtonGroup::DefaultContext;
    // The pause before the first panel shows, in seconds of game time.
    static constexpr float RevealDelay = 0.5f;
    // The display name of the debug play's beast.
    static constexpr const char* DebugBeastName = "Test Beast";

    ScoringScreenViewController() = default;

    // Serialized, in this order.
    Engine::Ref<LinearTable> renownLevelRequirementsTable;
    Engine::Ref<MoteDataLookup> moteDataLookup;
    // Title
    Engine::Ref<Kelmo::LocalizedText> titleText;
    Engine::Ref<CanvasGroupFader> titleFader;
    Engine::String titlePlayerDiedString;
    Engine::String titleBeastFleeString;
    Engine::String titleBeastDefeatedString;
    // Failure Text
    Engine::Ref<CanvasGroupFader> playerDiedTextFader;
    Engine::Ref<CanvasGroupFader> beastRampagedTextFader;
    // Renown
    Engine::Ref<TotalRenownView> totalRenownView;
    Engine::Ref<Engine::GameObject> renownMeter;
    // Stats
    Engine::Ref<StatsListView> trackingStats;
    Engine::Ref<StatsListView> battleStats;
    // Right Side
    Engine::Ref<CollectedMotesView> collectedMotesView;
    Engine::Ref<CanvasGroupFader> companionFader;
    Engine::Ref<Kelmo::ToggleButton> returnHomeButton;
    Engine::Ref<CanvasGroupFader> returnHomeFader;
    // Debug Stats
    Engine::Ref<ScoringStatData> turnsPlayed;
    Engine::Ref<ScoringStatData> companionsUsed;

    // Made in Awake.
    std::shared_ptr<Resource> totalRenown;
    std::shared_ptr<Resource> renownRequirement;
    std::shared_ptr<Resource> renownExp;
    std::shared_ptr<Resource> renownLevel;

    // Set while a reveal runs.
    std::optional<Engine::CancellationTokenSource> animationCancellation;
    // The panels of the reveal, in order.
    Engine::List<Engine::Ref<IAnimatedView>> animatedViews;
    // The hand-over received; null until it arrives.
    std::shared_ptr<SceneData> sceneData;

    // The renown reward of the hand-over's expedition (NullReferenceException without one).
    int32_t baseRenownReward() const;

    // The scene entry: starts the asynchronous entry without waiting for it.
    void OnReceivedData(std::shared_ptr<SceneData> data) override;
    // The entry itself; a failure leaves the screen un-set-up.
    Engine::Task<> Enter(std::shared_ptr<SceneData> data);

    // The reveal: fire-and-forget; the task is returned for those who watch it.
    Engine::Task<> PlayAnimation();
    // Ends a running reveal at once and sets the final renown state.
    void SkipAnimation();

    // The base reward plus the renown of every listed statistic of both arrays.
    int32_t CalculateTotalRenown() const;
    // (experience, level) after adding `renown` to the stored experience,
    // climbing every level it covers; leaves renownRequirement at the
    // requirement of the returned level.
    std::pair<int32_t, int32_t> CalculateActualRenown(int32_t renown);

    // The handlers.
    void OnStatShown(std::shared_ptr<StatData> stat);
    void OnMoteCountIncrease(std::shared_ptr<MoteData> data);
    Engine::Task<> OnActualRenownGain(std::shared_ptr<ResourceChangeRecord> record);
    void OnReturnHomeClicked();

    // Fills the screen with a test hand-over and enters it.
    void DebugPlay();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The table's requirement at the level; InvalidOperationException when it
    // is not positive (the level climbs rely on it).
    int32_t RequirementAt(int32_t level);
    // True while a scene transition is under way, so the scene data is still
    // to come; false when the scene was loaded directly.
    static bool IsTransitionRunning();
    Engine::Task<> GainRenown(int32_t renown);
    Engine::Task<> CountMote(std::shared_ptr<MoteData> data);
    Engine::Task<> SetRenownState(int32_t requirement, int32_t exp, int32_t level);
    Engine::Task<> FinishSkip();
    // The reveal's last steps; views are left alone once this screen is gone,
    // and the button stays disabled once it was pressed.
    void CloseReveal(const Engine::CancellationTokenSource& source);
    void EnableReturnHome();

    std::shared_ptr<TrackingData> TrackingOrThrow() const;
    std::shared_ptr<BattleEndData> BattleEndOrThrow() const;
    std::shared_ptr<ExpeditionData> ExpeditionOrThrow() const;
    static std::shared_ptr<AvatarData> AvatarOrThrow();

    bool returnHomePressed_ = false;
    // The debug play's beast species (references to it are weak).
    std::shared_ptr<BeastIdentity> debugBeast_;
};

} // namespace DM
