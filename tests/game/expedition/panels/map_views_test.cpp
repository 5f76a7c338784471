// The map views: cell display states through each visibility and object
// change, object views that own what they draw, positions and picking, and
// the random decoration sprites.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/expedition/RandomSprite.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionCellView.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionObjectView.h"
#include "game/expedition/RegionView.h"
#include "PanelsFixture.h"

namespace PanelTests {
namespace {

using DM::RegionCellView;
using DM::RegionObject;

// Fixture that shows a small region through a real RegionView and its cell pool. Cells change
// through the region's own calls (SetVisible, SetObject, MoveObject), and the tests then read what
// the matching views draw.
class MapViewTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        MakeRegion(2);
        auto map = GameObject::New("Map");
        // The map stays inactive until the pool has its prefab and the view has its pool, so
        // nothing on it starts half configured. Keep SetActive(true) after these assignments.
        map->SetActive(false);
        view = map->AddComponent<DM::RegionView>();
        auto pool = Rect<Kelmo::PrefabPool>("Cells", map)->GetComponent<Kelmo::PrefabPool>();
        pool->prefabInScene = false;
        pool->prefab = CellPrefab();
        view->cellViewPool = pool;
        map->SetActive(true);
        controller->view = view;
    }

    // A cell view asset: fog overlay, unexplored cover and an object holder.
    Ref<RegionCellView> CellPrefab() {
        // The asset and its three children are held by shared pointers in the fixture, so they
        // outlive this method and stay available whenever the pool copies the prefab during a
        // test.
        cellAsset_ = GameObject::NewAsset("Cell", {&Engine::TypeOf<RegionCellView>()});
        auto fog = GameObject::NewAsset("Fog");
        auto cover = GameObject::NewAsset("Unexplored");
        auto holder = GameObject::NewAsset("Object", {&Engine::TypeOf<DM::RegionObjectView>()});
        for (const auto& child : {fog, cover, holder}) {
            child->transform()->SetParent(cellAsset_->transform(), false);
            parts_.push_back(child);
        }
        auto cell = cellAsset_->GetComponent<RegionCellView>();
        cell->fogObject = Ref<GameObject>(fog);
        cell->unexploredObject = Ref<GameObject>(cover);
        cell->objectView = holder->GetComponent<DM::RegionObjectView>();
        return cell;
    }

    // A map object in the scene, inactive as the region places them, with
    // its two sprites.
    Ref<RegionObject> Object(const char* name, bool visibleInFog = false) {
        auto go = GameObject::New(name);
        // Deactivated before the component is added, so a test that later finds the object active
        // knows that a view switched it on.
        go->SetActive(false);
        auto obj = go->AddComponent<RegionObject>();
        obj->visibleInFog = visibleInFog;
        obj->visibleSprite = Rect<Engine::SpriteRenderer>("Visible", go)->GetComponent<Engine::SpriteRenderer>();
        obj->fogSprite = Rect<Engine::SpriteRenderer>("Fog", go)->GetComponent<Engine::SpriteRenderer>();
        return obj;
    }

    // What a cell view shows: "cover", "fog", the held object's name, and
    // whether that object is drawn with its fog sprite.
    static std::string Display(const Ref<RegionCellView>& cell) {
        // Builds one string so that a whole state can be compared at once: cover alone gives
        // "cover", fog over a remembered rock gives "fog Rock(fogged)", and a visible empty cell
        // gives "". It reads activeSelf, so the result is still meaningful when the cell view
        // itself is inactive.
        std::string shown;
        if (cell->unexploredObject->activeSelf()) shown += "cover ";
        if (cell->fogObject->activeSelf()) shown += "fog ";
        if (const RegionObject* obj = cell->objectView->currentObject.get()) {
            shown += obj->name().str();
            if (obj->fogSprite->gameObject()->activeSelf()) shown += "(fogged)";
        }
        // "cover " and "fog " end in a space meant for an object name. Without an object that
        // space is left over and has to go.
        if (!shown.empty() && shown.back() == ' ') shown.pop_back();
        return shown;
    }

    // Call it after ShowRegion, since the result is dereferenced without a check and a cell that
    // has no view yields null.
    Ref<RegionCellView> ViewOf(int32_t x, int32_t y) const { return view->GetViewForCell(region->GetCell(C(x, y))); }

    Ref<DM::RegionView> view;

private:
    std::shared_ptr<GameObject> cellAsset_;
    std::vector<std::shared_ptr<GameObject>> parts_;
};

