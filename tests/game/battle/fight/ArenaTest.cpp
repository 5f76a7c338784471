// The arena: sizing and its walls, the bounds, the named regions, the set-up
// event, and the battle scene's small arena components (background spawner
// and sprite view, spent arrows, the editor aids, the avatar's reference).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "FightTestFixture.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/ArenaBackground.h"
#include "game/battle/fight/ArenaBackgroundBrushDefinition.h"
#include "game/battle/fight/ArenaBackgroundSpawner.h"
#include "game/battle/fight/ArenaBackgroundSpriteView.h"
#include "game/battle/fight/Arrow.h"
#include "game/battle/fight/AssetReferenceAvatar.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/PolygonSnapper.h"
#include "game/battle/fight/PositionTarget.h"
#include "support/LogCapture.h"

namespace FightTests {
namespace {

using DM::Arena;
using DM::ArenaArea;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

// Gives each test a fresh arena with four wall children and no size. Sizing is left to the tests,
// because some check what the arena reports before it and others watch the walls being placed. A
// wall sits at the origin until SetArenaSize moves it, so an origin position means "not placed
// yet".
class ArenaTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        // The arena has to exist before the first Wall call, which parents the new object to the
        // arena's transform.
        arena = GameObject::New<Arena>("Arena")->GetComponent<Arena>();
        arena->topWall = Wall("Top Wall");
        arena->bottomWall = Wall("Bottom Wall");
        arena->leftWall = Wall("Left Wall");
        arena->rightWall = Wall("Right Wall");
    }
    // Makes an empty object that serves as a wall. Its transform is all the sizing needs, since
    // only position and scale are written. The arena itself is never moved, so the world positions
    // checked below are also offsets from the arena's centre.
    Ref<Engine::Transform> Wall(const char* name) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->SetParent(arena->transform());
        return Ref<Engine::Transform>(go->transform());
    }
    Ref<Arena> arena;
};

TEST_F(ArenaTest, SizingPlacesTheWallsOnTheEdges) {
    EXPECT_EQ(arena->width(), 0.0f) << "no size until a fight sets it";
    // One number sets both dimensions: the height is four fifths of the width, so 1000 gives 800.
    // The arena is centred on the origin, which puts the edges at plus and minus half of each
    // dimension, 500 and 400.
    arena->SetArenaSize(1000.0f);
    EXPECT_EQ(arena->size(), 1000.0f);
    EXPECT_EQ(arena->height(), 800.0f);
    EXPECT_EQ(arena->left(), -500.0f);
    EXPECT_EQ(arena->right(), 500.0f);
    EXPECT_EQ(arena->top(), 400.0f);
    EXPECT_EQ(arena->bottom(), -400.0f);

    // A wall is 2000 thick and its position is its centre, so it has to sit half a thickness
    // beyond the edge for its inner face to touch it: 400 + 1000 = 1400 for the top wall and 500 +
    // 1000 = 1500 for the right one.
    EXPECT_EQ(arena->topWall->position(), Vector3(0, 1400, 0));
    // The top and bottom walls run past the arena by one wall thickness at each end, 1000 + 2 *
    // 2000 = 5000, and the side walls do the same with 800 + 2 * 2000 = 4800. The overlap closes
    // the corners.
    EXPECT_EQ(arena->topWall->localScale(), Vector3(5000, 2000, 0));
    EXPECT_EQ(arena->bottomWall->position(), Vector3(0, -1400, 0));
    EXPECT_EQ(arena->bottomWall->localScale(), Vector3(5000, 2000, 0));
    EXPECT_EQ(arena->leftWall->position(), Vector3(-1500, 0, 0));
    EXPECT_EQ(arena->leftWall->localScale(), Vector3(2000, 4800, 0));
    EXPECT_EQ(arena->rightWall->position(), Vector3(1500, 0, 0));
    EXPECT_EQ(arena->rightWall->localScale(), Vector3(2000, 4800, 0));

    // The rectangle has to agree with the edge accessors and keep yMin at the bottom. Its height
    // is checked separately, because a rectangle measured downwards from the top edge would report
    // -800.
    Engine::Rect bounds = arena->bounds();
    EXPECT_EQ(bounds.xMin(), -500.0f);
    EXPECT_EQ(bounds.yMin(), -400.0f);
    EXPECT_EQ(bounds.xMax(), 500.0f);
    EXPECT_EQ(bounds.yMax(), 400.0f);
    EXPECT_EQ(bounds.height(), 800.0f) << "the height is positive";
    // Called on the class, so the same ratio can be had without an arena in the scene.
    EXPECT_EQ(Arena::GetArenaDimensions(1000.0f), Vector2(1000, 800));
}

