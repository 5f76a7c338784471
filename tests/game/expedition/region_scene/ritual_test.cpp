// The ritual location on the region map: where it may be placed, the
// direction markers on the hex lines through the avatar (known and unknown
// cells, obstacles, the avatar on the ritual cell), the markers following
// the avatar's steps, and the ritual itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "RegionSceneFixture.h"
#include "engine/core/Vector3.h"
#include "game/data/EssenceData.h"
#include "game/expedition/RegionCellView.h"
#include "game/expedition/RitualLocationDirectionIndicator.h"
#include "game/expedition/RitualLocationViewController.h"

namespace RegionSceneTests {
namespace {

using DM::RegionObjectType;
using DM::RitualLocationDirectionIndicator;

// Each test wires a ritual controller into a region scene, places the ritual on a cell and then
// lets the avatar enter or leave, either by calling the hooks directly or by taking a real step.
// Placing alone shows nothing; the next enter shows either the direction markers or the perform
// button, and a leave clears the markers. Tests that call UseBoard replace the entered map with an
// empty size-2 board, so their coordinates are fixed. The helpers read markers back as cells
// through the region view, so the controller and the view must hold the same board.
class RitualLocation : public RegionSceneTest {
protected:
    void SetUp() override {
        RegionSceneTest::SetUp();
        BuildScene();
        // The ritual objects hang under the scene's root and are handed to its controller, so the
        // scene comes first; Enter comes after, so the visit starts with the ritual already wired.
        BuildRitual();
        Enter();
        ASSERT_TRUE(controller->isStarted);
    }

    void BuildRitual() {
        auto object = Child(root, "Ritual");
        // The object stays inactive while its component is wired and is switched on at the end, so
        // whatever runs on activation finds its references set.
        object->SetActive(false);
        ritual = object->AddComponent<DM::RitualLocationViewController>();
        ritual->ritualLocationView = Child(object, "Marker");
        ritual->performButton = Child(object, "Perform", true)->AddComponent<Kelmo::ToggleButton>();
        ritual->directionIndicatorPool = Child(object, "Markers")->AddComponent<Kelmo::PrefabPool>();
        ritual->directionIndicatorPool->prefabInScene = false;
        auto marker = GameObject::NewAsset("DirectionMarker", {&Engine::TypeOf<RitualLocationDirectionIndicator>()});
        ritual->directionIndicatorPool->prefab = marker->GetComponent<RitualLocationDirectionIndicator>();
        // The local pointer ends with this method, so the fixture keeps the asset that the pool
        // copies its markers from.
        markerAsset = marker;
        arcane = Make<DM::EssenceData>("Arcane");
        ritual->arcaneEssence = arcane;
        controller->ritualLocationViewController = ritual;
        object->SetActive(true);
    }

    // A fresh size-2 board around the avatar at the centre, nothing seen, with its views.
    void UseBoard() {
        board = std::make_shared<DM::Region>(2);
        // The controller and the view get the same board, because ViewAt takes a cell from the
        // controller's region and asks the view for that very cell.
        controller->region(board);
        controller->view->ShowRegion(board);
        controller->avatarCoords(C(0, 0));
    }

    std::vector<Ref<RitualLocationDirectionIndicator>> Markers() const {
        std::vector<Ref<RitualLocationDirectionIndicator>> out;
        const auto all = ritual->directionIndicatorPool->GetAll<RitualLocationDirectionIndicator>();
        // Inactive instances are skipped, so a marker that went back to the pool does not count as
        // shown.
        for (const auto& m : all.items())
            if (m->gameObject()->activeSelf()) out.push_back(m);
        return out;
    }
    // The coordinates must lie on the current board, since GetCell returns null for anything
    // outside it.
    Engine::Vector3 ViewAt(Vector3Int coords) const {
        return controller->view->GetViewForCell(controller->region()->GetCell(coords))->transform()->position();
    }
    // The cells under the markers, with their rotations about z (rounded).
    std::set<std::tuple<int, int, int>> Marked() const {
        std::set<std::tuple<int, int, int>> out;
        for (const auto& m : Markers()) {
            bool found = false;
            for (const auto& cell : controller->region()->allCells()) {
                if (ViewAt(cell->coords()) != m->transform()->position()) continue;
                float z = m->transform()->eulerAngles().z;
                // Angles can be read back as 0 to 360, so a marker turned by -60 may report 300;
                // 300 - 360 gives the -60 used in the expected sets.
                if (z > 180.0f) z -= 360.0f;
                out.insert({cell->coords().x, cell->coords().y, static_cast<int>(std::lround(z))});
                found = true;
            }
            EXPECT_TRUE(found) << "a marker lies on a cell";
        }
        return out;
    }
    bool ButtonShows() const { return ritual->performButton->gameObject()->activeSelf(); }