TEST_F(MapViewTest, ShowRegionMakesOneNamedPlacedViewPerCellInCreationOrder) {
    view->ShowRegion(region);
    const auto cells = region->allCells();
    ASSERT_EQ(view->cellViews.size(), static_cast<size_t>(cells.Count()));
    for (int i = 0; i < cells.Count(); ++i) {
        // Index i pairs cellViews with allCells, so the views must keep the order of the cells as
        // well as their number.
        const auto& cellView = view->cellViews[static_cast<size_t>(i)];
        EXPECT_EQ(cellView->cell(), cells[i]);
        EXPECT_EQ(cellView->regionView(), view);
        EXPECT_EQ(cellView->transform()->localPosition(), view->CoordsToWorld(cells[i]->coords()));
    }
    // The name carries three coordinates that add up to zero: 1 + (-1) + 0.
    EXPECT_EQ(ViewOf(1, -1)->gameObject()->name(), "(1, -1, 0)");
    // Showing the region again reuses the pooled views.
    auto first = view->cellViews;
    view->ShowRegion(region);
    EXPECT_EQ(view->cellViews, first);
    // This cell has the coordinates of a shown cell but belongs to another region. Null means the
    // lookup goes by the cell, not by its coordinates.
    EXPECT_EQ(view->GetViewForCell(std::make_shared<DM::Region>(1)->GetCell(C(0, 0))), nullptr);
}

TEST_F(MapViewTest, CoordsToWorldUsesTheSpacingAlongTheTwoAxes) {
    // With spacing 50, one step along either axis has length 50: 25 sideways and 50 * sqrt(3) / 2
    // = 43.30127 up. The two axes lean to opposite sides and stand 60 degrees apart.
    view->cellSpacing = 50.0f;
    const Engine::Vector3 x = view->CoordsToWorld(C(1, 0));
    const Engine::Vector3 y = view->CoordsToWorld(C(0, 1));
    EXPECT_NEAR(x.x, -25.0f, 1e-4f);
    EXPECT_NEAR(x.y, 43.30127f, 1e-4f);
    EXPECT_NEAR(y.x, 25.0f, 1e-4f);
    EXPECT_NEAR(y.y, 43.30127f, 1e-4f);
    EXPECT_EQ(x.z, 0.0f);
    // The mapping is linear, so (1, 1) is the sum of both steps: (0, 86.60254).
    EXPECT_NEAR(view->CoordsToWorld(C(1, 1)).x, x.x + y.x, 1e-4f);
    EXPECT_NEAR(view->CoordsToWorld(C(1, 1)).y, x.y + y.y, 1e-4f);
}

TEST_F(MapViewTest, CellDisplayStatesAfterEachChange) {
    auto rock = Object("Rock");
    auto shrine = Object("Shrine", true);
    // Both objects are placed before ShowRegion, so the first row of the table checks the initial
    // drawing rather than a reaction to a change. The shrine's cell is never made visible;
    // visibleInFog alone keeps it drawn without cover or fog.
    region->GetCell(C(1, 0))->SetObject(rock);
    region->GetCell(C(0, 1))->SetObject(shrine);
    view->ShowRegion(region);
    auto empty = ViewOf(0, 0);
    auto rocky = ViewOf(1, 0);
    auto holy = ViewOf(0, 1);
    auto emptyCell = region->GetCell(C(0, 0));
    auto rockCell = region->GetCell(C(1, 0));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::string empty, rocky, holy;
    };
    // The rows build on each other, so their order matters. In the fourth the rock moves to (-1,
    // 0), which was never seen, so no view claims it and the old picture remains. In the last it
    // enters a cell that is already visible, which shows that an object change alone redraws the
    // view.
    const Step steps[] = {
        {"never seen", [] {}, "cover", "cover", "Shrine"},
        {"seen", [&] { emptyCell->SetVisible(true); rockCell->SetVisible(true); }, "", "Rock", "Shrine"},
        {"out of sight", [&] { emptyCell->SetVisible(false); rockCell->SetVisible(false); }, "fog",
         "fog Rock(fogged)", "Shrine"},
        {"the rock leaves unseen: its picture stays",
         [&] { region->MoveObject(rock, C(-1, 0)); }, "fog", "fog Rock(fogged)", "Shrine"},
        {"seen again: the rock is gone", [&] { rockCell->SetVisible(true); }, "fog", "", "Shrine"},
        {"an object arrives in sight", [&] { region->MoveObject(rock, C(1, 0)); }, "fog", "Rock", "Shrine"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(Display(empty), s.empty);
        EXPECT_EQ(Display(rocky), s.rocky);
        EXPECT_EQ(Display(holy), s.holy);
    }
    // A shown object is active under its view, at the view's centre.
    EXPECT_TRUE(rock->gameObject()->activeSelf());
    // The last row left the rock in the visible cell (1, 0), so its view must be the parent.
    EXPECT_EQ(rock->transform()->parent(), rocky->objectView->transform());
    EXPECT_EQ(rock->transform()->localPosition(), Engine::Vector3(0, 0, 0));
}