// Uses two arenas to show that the event belongs to the instance: a handler on one must not run
// when the other is sized.
TEST_F(ArenaTest, TheSetUpEventIsTheArenasOwnAndFollowsTheWalls) {
    Ref<Arena> other = GameObject::New<Arena>("Other Arena")->GetComponent<Arena>();
    std::vector<Vector3> seen;
    int otherCalls = 0;
    int token = 0;
    // The handler records where the right wall is at the moment of the call, not afterwards, which
    // is what proves the order. The right wall is the telling one because it is placed last. The
    // address passed to Bind identifies the handler; the captured locals must outlive every call,
    // so sizing stays inside this test body.
    arena->onArenaSetup += Engine::Action<>::Handler::Bind(&token, [&] { seen.push_back(arena->rightWall->position()); });
    other->onArenaSetup += Engine::Action<>::Handler::Bind(&otherCalls, [&] { ++otherCalls; });
    arena->SetArenaSize(1000.0f);
    // One call for the whole sizing, not one for each wall. The assertion is fatal because the
    // next line reads the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vector3(1500, 0, 0)) << "raised after the last wall is placed";
    EXPECT_EQ(otherCalls, 0);
}

// Fixes the order in which walls are placed: top, bottom, left, right. With the left wall empty,
// the first two keep their new positions, nothing is rolled back, and neither the right wall nor
// the event is reached.
TEST_F(ArenaTest, AMissingWallStopsTheSizingThere) {
    arena->leftWall = {};
    int calls = 0;
    arena->onArenaSetup += Engine::Action<>::Handler::Bind(&calls, [&] { ++calls; });
    EXPECT_THROW(arena->SetArenaSize(1000.0f), Engine::NullReferenceException);
    EXPECT_EQ(arena->topWall->position(), Vector3(0, 1400, 0));
    EXPECT_EQ(arena->bottomWall->position(), Vector3(0, -1400, 0));
    // Still at its creation position. Were the right wall placed before the left one, this would
    // read 1500 instead.
    EXPECT_EQ(arena->rightWall->position(), Vector3(0, 0, 0)) << "the walls after it are not placed";
    EXPECT_EQ(calls, 0);
}