    Ref<DM::RitualLocationViewController> ritual;
    Ref<DM::EssenceData> arcane;
    // Set only by UseBoard, and null in a test that walks the map made by Enter.
    std::shared_ptr<DM::Region> board;
    std::shared_ptr<GameObject> markerAsset;
};

TEST_F(RitualLocation, MarkersLieOnTheKnownCellsOfEachWholeLineThatHoldsTheRitualCell) {
    // All means in sight now, Seen means in sight once but no longer, and None means never seen.
    enum class Known { All, Seen, None };
    struct Case {
        const char* name;
        Vector3Int ritualAt;
        Known known;
        std::vector<Vector3Int> obstacles;  // seen before, out of sight
        std::set<std::tuple<int, int, int>> expected;
    };
    // Each tuple is x, y and the rotation in degrees. A line runs both ways from the avatar and
    // leaves out the avatar's own cell, so on a size-2 board it has four cells, whichever of them
    // holds the ritual.
    const std::set<std::tuple<int, int, int>> axis0 = {{0, -1, 0}, {0, -2, 0}, {0, 1, 0}, {0, 2, 0}};
    const std::set<std::tuple<int, int, int>> axis2 = {{-1, 1, -60}, {-2, 2, -60}, {1, -1, -60}, {2, -2, -60}};
    // A cell shares a line with the centre when one of its three hex coordinates is 0. C(0, 2) is
    // (0, 2, -2) and lies on axis 0, C(2, 0) is (2, 0, -2) on axis 1, C(-1, 1) is (-1, 1, 0) on
    // axis 2, while C(1, 1) is (1, 1, -2) and lies on none.
    const std::vector<Case> cases = {
        {"far end of axis 0", C(0, 2), Known::All, {}, axis0},
        {"near cell of axis 0, other side", C(0, -1), Known::All, {}, axis0},
        {"axis 1", C(2, 0), Known::All, {}, {{1, 0, 60}, {2, 0, 60}, {-1, 0, 60}, {-2, 0, 60}}},
        {"axis 2", C(-1, 1), Known::All, {}, axis2},
        {"on no axis", C(1, 1), Known::All, {}, {}},
        {"seen cells keep their markers out of sight", C(0, 2), Known::Seen, {}, axis0},
        {"nothing known: no markers", C(0, 2), Known::None, {}, {}},
        {"a seen obstacle hides its marker", C(0, 2), Known::Seen, {C(0, 1)},
         {{0, -1, 0}, {0, -2, 0}, {0, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case keeps the sight and the obstacles of one case out of the next.
        UseBoard();
        // Obstacles go in before the cells are seen, because a cell out of sight does not take
        // note of an ordinary newcomer.
        for (Vector3Int at : c.obstacles) board->SpawnObject(controller->GetObjectPrefab(RegionObjectType::Obstacle), at);
        for (const auto& cell : board->allCells()) {
            if (c.known == Known::None) continue;
            cell->SetVisible(true);
            if (c.known == Known::Seen) cell->SetVisible(false);
        }
        ritual->SpawnRitualLocation(board->GetCell(c.ritualAt));
        ritual->OnAvatarEnterCell();
        EXPECT_EQ(Marked(), c.expected);
        EXPECT_FALSE(ButtonShows());
        EXPECT_FALSE(ritual->ritualLocationView->activeSelf()) << "not found yet";
        ritual->OnAvatarLeaveCell();
        EXPECT_TRUE(Markers().empty()) << "a leave removes the markers";
    }
}

TEST_F(RitualLocation, StandingOnTheCellFindsItForGoodAndShowsTheButtonOnlyThere) {
    UseBoard();
    for (const auto& cell : board->allCells()) cell->SetVisible(true);
    ritual->SpawnRitualLocation(board->GetCell(C(0, 0)));
    EXPECT_FALSE(ButtonShows()) << "placing shows nothing";
    ritual->OnAvatarEnterCell();
    EXPECT_TRUE(ButtonShows());
    EXPECT_TRUE(ritual->ritualLocationView->activeSelf());
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(ritual->ritualLocationView->transform()->position(), ViewAt(C(0, 0)));

    // The avatar is moved by its coordinates alone, without a leave, so the second enter itself
    // has to take the button away.
    controller->avatarCoords(C(0, 1));
    ritual->OnAvatarEnterCell();
    EXPECT_FALSE(ButtonShows());
    EXPECT_TRUE(ritual->ritualLocationView->activeSelf()) << "once found, the marker stays";
    // Axis 0 has five cells on this board, y from -2 to 2. Without the avatar's cell at y 1, four
    // remain, and the ritual cell at y 0 is one of them.
    EXPECT_EQ(Markers().size(), 4u) << "the ritual cell lies on axis 0 through the avatar";
}

TEST_F(RitualLocation, TheRitualReplacesTheEssenceAndEndsTheLocation) {
    UseBoard();
    int changed = 0;
    // The handler is attached before Ember is set, so the count of 1 below covers that assignment
    // as well as the ritual.
    stats()->onItemsChanged += Engine::Action<>::Handler::Bind(&changed, [&changed] { ++changed; });
    stats()->essence(Make<DM::EssenceData>("Ember"));
    ritual->SpawnRitualLocation(board->GetCell(C(0, 0)));
    ritual->OnAvatarEnterCell();
    ritual->performButton->onClicked.Invoke();
    EXPECT_EQ(stats()->essence(), arcane);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ritual->ritualCell, nullptr);
    EXPECT_FALSE(ritual->ritualLocationView->activeSelf());
    EXPECT_FALSE(ButtonShows());
    // The ritual cell is null by now, so this enter has nothing to point at and must bring no
    // marker back.
    ritual->OnAvatarEnterCell();
    EXPECT_TRUE(Markers().empty());
}

TEST_F(RitualLocation, PlacementAvoidsSettlementsPoolsAndObstaclesAndMayTakeTheAvatarsCell) {
    UseBoard();
    // Everything but the avatar's cell is taken by an excluded kind.
    const RegionObjectType excluded[] = {RegionObjectType::Settlement, RegionObjectType::CorruptionPool,
                                         RegionObjectType::Obstacle};
    // The counter cycles through the three kinds over the 18 cells around the centre, which gives
    // six of each.
    int k = 0;
    for (const auto& cell : board->allCells())
        if (cell->coords() != C(0, 0))
            board->SpawnObject(controller->GetObjectPrefab(excluded[k++ % 3]), cell->coords());
    for (int i = 0; i < 5; ++i) {
        controller->SpawnRitualLocation();
        ASSERT_TRUE(ritual->ritualCell);
        EXPECT_EQ(ritual->ritualCell->coords(), C(0, 0));
    }
    // A material (any other kind) may hold it; a second placement moves it.
    board->GetCell(C(0, 1))->SetObject({});
    board->SpawnObject(controller->GetObjectPrefab(RegionObjectType::Material), C(0, 1));
    std::set<std::pair<int, int>> chosen;
    // Two cells qualify now. If both are equally likely, 40 draws miss one of them with a chance
    // of 2 * 0.5^40, about 2 in a trillion.
    for (int i = 0; i < 40; ++i) {
        controller->SpawnRitualLocation();
        chosen.insert({ritual->ritualCell->coords().x, ritual->ritualCell->coords().y});
    }
    EXPECT_EQ(chosen, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}}));
}

TEST_F(RitualLocation, MarkersFollowTheAvatarsSteps) {
    // The ritual cell next to the avatar, on a free cell in sight.
    const Vector3Int start = controller->avatarCoords();
    std::shared_ptr<DM::RegionCell> next;
    // The loop has no break, so the last free neighbour wins; any of them would do, since adjacent
    // cells always share a line.
    for (const auto& cell : region()->GetCellsInRange(start, 1))
        if (cell->coords() != start && !cell->regionObject()) next = cell;
    ASSERT_TRUE(next);
    ritual->SpawnRitualLocation(next);
    EXPECT_TRUE(Markers().empty()) << "nothing shows before the next enter";
    ritual->OnAvatarEnterCell();
    EXPECT_FALSE(Markers().empty()) << "the neighbour lies on a line through the avatar";
    // This is a real step, so the leave and enter hooks are called by the controller and not by
    // the test.
    controller->GotoCoords(next->coords(), false);
    Settle();
    EXPECT_TRUE(ButtonShows()) << "the avatar entered the ritual cell";
    EXPECT_TRUE(ritual->ritualLocationView->activeSelf());
    EXPECT_TRUE(Markers().empty());
}

} // namespace
} // namespace RegionSceneTests