TEST_F(MapViewTest, AFoggedViewKeepsDrawingTheBeastUntilAVisibleViewTakesIt) {
    auto beast = Object("Beast");
    auto from = region->GetCell(C(1, 0));
    auto to = region->GetCell(C(0, 1));
    from->SetObject(beast);
    view->ShowRegion(region);
    from->SetVisible(true);
    from->SetVisible(false);  // the beast is last seen here, under fog
    ASSERT_EQ(Display(ViewOf(1, 0)), "fog Beast(fogged)");

    // It moves into another fogged cell: nothing changes on screen.
    region->MoveObject(beast, C(0, 1));
    EXPECT_EQ(Display(ViewOf(1, 0)), "fog Beast(fogged)");
    // The target cell was never seen, so it stays covered and does not hint at the beast's
    // arrival.
    EXPECT_EQ(Display(ViewOf(0, 1)), "cover");

    // The cell it stands on comes into sight: that view takes it.
    to->SetVisible(true);
    EXPECT_EQ(Display(ViewOf(0, 1)), "Beast");
    EXPECT_EQ(beast->transform()->parent(), ViewOf(0, 1)->objectView->transform());
    EXPECT_TRUE(beast->gameObject()->activeSelf());

    // The old cell comes into sight empty: its view lets go of nothing it no longer holds.
    from->SetVisible(true);
    EXPECT_EQ(Display(ViewOf(1, 0)), "");
    // Letting go of an object deactivates and detaches it, so an old view that released the beast
    // without checking who holds it now would make it vanish from its new cell. This check and the
    // next one guard against that.
    EXPECT_TRUE(beast->gameObject()->activeSelf()) << "the beast stays drawn where it is";
    EXPECT_EQ(beast->transform()->parent(), ViewOf(0, 1)->objectView->transform());
}