TEST_F(ArenaTest, PointsAreInTheNamedRegions) {
    arena->SetArenaSize(1000.0f);  // 1000 x 800
    // One row asks whether a point lies in an area. Rows for the same point under several areas
    // show which side wins a tie.
    struct Case {
        Vector2 point;
        ArenaArea area;
        bool inside;
    };
    // The centre region is half the arena in each direction, so for 1000 x 800 it reaches 250 and
    // 200, and its corner (250, -200) still counts as inside. The wedges are cut by the arena's
    // diagonals, where |y| = 0.8 * |x|. At x = 125 that gives 100, exactly on the line, while x =
    // 126 gives 100.8, so a point at height 100 falls to the side wedge.
    const Case cases[] = {
        {{9999, 9999}, ArenaArea::Anywhere, true},
        // Edges count as inside.
        {{500, 400}, ArenaArea::Inside, true},
        {{500, 400}, ArenaArea::Outside, false},
        {{-500.1f, 0}, ArenaArea::Inside, false},
        {{-500.1f, 0}, ArenaArea::Outside, true},
        {{0, -400.1f}, ArenaArea::Outside, true},
        {{250, -200}, ArenaArea::InsideCenter, true},
        {{250, -200}, ArenaArea::OutsideCenter, false},
        {{250.5f, 0}, ArenaArea::InsideCenter, false},
        {{250.5f, 0}, ArenaArea::OutsideCenter, true},
        // The origin: top wedge, top half, right half.
        {{0, 0}, ArenaArea::TopWedge, true},
        {{0, 0}, ArenaArea::RightWedge, false},
        {{0, 0}, ArenaArea::BottomWedge, false},
        {{0, 0}, ArenaArea::LeftWedge, false},
        {{0, 0}, ArenaArea::TopHalf, true},
        {{0, 0}, ArenaArea::RightHalf, true},
        {{0, 0}, ArenaArea::BottomHalf, false},
        {{0, 0}, ArenaArea::LeftHalf, false},
        // Diagonals belong to the top and bottom wedges.
        {{125, 100}, ArenaArea::TopWedge, true},
        {{125, 100}, ArenaArea::RightWedge, false},
        {{-125, 100}, ArenaArea::LeftWedge, false},
        {{125, -100}, ArenaArea::BottomWedge, true},
        {{125, -100}, ArenaArea::RightWedge, false},
        {{-125, -100}, ArenaArea::LeftWedge, false},
        {{126, 100}, ArenaArea::RightWedge, true},
        {{-126, -100}, ArenaArea::LeftWedge, true},
        // Wedges reach beyond the arena.
        {{0, -5000}, ArenaArea::BottomWedge, true},
        {{-5000, 10}, ArenaArea::LeftWedge, true},
        // Points on an axis are in the top or right half.
        {{0, -10}, ArenaArea::RightHalf, true},
        {{-10, 0}, ArenaArea::TopHalf, true},
        {{-10, -0.1f}, ArenaArea::BottomHalf, true},
        {{-10, -0.1f}, ArenaArea::LeftHalf, true},
        // Values outside the enumeration are never satisfied.
        {{0, 0}, static_cast<ArenaArea>(13), false},
        {{0, 0}, static_cast<ArenaArea>(-1), false},
    };
    for (const Case& c : cases) {
        // Prints the area as an integer because the last rows use values that have no enumerator
        // name.
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ") in area "
                                        << static_cast<int>(c.area));
        EXPECT_EQ(arena->IsPointInArea(c.area, c.point), c.inside);
    }
}

// Checks the wedges as a partition: each sampled point must be in exactly one of them. The table
// above fixes which wedge owns a diagonal; this test finds gaps and double claims at points it
// does not list.
TEST_F(ArenaTest, TheWedgesSplitThePlaneWhateverTheSize) {
    const ArenaArea wedges[] = {ArenaArea::TopWedge, ArenaArea::RightWedge, ArenaArea::BottomWedge,
                                ArenaArea::LeftWedge};
    // Size 0 matters because both dimensions are then zero, so a slope taken as height divided by
    // width would be 0 / 0. The split must hold before a fight has sized the arena.
    for (float size : {0.0f, 1000.0f}) {
        arena->size(size);
        for (int x = -10; x <= 10; ++x) {
            for (int y = -8; y <= 8; ++y) {
                // Steps of 1.25 x 4 and 4 put many points exactly on the diagonals.
                Vector2 point(x * 5.0f, y * 4.0f);
                // A point is on a diagonal when both indices have the same magnitude: indices (5,
                // 5) give (25, 20), and 25 * 0.8 = 20. A count of 0 there would mean that no wedge
                // takes the line, and 2 that neighbours both do. At the origin all four meet and
                // still only one may answer.
                int count = 0;
                for (ArenaArea wedge : wedges) count += arena->IsPointInArea(wedge, point) ? 1 : 0;
                EXPECT_EQ(count, 1) << "(" << point.x << ", " << point.y << ") at size " << size;
            }
        }
    }
}

