// Companions' map abilities on a small hand-made board inside a set-up scene:
// which targets each kind takes, refuses or ignores, what each does, what
// the next step undoes; and the companion bar around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "RegionSceneFixture.h"
#include "engine/core/Exceptions.h"
#include "game/expedition/Climber.h"
#include "game/expedition/Courier.h"
#include "game/expedition/Forager.h"
#include "game/expedition/MailCarrier.h"
#include "game/expedition/Miner.h"
#include "game/expedition/Perfumer.h"
#include "game/expedition/Researcher.h"
#include "game/expedition/Scout.h"

namespace RegionSceneTests {
namespace {

using DM::RegionObjectType;

// A companion that only counts the steps it hears.
class StepCounter : public DM::Scout {
    ENGINE_TYPE(StepCounter, Scout)
public:
    // Counts calls rather than steps: a companion told twice about one step adds 2, which is how
    // the bar test shows double notification.
    int heard = 0;
    void OnAvatarLeaveCell(std::shared_ptr<DM::Region> region) override {
        ++heard;
        // Passed on to the base so the inherited handling of the step still runs. The count comes
        // first and does not depend on it.
        Scout::OnAvatarLeaveCell(std::move(region));
    }
};
ENGINE_DEFINE_TYPE(StepCounter, "RegionSceneTests") {}

class CompanionAbilities : public RegionSceneTest {
public:
    // Order matters: the scene is built and entered first, because Put takes its prefabs from the
    // controller. Only then is the region swapped for the test board.
    void SetUp() override {
        RegionSceneTest::SetUp();
        BuildScene();
        Enter();
        // A fatal failure here makes gtest skip the test body, so no test runs against a scene
        // that did not start.
        ASSERT_TRUE(controller->isStarted);
        // A fresh size-2 board, nothing seen; the loaded prefabs stay.
        board = std::make_shared<DM::Region>(2);
        // One buff is enough: the miner test gives its pool crystal index 0 and reads entry 0 of
        // this list.
        board->stats()->beastBuffs({std::make_shared<DM::BeastBuff>()});
        // The controller and the board field must hold the same region. The helpers spawn and look
        // up cells through the field, while clicks go through the controller.
        controller->region(board);
        controller->avatarCoords(C(0, 0));
    }

    Ref<DM::RegionObject> Put(RegionObjectType type, Vector3Int at) {
        return board->SpawnObject(controller->GetObjectPrefab(type), at);
    }
    Ref<DM::Expedition::Material> PutMaterial(Vector3Int at, int32_t value) {
        auto material = Put(RegionObjectType::Material, at).As<DM::Expedition::Material>();
        material->materialValue = value;
        return material;
    }
    // Call it after Put, so that what stands on the cell is there when it becomes visible. Hiding
    // the cell afterwards gives a cell that was seen before but is fogged now.
    void See(Vector3Int at) {
        board->GetCell(at)->SetVisible(true);
        Settle();
    }
    // Builds a companion with its own data asset. The error string is the text a refused target
    // must show, and the table test compares the prompt header with it.
    template <class T>
    Ref<T> Make(const char* name = "Companion") {
        auto data = DataTest::Make<DM::CompanionData>(name);
        data->displayName = name;
        auto companion = GameObject::New(name)->AddComponent<T>();
        companion->companionData = data;
        companion->errorString = "Not there";
        return companion;
    }
    // Selects the companion, clicks `at` as the map does and steps until the
    // tree is idle or shows a prompt.
    void Click(const Ref<DM::Companion>& companion, Vector3Int at) {
        companion->Select(controller);
        controller->SelectCell(board->GetCell(at));
        // A refusal opens a prompt and the tree then waits for an answer, so waiting for idle
        // alone would not end there. Showing options therefore also ends the stepping.
        StepUntil([this] { return !Options().empty() || !controller->reactionTree()->isResolving(); }, 300);
    }
    // Selecting a companion puts a handler in onClickCoords and deselecting takes it out, so a set
    // handler stands for "still selected".
    bool Listening() const { return static_cast<bool>(controller->onClickCoords); }
    // Cells come in the order of allCells. The reveal test compares this list, unsorted, with one
    // sorted by x and then y.
    std::vector<Vector3Int> Visible() const {
        std::vector<Vector3Int> out;
        for (const auto& cell : board->allCells())
            if (cell->canSee()) out.push_back(cell->coords());
        return out;
    }
    std::string PromptHeader() const { return promptView->headerFieldStringEvent->text->text().str(); }