TEST_F(MapViewTest, AnObjectViewDetachesAndDeactivatesWhatItLetsGo) {
    // A holder on its own, without a cell view, so only SetObject decides what happens to the
    // objects.
    auto holder = Rect<DM::RegionObjectView>("Holder")->GetComponent<DM::RegionObjectView>();
    auto first = Object("First");
    auto second = Object("Second");
    holder->SetObject(first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    holder->SetObject(second);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    // An empty reference clears the view, and the last object is let go just as if another had
    // replaced it.
    holder->SetObject({});
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(holder->currentObject, nullptr);
}

TEST_F(MapViewTest, ADisabledCellViewStopsFollowingItsCell) {
    view->ShowRegion(region);
    auto cell = region->GetCell(C(0, 0));
    auto cellView = ViewOf(0, 0);
    cellView->gameObject()->SetActive(false);
    cell->SetVisible(true);
    EXPECT_EQ(Display(cellView), "cover") << "no update while inactive";
    cellView->gameObject()->SetActive(true);
    // The cell was seen while its view was inactive, so hiding it now leaves it explored and gives
    // fog, not cover. The new display also proves that the view follows its cell again.
    cell->SetVisible(false);
    EXPECT_EQ(Display(cellView), "fog");
}

TEST_F(MapViewTest, GetCellAtPointTakesOnlyCellsStrictlyInsideHalfASpacing) {
    view->ShowRegion(region);
    // Two neighbours placed exactly 50 apart on the x axis; the others far away.
    float far = 1000.0f;
    // Every view is first moved far off along a diagonal, starting at (1000, 1000), so only the
    // two placed afterwards can be near a test point. Those two must be positioned after this
    // loop.
    for (const auto& cellView : view->cellViews) {
        cellView->transform()->position({far, far, 0.0f});
        far += 200.0f;
    }
    ViewOf(0, 0)->transform()->position({0.0f, 0.0f, 0.0f});
    ViewOf(1, 0)->transform()->position({50.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        Engine::Vector2 point;
        bool none;
        Engine::Vector3Int expected;
    };
    // The limit of 25 is half of a spacing of 50, which is the view's initial value, as nothing
    // here sets it. The comparison is strict: at (25, 0) both centres are exactly 25 away, so
    // neither is picked.
    const Case cases[] = {
        {"a centre", {0.0f, 0.0f}, false, C(0, 0)},
        {"24.9 from one centre", {24.9f, 0.0f}, false, C(0, 0)},
        {"exactly halfway: 25 from both", {25.0f, 0.0f}, true, {}},
        {"24.9 from the other", {25.1f, 0.0f}, false, C(1, 0)},
        {"25 straight up from a centre", {0.0f, 25.0f}, true, {}},
        {"far from every centre", {500.0f, 500.0f}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = view->GetCellAtPoint(c.point);
        // The expected coordinates are ignored for cases that should find nothing.
        if (c.none) {
            EXPECT_EQ(cell, nullptr);
        } else {
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->coords(), c.expected);
        }
    }
    // A larger spacing widens the threshold with it.
    view->cellSpacing = 60.0f;
    // Half of 60 is 30, so 29.9 now hits, though it would miss at 50. The views keep the positions
    // set above.
    ASSERT_NE(view->GetCellAtPoint({0.0f, 29.9f}), nullptr);
}

// ---------------------------------------------------------------- random sprites

class RandomSpriteTest : public PanelScene {
protected:
    Ref<DM::RandomSprite> Make(float hide, float flip, std::vector<std::string> candidates) {
        // The chances and candidates must be set while the object is inactive, because activation
        // already uses them: the empty-list test sees its exception before any Step().
        auto go = GameObject::New("Decoration");
        go->SetActive(false);
        go->AddComponent<Engine::SpriteRenderer>();
        auto random = go->AddComponent<DM::RandomSprite>();
        random->hideChance = hide;
        random->flipChance = flip;
        // Candidate order matters, because the pick is an index into this list.
        for (const auto& address : candidates)
            random->sprites.push_back(Engine::AssetReferenceT<Engine::Sprite>("Sprites/" + address));
        go->SetActive(true);
        return random;
    }
    static Ref<Engine::SpriteRenderer> Renderer(const Ref<DM::RandomSprite>& r) {
        return r->GetComponent<Engine::SpriteRenderer>();
    }
};

TEST_F(RandomSpriteTest, WithNoHideAndCertainFlipEveryDecorationLoadsAndFlips) {
    auto moss = NewSprite("Moss");
    auto fern = NewSprite("Fern");
    std::vector<Ref<DM::RandomSprite>> made;
    for (int i = 0; i < 8; ++i) made.push_back(Make(0.0f, 1.0f, {"Moss", "Fern"}));
    // The sprites are checked only after this step, which lets their loading finish.
    Step();
    int mossCount = 0;
    for (const auto& r : made) {
        EXPECT_TRUE(Renderer(r)->flipX());
        ASSERT_TRUE(Renderer(r)->sprite());
        EXPECT_TRUE(Renderer(r)->sprite().get() == moss.get() || Renderer(r)->sprite().get() == fern.get());
        mossCount += Renderer(r)->sprite().get() == moss.get();
    }
    // Both candidates must turn up among the eight, so a pick stuck on one entry fails here.
    EXPECT_GT(mossCount, 0);
    EXPECT_LT(mossCount, 8);
}

TEST_F(RandomSpriteTest, TheDrawsComeAsHideThenPickThenFlip) {
    NewSprite("Moss");
    NewSprite("Fern");
    // Replays the generator by hand: hide draw, pick (when shown), flip draw.
    Engine::Random::InitState(7);
    const float hide = Engine::Random::value();
    // The upper bound is exclusive, so the pick is 0 for Moss or 1 for Fern.
    const int32_t pick = Engine::Random::Range(0, 2);
    const float flip = Engine::Random::value();
    // Seeding again with 7 rewinds the generator, so the component receives the very values just
    // recorded.
    Engine::Random::InitState(7);
    // The hide draw lies 0.001 above hideChance, so the sprite is shown. The flip draw equals
    // flipChance and must still flip, which makes that comparison inclusive.
    auto r = Make(hide - 0.001f, flip, {"Moss", "Fern"});  // shown, and flipped at exactly flipChance
    Step();
    EXPECT_TRUE(Renderer(r)->flipX());
    EXPECT_EQ(Renderer(r)->sprite()->name(), pick == 0 ? "Moss" : "Fern");

    // Hidden: no pick is drawn, so the flip takes the second value.
    Engine::Random::InitState(7);
    const float first = Engine::Random::value();
    const float second = Engine::Random::value();
    Engine::Random::InitState(7);
    // Here the offsets are reversed: the first draw falls below hideChance and hides the sprite,
    // while the second lies above flipChance and leaves it unflipped.
    auto hidden = Make(first + 0.001f, second - 0.001f, {"Moss"});
    Step();
    EXPECT_FALSE(Renderer(hidden)->sprite()) << "nothing loaded; the renderer keeps what it had";
    EXPECT_FALSE(Renderer(hidden)->flipX());
}

TEST_F(RandomSpriteTest, AShownDecorationWithoutCandidatesIsAnError) {
    allowErrors = true;
    // The capture must exist before Make, since activation itself raises the exception. It reaches
    // the log instead of the test, so Make still returns normally.
    Testing::LogCapture log;
    // A hide chance of 0 keeps the decoration shown, so it goes on to pick from the empty list; a
    // hidden one would skip the pick.
    auto r = Make(0.0f, 0.5f, {});
    EXPECT_GE(log.Count(Engine::LogType::Exception), 1);
    EXPECT_FALSE(Renderer(r)->sprite());
}

} // namespace
} // namespace PanelTests