// The outline is drawn from the background's own default width, not from the fixture's arena,
// which has no size here. Half extents of 5000 and 4000 mean a width of 10000 and the same
// four-fifths height.
TEST_F(ArenaTest, TheBackgroundOutlinesTheArenaOfItsWidth) {
    auto background = GameObject::New<DM::ArenaBackground>("Background")->GetComponent<DM::ArenaBackground>();
    // The recorded gizmo calls are static and shared by the whole process, so they are emptied
    // before drawing, to count only this object's lines, and again at the end for whichever test
    // comes next.
    Engine::Gizmos::Clear();
    background->OnDrawGizmosSelected();
    const auto& calls = Engine::Gizmos::calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.shape, Engine::Gizmos::Shape::Line);
        EXPECT_EQ(call.color, Engine::Color::white());
        // Taking absolute values accepts the corners in any order and direction. Each end must be
        // a corner, and the check after the loop rules out a line that starts and ends on the same
        // one.
        for (Vector3 end : {call.from, call.to}) {
            EXPECT_EQ(Engine::Mathf::Abs(end.x), 5000.0f);
            EXPECT_EQ(Engine::Mathf::Abs(end.y), 4000.0f);
        }
        EXPECT_NE(call.from, call.to);
    }
    Engine::Gizmos::Clear();
}

// The target draws a circle of radius 100 and two lines that start on its left and right and meet
// at a tip 200 ahead along the up axis. The rotation matters: unrotated, a drawing that ignored
// the transform's axes would look the same.
TEST_F(ArenaTest, ThePositionTargetPointsAlongItsUpAxis) {
    auto target = GameObject::New<DM::PositionTarget>("Target")->GetComponent<DM::PositionTarget>();
    target->transform()->position(Vector3(10, 20, 0));
    target->transform()->rotation(Engine::Quaternion::Euler(0, 0, 90));  // up is -x, right is +y
    Engine::Gizmos::Clear();
    target->OnDrawGizmos();
    const auto& calls = Engine::Gizmos::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].shape, Engine::Gizmos::Shape::WireSphere);
    EXPECT_EQ(calls[0].from, Vector3(10, 20, 0));
    EXPECT_EQ(calls[0].radius, 100.0f);
    EXPECT_EQ(calls[0].color, Engine::Color::red());
    // A rotated transform rounds in the last bits.
    auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-3f; };
    // With right turned to +y, the side points are (10, 20 + 100) and (10, 20 - 100). With up
    // turned to -x, the shared tip is (10 - 200, 20) = (-190, 20).
    EXPECT_TRUE(near(calls[1].from, Vector3(10, 120, 0)));
    EXPECT_TRUE(near(calls[1].to, Vector3(-190, 20, 0)));
    EXPECT_TRUE(near(calls[2].from, Vector3(10, -80, 0)));
    EXPECT_TRUE(near(calls[2].to, Vector3(-190, 20, 0)));
    Engine::Gizmos::Clear();
}