    std::shared_ptr<DM::Region> board;
};

// Used: the ability ran and the companion is deselected. Refused: it is deselected unused and a
// prompt shows its error. Ignored: the click does nothing and the companion stays selected for
// another try.
enum class Outcome { Used, Refused, Ignored };

TEST_F(CompanionAbilities, EachKindTakesRefusesOrIgnoresItsTargets) {
    // The board and the companion are given as functions, not objects, because each row must build
    // them on the fresh region made inside the loop.
    struct Case {
        const char* what;
        std::function<Ref<DM::Companion>(CompanionAbilities&)> make;
        std::function<void(CompanionAbilities&)> board;
        Vector3Int target;
        Outcome outcome;
    };
    auto none = [](CompanionAbilities&) {};
    auto obstacle = [](CompanionAbilities& t) { t.Put(RegionObjectType::Obstacle, C(1, 0)); };
    // Shown and then hidden again, so the pool is known from before but not visible now. That is
    // what separates this row from the miner on a cell never seen.
    auto seenPool = [](CompanionAbilities& t) {
        t.Put(RegionObjectType::CorruptionPool, C(1, 0));
        t.See(C(1, 0));
        t.board->GetCell(C(1, 0))->SetVisible(false);
    };
    // Returns a set-up function for the given type. The type is captured by value because the
    // returned function outlives this call.
    auto seen = [](RegionObjectType type) {
        return [type](CompanionAbilities& t) {
            t.Put(type, C(1, 0));
            t.See(C(1, 0));
        };
    };
    const Case cases[] = {
        {"climber on a blocking object", [](auto& t) { return t.template Make<DM::Climber>(); }, obstacle, C(1, 0), Outcome::Used},
        {"climber on open ground", [](auto& t) { return t.template Make<DM::Climber>(); }, none, C(1, 0), Outcome::Refused},
        {"courier on open ground", [](auto& t) { return t.template Make<DM::Courier>(); }, none, C(1, 0), Outcome::Refused},
        {"forager on open ground", [](auto& t) { return t.template Make<DM::Forager>(); }, none, C(1, 0), Outcome::Used},
        {"forager on a blocking object", [](auto& t) { return t.template Make<DM::Forager>(); }, obstacle, C(1, 0), Outcome::Ignored},
        {"miner on a pool seen before", [](auto& t) { return t.template Make<DM::Miner>(); }, seenPool, C(1, 0), Outcome::Used},
        {"miner on a cell never seen", [](auto& t) { return t.template Make<DM::Miner>(); }, none, C(1, 0), Outcome::Refused},
        {"perfumer on a fogged cell", [](auto& t) { return t.template Make<DM::Perfumer>(); }, none, C(1, 0), Outcome::Refused},
        {"perfumer on a visible settlement", [](auto& t) { return t.template Make<DM::Perfumer>(); },
         seen(RegionObjectType::Settlement), C(1, 0), Outcome::Ignored},
        {"perfumer on a visible pool", [](auto& t) { return t.template Make<DM::Perfumer>(); },
         seen(RegionObjectType::CorruptionPool), C(1, 0), Outcome::Ignored},
        {"perfumer on the visible beast", [](auto& t) { return t.template Make<DM::Perfumer>(); },
         seen(RegionObjectType::Beast), C(1, 0), Outcome::Ignored},
        {"perfumer on visible tracks", [](auto& t) { return t.template Make<DM::Perfumer>(); },
         seen(RegionObjectType::Tracks), C(1, 0), Outcome::Used},
        {"researcher on tracks seen before", [](auto& t) { return t.template Make<DM::Researcher>(); },
         seen(RegionObjectType::Tracks), C(1, 0), Outcome::Used},
        {"researcher on a cell never seen", [](auto& t) { return t.template Make<DM::Researcher>(); }, none, C(1, 0),
         Outcome::Refused},
        {"scout on open ground", [](auto& t) { return t.template Make<DM::Scout>(); }, none, C(1, 0), Outcome::Used},
        {"scout on a blocking object", [](auto& t) { return t.template Make<DM::Scout>(); }, obstacle, C(1, 0), Outcome::Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new region for each row, so objects, seen cells and reveals of one row cannot decide
        // the next. The buff list belongs to the region's stats and has to be given again.
        board = std::make_shared<DM::Region>(2);
        board->stats()->beastBuffs({std::make_shared<DM::BeastBuff>()});
        controller->region(board);
        // Runs after the region is replaced, since the set-up functions spawn on the board field.
        c.board(*this);
        Ref<DM::Companion> companion = c.make(*this);
        int used = 0;
        companion->onUsed += Engine::Action<>::Handler::Bind(&used, [&used] { ++used; });
        Click(companion, c.target);
        switch (c.outcome) {
            case Outcome::Used:
                EXPECT_TRUE(companion->wasUsed());
                // Exactly one: a companion that raised the event twice for a single click would
                // fail here, though wasUsed would look the same.
                EXPECT_EQ(used, 1);
                EXPECT_FALSE(Listening());
                break;
            case Outcome::Refused:
                EXPECT_FALSE(companion->wasUsed());
                EXPECT_FALSE(Listening()) << "deselected";
                EXPECT_EQ(PromptHeader(), "Not there");
                // The prompt keeps the reaction tree resolving. Without this answer the idle check
                // at the end of the row would fail.
                Answer(DM::Companion::ConfirmLabel);
                Settle();
                break;
            case Outcome::Ignored:
                EXPECT_FALSE(companion->wasUsed());
                EXPECT_TRUE(Listening()) << "still selected";
                // An ignored click leaves the companion selected, so the row has to end the
                // selection itself before the next companion is selected on the same controller.
                companion->Deselect(false);
                break;
        }
        // Holds for all three outcomes: no row may leave a reaction or prompt pending for the next
        // one.
        EXPECT_FALSE(controller->reactionTree()->isResolving());
    }
}

TEST_F(CompanionAbilities, TheForagerGathersTheTargetAndItsNeighboursOnlyAndCountsZeroToo) {
    auto forager = Make<DM::Forager>();
    // Around the target (0, 0), the cells (0, 1) and (1, 0) are neighbours and (2, 0) is two steps
    // away. So 2 + 3 + 5 = 10 is gathered and the 7 stays on the map.
    PutMaterial(C(0, 1), 2);
    PutMaterial(C(1, 0), 3);
    PutMaterial(C(0, 0), 5);
    auto far = PutMaterial(C(2, 0), 7);
    // Collects the amount of each gain event, which tells one gain of 10 apart from three gains of
    // 2, 3 and 5 with the same total.
    std::vector<int32_t> gains;
    board->stats()->materials()->onGain->Add(DM::Resource::ChangeEvent::SyncHandler::Bind(
        &gains, [&gains](std::shared_ptr<DM::ResourceChangeRecord> r) { gains.push_back(r->changeAmount); }));
    Click(forager, C(0, 0));
    EXPECT_EQ(static_cast<int32_t>(*board->stats()->materials()), 10);
    for (Vector3Int at : {C(0, 1), C(1, 0), C(0, 0)}) EXPECT_FALSE(board->GetCell(at)->regionObject());
    EXPECT_EQ(board->GetCell(C(2, 0))->regionObject(), Ref<DM::RegionObject>(far));

    // Nothing to gather: still used, and the counter stays.
    auto second = Make<DM::Forager>();
    // A corner whose neighbours hold no material, and the 7 at (2, 0) is out of reach. The total
    // therefore stays at 10.
    Click(second, C(-2, 2));
    EXPECT_TRUE(second->wasUsed());
    EXPECT_EQ(static_cast<int32_t>(*board->stats()->materials()), 10);
    // Still one entry after both foragers: the first gather arrived as a single sum, and the empty
    // one reached this listener not at all.
    EXPECT_EQ(gains, std::vector<int32_t>{10});
}

TEST_F(CompanionAbilities, TemporaryRevealsAreHiddenAgainOnTheNextStep) {
    struct Case {
        const char* what;
        std::function<Ref<DM::Companion>(CompanionAbilities&)> make;
        std::function<void(CompanionAbilities&)> board;
        Vector3Int target;
        // Cells that must be visible right after the use. An empty list means the expectation is
        // computed from the tower's sight instead.
        std::vector<Vector3Int> revealed;
    };
    // The scout's target (2, -2) is a corner of a size-2 board. Of its six neighbours only (1,
    // -2), (1, -1) and (2, -1) lie on the board, which with the target makes four cells.
    const Case cases[] = {
        {"a scout in a corner sees three neighbours", [](auto& t) { return t.template Make<DM::Scout>(); },
         [](auto&) {}, C(2, -2), {C(1, -2), C(1, -1), C(2, -2), C(2, -1)}},
        {"a climber at the edge follows the rays on the map",
         [](auto& t) { return t.template Make<DM::Climber>(); },
         [](auto& t) {
             // The climber needs a blocking object on its target. The second obstacle, in the
             // centre, stands on the line from (2, 0) to (-2, 0), so the result depends on how
             // sight is blocked.
             t.Put(RegionObjectType::Obstacle, C(2, 0));
             t.Put(RegionObjectType::Obstacle, C(0, 0));
         },
         C(2, 0), {}},
        {"a miner's cell", [](auto& t) { return t.template Make<DM::Miner>(); },
         [](auto& t) {
             t.Put(RegionObjectType::CorruptionPool, C(1, 0));
             t.See(C(1, 0));
             // Hidden again before the use. Otherwise the cell would be visible anyway and would
             // not show that the miner revealed it.
             t.board->GetCell(C(1, 0))->SetVisible(false);
         },
         C(1, 0), {C(1, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board = std::make_shared<DM::Region>(2);
        board->stats()->beastBuffs({std::make_shared<DM::BeastBuff>()});
        controller->region(board);
        c.board(*this);
        auto companion = c.make(*this);
        Click(companion, c.target);
        ASSERT_TRUE(companion->wasUsed());
        std::vector<Vector3Int> expected = c.revealed;
        // The climber must show just what a tower at the target would see, so the tower's own
        // function supplies the cells.
        if (expected.empty())
            for (const auto& cell : DM::Expedition::Tower::GetVisibleCells(board, c.target, true))
                expected.push_back(cell->coords());
        std::vector<Vector3Int> got = Visible();
        // Sorted by x and then y to match the order in which Visible lists the cells, since the
        // comparison below is by position.
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
        // The tower's list may name a cell more than once, while Visible lists each cell once.
        // Unique drops only adjacent repeats, so the sort has to come first.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(got, expected);
        // Called on the companion directly, as these companions were never given to the bar that
        // passes steps on.
        companion->OnAvatarLeaveCell(board);
        // Nothing was visible before the use, so undoing the reveal must leave the whole board
        // dark.
        EXPECT_TRUE(Visible().empty());
    }
}

TEST_F(CompanionAbilities, TheMinerRemovesAPoolStillThereAndRevealsItsBuffElseFindsNothingLeft) {
    auto pool = Put(RegionObjectType::CorruptionPool, C(1, 0)).As<DM::Expedition::CorruptionPool>();
    // Ties the pool to the only buff on the board, the one whose isDiscovered flag is checked
    // after the use.
    pool->crystalIndex(0);
    See(C(1, 0));
    board->GetCell(C(1, 0))->SetVisible(false);
    auto miner = Make<DM::Miner>();
    Click(miner, C(1, 0));
    EXPECT_TRUE(miner->wasUsed());
    EXPECT_TRUE(board->stats()->beastBuffs()[0]->isDiscovered);
    EXPECT_FALSE(board->GetCell(C(1, 0))->regionObject());

    // Aimed at a pool consumed since it was last seen: the cell is shown, nothing else.
    auto gone = Put(RegionObjectType::CorruptionPool, C(-1, 0));
    See(C(-1, 0));
    board->GetCell(C(-1, 0))->SetVisible(false);
    // Destroyed while its cell is fogged, so the cell still counts as seen and the miner accepts
    // it although nothing is left there.
    board->DestroyObject(gone);
    // The first miner set this flag. It is cleared so that a wrong second discovery would show.
    board->stats()->beastBuffs()[0]->isDiscovered = false;
    auto second = Make<DM::Miner>();
    Click(second, C(-1, 0));
    EXPECT_TRUE(second->wasUsed());
    EXPECT_TRUE(board->GetCell(C(-1, 0))->canSee());
    EXPECT_FALSE(board->stats()->beastBuffs()[0]->isDiscovered);
}

TEST_F(CompanionAbilities, TheResearcherReconsOnTracksAndThePerfumerLuresOverThem) {
    Put(RegionObjectType::Tracks, C(1, 0));
    See(C(1, 0));
    std::vector<DM::RevealDetail> reveals;
    controller->onBeastTraitRevealed += Engine::Action<DM::RevealDetail>::Handler::Bind(
        &reveals, [&reveals](DM::RevealDetail d) { reveals.push_back(d); });
    // Exactly one trait reveal for one use on the tracks.
    Click(Make<DM::Researcher>(), C(1, 0));
    EXPECT_EQ(reveals.size(), 1u);

    // Reuses the cell the researcher worked on: it is still visible and still holds the tracks,
    // which the lure then replaces.
    Click(Make<DM::Perfumer>(), C(1, 0));
    auto obj = board->GetCell(C(1, 0))->regionObject();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->type, RegionObjectType::Lure);
}

TEST_F(CompanionAbilities, TheCourierOpensASettlementFromAfarAndIsUsedWhenItsReactionRuns) {
    // Spawns the tower prefab, used here as a TestSpot, and changes only its type, so the courier
    // takes it for a settlement while the journal shows whether it was entered.
    auto settlement = Put(RegionObjectType::Tower, C(2, -2)).As<TestSpot>();
    settlement->type = RegionObjectType::Settlement;
    auto courier = Make<DM::Courier>();
    courier->Select(controller);
    // Invokes the click handler directly instead of using Click, which would step the tree. This
    // leaves a moment where the reaction is queued but has not run.
    controller->onClickCoords.Invoke(board, C(2, -2));
    EXPECT_FALSE(courier->wasUsed()) << "not before its reaction runs";
    EXPECT_EQ(journal, std::vector<std::string>{});
    controller->ResolveReactionTree();
    Settle();
    EXPECT_TRUE(courier->wasUsed());
    EXPECT_EQ(journal, std::vector<std::string>{"enter"});
}

// ---------------------------------------------------------------- the bar

class CompanionBar : public CompanionAbilities {
protected:
    // Reads the pool anew on each call. Changing between list and prompt mode changes the buttons,
    // so a result kept from before the change may be out of date.
    std::vector<Ref<DM::CompanionButtonView>> Buttons() const {
        std::vector<Ref<DM::CompanionButtonView>> out;
        const auto all = barView->companionButtonPool->GetAll<DM::CompanionButtonView>();
        for (const auto& b : all.items()) out.push_back(b);
        return out;
    }
    // Checks both groups, so a bar showing the list and the prompt together does not count as
    // being in list mode. Only the first object of each group is looked at.
    bool ListMode() const { return barView->listModeObjects[0]->activeSelf() && !barView->promptModeObjects[0]->activeSelf(); }
    static DM::CompanionViewController::CompanionList List(std::initializer_list<Ref<DM::Companion>> items) {
        DM::CompanionViewController::CompanionList list;
        for (const auto& c : items) list.Add(c);
        return list;
    }
};

TEST_F(CompanionBar, ListsTheCompanionsInOrderAndHidesWithoutAny) {
    bar_->SetCompanions(List({}));
    EXPECT_FALSE(bar_->gameObject()->activeSelf());

    auto owl = Make<DM::Scout>("Owl");
    auto hound = Make<DM::Forager>("Hound");
    hound->wasUsed(true);
    bar_->SetCompanions(List({owl, hound}));
    EXPECT_TRUE(bar_->gameObject()->activeSelf());
    EXPECT_TRUE(ListMode());
    auto buttons = Buttons();
    // Fatal, because the lines below index the buttons directly.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(Shown(buttons[0]->nameStringEvent), "Owl");
    EXPECT_EQ(Shown(buttons[1]->nameStringEvent), "Hound");
    EXPECT_TRUE(buttons[0]->button->interactable());
    EXPECT_FALSE(buttons[1]->button->interactable()) << "a used companion stays listed, not clickable";
    EXPECT_FALSE(buttons[0]->speechBubble->activeSelf());
}

TEST_F(CompanionBar, ACancelledAndReselectedCompanionHearsTheNextStepTwice) {
    auto counter = GameObject::New("Counter")->AddComponent<StepCounter>();
    auto data = DataTest::Make<DM::CompanionData>("Counter");
    data->displayName = "Counter";
    data->trackingAbilityDescription = "Counts";
    counter->companionData = data;
    bar_->SetCompanions(List({counter}));

    // Using at() makes a missing button throw and fail the test, where plain indexing would be
    // undefined behaviour.
    Buttons().at(0)->button->onClicked.Invoke();
    EXPECT_FALSE(ListMode());
    EXPECT_EQ(Shown(barView->promptHeaderStringEvent), "Counter");
    EXPECT_EQ(Shown(barView->promptFieldStringEvent), "Counts");
    EXPECT_TRUE(Buttons().empty()) << "prompt mode has no companion buttons";
    barView->cancelButton->onClicked.Invoke();
    EXPECT_TRUE(ListMode());
    EXPECT_FALSE(counter->wasUsed());
    Buttons().at(0)->button->onClicked.Invoke();
    barView->cancelButton->onClicked.Invoke();
    // Each selection adds an entry and cancelling removes none, so the same companion is listed
    // twice after two selections.
    EXPECT_EQ(bar_->selectedThisStep.Count(), 2);

    // The step reaches one call per entry, here two for the one companion, and then empties the
    // list.
    controller->onAvatarLeaveCell.Invoke();
    EXPECT_EQ(counter->heard, 2);
    EXPECT_EQ(bar_->selectedThisStep.Count(), 0);
    // With the list empty a further step reaches nobody, so the count stays at 2.
    controller->onAvatarLeaveCell.Invoke();
    EXPECT_EQ(counter->heard, 2);
}

TEST_F(CompanionBar, TheMailCarrierIsDeselectedAtOnceWithAWarning) {
    auto carrier = Make<DM::MailCarrier>("Carrier");
    bar_->SetCompanions(List({carrier}));
    Buttons().at(0)->button->onClicked.Invoke();
    EXPECT_TRUE(ListMode());
    EXPECT_FALSE(Listening());
    EXPECT_FALSE(carrier->wasUsed());
    // The refusal must be logged as a warning, not as an error.
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.Contains("mail carrier has no map ability"));
}

TEST_F(CompanionBar, AUseCountsOnceForTheStatisticsAndShowsTheButtonDisabled) {
    // The statistics listen to the companions chosen at set-up.
    auto scout = Make<DM::Scout>("Scout");
    // The companions must be set before OnStarted runs, as that is when the tracker takes up
    // listening to them.
    controller->chosenCompanions(List({scout}));
    tracker->OnStarted();
    bar_->SetCompanions(List({scout}));
    Buttons().at(0)->button->onClicked.Invoke();
    // Goes to the controller directly, because the button has already selected the scout and Click
    // would select it a second time.
    controller->SelectCell(board->GetCell(C(0, 1)));
    Settle();
    EXPECT_TRUE(scout->wasUsed());
    EXPECT_TRUE(ListMode());
    EXPECT_FALSE(Buttons().at(0)->button->interactable());
    EXPECT_EQ(tracker->tracker.GetStat(DM::TrackingStatId::CompanionsUsed)->value, 1);
}

TEST_F(CompanionBar, AnIconWithoutAValidKeyLeavesTheImageAsItWas) {
    auto owl = Make<DM::Scout>("Owl");
    bar_->SetCompanions(List({owl}));
    auto image = Buttons().at(0)->icon;
    // Disabled as a marker: if the bar applied an icon or reset the image, the flag would show it
    // below.
    image->enabled(false);
    // The pool hands the same button back, as it was left.
    bar_->SetCompanions(List({owl}));
    // Makes sure the checks below look at the marked image and not at that of another button.
    ASSERT_EQ(Buttons().at(0)->icon, image);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(image->sprite());
}

} // namespace
} // namespace RegionSceneTests