// Snapping goes to multiples of gridSize, 100 by default as the results show. The per-frame path
// must leave the shape alone during play, so the test calls SnapColliders directly to see the
// rounding.
TEST_F(ArenaTest, ThePolygonSnapperRoundsToTheGridOnlyOutsidePlay) {
    Ref<GameObject> go = GameObject::New("Shape");
    auto polygon = go->AddComponent<Engine::PolygonCollider2D>();
    // The values sit on or beside a rounding boundary. 149.9 is 1.499 cells and goes to 100, 150
    // is 1.5 and goes to 200, 250 is 2.5 and also goes to 200, and 351 is 3.51 and goes to 400.
    polygon->SetPath(0, {{149.9f, 50.0f}, {150.0f, -50.0f}, {250.0f, 351.0f}});
    // Holds 60, which would become 100 if this path were snapped, so the later check can tell that
    // it was left out.
    polygon->SetPath(1, {{1.0f, 1.0f}, {60.0f, 1.0f}, {1.0f, 60.0f}});
    auto edge = go->AddComponent<Engine::EdgeCollider2D>();
    edge->points({{49.0f, 51.0f}, {-149.0f, 0.0f}});
    auto snapper = go->AddComponent<DM::PolygonSnapper>();

    Step(2);
    EXPECT_EQ(polygon->GetPath(0)[0], Vector2(149.9f, 50.0f)) << "nothing happens while the game runs";

    snapper->SnapColliders();
    // Halves go to the even multiple: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    EXPECT_EQ(polygon->GetPath(0), (std::vector<Vector2>{{100, 0}, {200, 0}, {200, 400}}));
    EXPECT_EQ(polygon->GetPath(1)[1], Vector2(60.0f, 1.0f)) << "only the first path snaps";
    EXPECT_EQ(edge->points(), (std::vector<Vector2>{{0, 100}, {-100, 0}}));

    // A grid of zero turns snapping off. The path is set again first, because the previous call
    // has already moved its points onto the grid.
    snapper->gridSize = 0;
    polygon->SetPath(0, {{149.9f, 50.0f}, {150.0f, -50.0f}, {250.0f, 351.0f}});
    snapper->SnapColliders();
    EXPECT_EQ(polygon->GetPath(0)[0], Vector2(149.9f, 50.0f)) << "no grid, no snapping";
}

TEST_F(ArenaTest, TheSpriteViewShowsARandomSpriteOfTheBrush) {
    auto brush = Engine::ScriptableObject::CreateInstance<DM::ArenaBackgroundBrushDefinition>();
    // Keeps shared pointers to the sprites for the length of the test, while the brush's list
    // holds Refs to them.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(std::make_shared<Engine::Sprite>());
        brush->sprites.push_back(Ref<Engine::Sprite>(sprites.back()));
    }
    Ref<GameObject> go = GameObject::New("Background Sprite");
    auto view = go->AddComponent<DM::ArenaBackgroundSpriteView>();
    view->spriteRenderer = go->AddComponent<Engine::SpriteRenderer>();

    // Predicts the choice by drawing from a seeded generator, then seeding it again so that
    // Initialize gets the same number. This works only if the first draw in Initialize is one
    // integer from 0 up to, but not including, the sprite count. Nothing else may draw between the
    // second seeding and the call.
    Engine::Random::InitState(11);
    int expected = Engine::Random::Range(0, 5);
    Engine::Random::InitState(11);
    view->Initialize(Ref<DM::ArenaBackgroundBrushDefinition>(brush));
    EXPECT_EQ(view->spriteRenderer->sprite(), brush->sprites[static_cast<size_t>(expected)]);

    auto empty = Engine::ScriptableObject::CreateInstance<DM::ArenaBackgroundBrushDefinition>();
    // With no sprites there is no valid index, so the lookup throws before the renderer is
    // assigned and the earlier sprite stays on show.
    EXPECT_THROW(view->Initialize(Ref<DM::ArenaBackgroundBrushDefinition>(empty)), Engine::IndexOutOfRangeException);
    EXPECT_EQ(view->spriteRenderer->sprite(), brush->sprites[static_cast<size_t>(expected)]);
}

TEST_F(ArenaTest, TheSpawnerPlacesACopyOfOneBackgroundUnderItself) {
    for (const char* name : {"Dunes", "Marsh"}) {
        Engine::CatalogueEntry entry;
        entry.address = Engine::String("Backgrounds/") + name;
        entry.type = "Engine.GameObject";
        // The name is captured as a pointer, which is enough because both names are string
        // literals that live as long as the program.
        entry.factory = [name] { return std::shared_ptr<Engine::Object>(GameObject::NewAsset(name)); };
        Engine::AssetDatabase::AddAsset(std::move(entry));
    }
    Ref<GameObject> go = GameObject::New("Spawner");
    // The object is inactive while the component is added, which holds back its awake until the
    // list is filled. On an active object awake would run inside AddComponent and find no
    // backgrounds.
    go->SetActive(false);
    auto spawner = go->AddComponent<DM::ArenaBackgroundSpawner>();
    spawner->backgroundPrefabs = {Engine::AssetReferenceGameObject("Backgrounds/Dunes"),
                                  Engine::AssetReferenceGameObject("Backgrounds/Marsh")};
    go->SetActive(true);
    EXPECT_EQ(go->transform()->childCount(), 0) << "awake does not wait for the load";
    // The load finishes in a later frame, so the test steps until a child appears, for at most 10
    // frames. The choice is not seeded, so either name is accepted; the "(Clone)" suffix shows
    // that the child is an instance and not the loaded asset.
    StepUntil([&] { return go->transform()->childCount() > 0; }, 10);
    ASSERT_EQ(go->transform()->childCount(), 1);
    Engine::String child = go->transform()->GetChild(0)->gameObject()->name();
    EXPECT_TRUE(child == "Dunes (Clone)" || child == "Marsh (Clone)") << child;
}

TEST_F(ArenaTest, ASpawnerWithoutBackgroundsLogsTheFailureAndSpawnsNothing) {
    // The capture starts before the object exists, because awake runs during creation here and the
    // list is already empty by then. The failure must end up as one logged exception and must not
    // escape to the caller.
    Testing::LogCapture log;
    Ref<GameObject> go = GameObject::New<DM::ArenaBackgroundSpawner>("Spawner");
    Step(3);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    EXPECT_EQ(go->transform()->childCount(), 0);
}

TEST_F(ArenaTest, ASpentArrowIsRemovedTheFrameAfterItsShotEnds) {
    Ref<GameObject> go = GameObject::New<DM::Arrow>("Arrow");
    auto arrow = go->GetComponent<DM::Arrow>();
    Ref<DM::Projectile> projectile = go->GetComponent<DM::Projectile>();
    ASSERT_TRUE(projectile) << "an arrow brings its projectile";
    EXPECT_EQ(arrow->projectile(), projectile);

    Step();
    auto path = std::make_shared<DM::MovePath>(Vector2(0, 0), Vector2(1, 0));
    // Raises the end-of-move event by hand, so no flight has to be simulated. The returned task is
    // already complete, which shows that the arrow's handler does not make the projectile wait for
    // the removal.
    Engine::Task<> ended = projectile->onEndMove->Invoke(projectile, path);
    EXPECT_TRUE(ended.IsCompletedSuccessfully()) << "a plain handler";
    EXPECT_TRUE(go) << "the arrow lives out this frame";
    // Destruction is deferred: the Ref stays valid until the frame has been stepped, then tests
    // false. Code running later in the same frame can still use the arrow.
    Step();
    EXPECT_FALSE(go);
}

TEST_F(ArenaTest, TheAvatarReferenceYieldsTheAvatar) {
    Engine::CatalogueEntry entry;
    entry.address = "Avatars/Hunter";
    entry.type = "Engine.GameObject";
    entry.factory = [] { return std::shared_ptr<Engine::Object>(GameObject::NewAsset<DM::Avatar>("Hunter")); };
    Engine::AssetDatabase::AddAsset(std::move(entry));

    DM::AssetReferenceAvatar reference("Avatars/Hunter");
    // The reference names a GameObject asset but yields its Avatar component, so callers need no
    // GetComponent. The result is usable only after the operation has succeeded, here within one
    // frame.
    auto handle = reference.LoadAssetAsync();
    Step();
    ASSERT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(handle.Result());
    EXPECT_EQ(handle.Result()->gameObject()->name(), "Hunter");
    // Pairs with the load above, so that the reference does not keep the asset held after the
    // test.
    reference.ReleaseAsset();
}

} // namespace
} // namespace FightTests
