// Regrowth of popped scales: the search from the living cores through living
// tiles not next to a stunted part, the defense budget, vetoes, the first
// round's scales that start popped, and the scar that stops it all.
#include <deque>
#include <exception>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BeastTurnsFixture.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/avatar/StuntedModifier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"

namespace BeastTurnTests {
namespace {

using DM::BeastCore;
using DM::BeastScale;
using DM::Battle::BeastTurnState;

// Starts with a single core on one bone; each test adds its own tiles and links them into the body
// it needs. `pre` and `post` count the events around a regrowth. The turn count begins at 1, which
// keeps the first-round rule out of play until a test sets it to 0.
class RegrowTest : public BeastTurnsTest {
protected:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        b = &NewBeast();
        bone = b->Bone("Spine");
        core = b->AddTile<BeastCore>(bone, "Heart");
        beast = b->beast;
        beast->onPreRegrow->Add(DM::AsyncCallback<>::SyncHandler::Bind(&pre, [this] { ++pre; }));
        beast->onPostRegrow->Add(DM::AsyncCallback<>::SyncHandler::Bind(&post, [this] { ++post; }));
        manager->fullTurnCount(1);
    }

    Ref<BeastScale> Scale(const std::string& name) { return b->AddTile<BeastScale>(bone, name); }

    // Runs the death to its end, so the part is really dead before the next step of the test.
    void Kill(const Ref<DM::BeastPart>& part) {
        Engine::Task<> died = part->entity()->Die({}, false, false, true, nullptr);
        Finish(died);
        ASSERT_TRUE(died.IsCompleted());
        ASSERT_FALSE(part->entity()->isAlive());
    }

    // Runs one regrowth with the beast's defense at `defense`; the frames it took.
    int Regrow(int defense) {
        // Defense is the budget: each scale that regrows uses up 1 of it.
        beast->stats()->defense()->amount(defense);
        Engine::Task<> regrow = beast->RegrowParts();
        const int frames = Finish(regrow);
        EXPECT_TRUE(regrow.IsCompleted());
        // ASSERT macros cannot be used here because the function returns a value, so a fault is
        // recorded as a failure and the frame count is still returned.
        if (regrow.IsFaulted()) ADD_FAILURE() << "regrowth faulted";
        return frames;
    }

    static bool Alive(const Ref<DM::BeastPart>& part) { return part->entity()->isAlive(); }

    // Adds 1 for each regrow sound in the fixture's record. The count runs over the whole test,
    // not just the last regrowth.
    int Regrown() const {
        int n = 0;
        for (const auto& sound : Sounds()) n += sound == "event:/beast/regrow";
        return n;
    }
    int Vetoed() const {
        int n = 0;
        for (const auto& sound : Sounds()) n += sound == "event:/beast/regrow-fail";
        return n;
    }

    Testing::BeastTurnsBuilder* b = nullptr;
    Ref<GameObject> bone;
    Ref<BeastCore> core;
    Ref<DM::Battle::Beast> beast;
    int pre = 0;
    int post = 0;
};

// At first only `a` can be reached, because the search does not pass through dead tiles. Each
// scale that comes back opens the way to the next: defense 3 revives `a`, `b` and `c`, and leaves
// `d` as the one popped scale.
TEST_F(RegrowTest, AChainRegrowsOneScaleAfterAnotherWithinTheBudget) {
    // Heart - a - b - c - d, all popped; defense 3.
    Ref<BeastScale> a = Scale("a"), s2 = Scale("b"), s3 = Scale("c"), s4 = Scale("d");
    b->Link(core, a);
    b->Link(a, s2);
    b->Link(s2, s3);
    b->Link(s3, s4);
    b->Setup();
    for (const auto& s : {a, s2, s3, s4}) Kill(s);
    ASSERT_EQ(beast->poppedScales().Count(), 4);

    Regrow(3);
    EXPECT_TRUE(Alive(a));
    EXPECT_TRUE(Alive(s2));
    EXPECT_TRUE(Alive(s3));
    EXPECT_FALSE(Alive(s4));
    EXPECT_EQ(beast->poppedScales().Count(), 1);
    EXPECT_TRUE(beast->poppedScales().Contains(s4));
    EXPECT_EQ(Regrown(), 3);
    EXPECT_EQ(popper->popCount, 3);
    EXPECT_EQ(beast->state(), BeastTurnState::Ready);
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 1);
}

// Each of the three calls is stopped for a different reason, yet both events still run, so `pre`
// ends at 3.
TEST_F(RegrowTest, NothingRegrowsWithoutBudgetScarOrLivingCoreButTheEventsStillRun) {
    Ref<BeastScale> a = Scale("a");
    b->Link(core, a);
    b->Setup();
    Kill(a);

    // Defense 0: the events and the closing 0.05 s wait (3 frames) only.
    EXPECT_EQ(Regrow(0), 3);
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 1);

    // Scarred.
    std::shared_ptr<DM::Resource> scar = beast->GetConditionBuildup(DM::BeastConditionType::Scar);
    scar->amount(scar->max());
    Regrow(5);
    EXPECT_FALSE(Alive(a));
    // Emptied again, so that the next case is stopped by the missing core and not by the scar.
    scar->amount(0);

    // The only core dead.
    beast->allCores().Remove(core);
    // The core was taken off the list the searches start from; its entity was not killed. With no
    // start, no scale is found despite the budget of 5.
    Regrow(5);
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(Regrown(), 0);
    EXPECT_EQ(popper->popCount, 0);
    EXPECT_EQ(pre, 3);
}

// Two ways to block a path. `far` lies behind a dead plain tile. `beyond` lies behind `near`,
// which is alive but touches a stunted part, so the search does not go on from it.
TEST_F(RegrowTest, TheSearchStopsAtDeadTilesAndBesideStuntedParts) {
    // Heart - plain(dead) - far;  Heart - near - beyond;  stunted part beside near.
    Ref<DM::BeastBreakable> plain = b->AddTile<DM::BeastBreakable>(bone, "plain");
    // Marked solid, so that the dead part is an obstacle and not a scale that could regrow.
    plain->GetComponent<DM::TileData>()->type = DM::TileType::Solid;
    Ref<BeastScale> far = Scale("far"), nearScale = Scale("near"), beyond = Scale("beyond");
    Ref<DM::BeastBreakable> stunted = b->AddTile<DM::BeastBreakable>(bone, "stunted");
    stunted->GetComponent<DM::TileData>()->type = DM::TileType::Solid;
    b->Link(core, plain);
    b->Link(plain, far);
    b->Link(core, nearScale);
    b->Link(nearScale, beyond);
    b->Link(nearScale, stunted);
    b->Setup();
    Kill(plain);
    Kill(far);
    Kill(beyond);
    stunted->AddTileModifier(GameObject::New("Stunt")->AddComponent<DM::StuntedModifier>());

    Regrow(5);
    EXPECT_FALSE(Alive(far));
    EXPECT_FALSE(Alive(beyond));
    EXPECT_EQ(Regrown(), 0);

    // Reached another way, the scale beside the stunted-adjacent one regrows.
    Ref<BeastScale> side = Scale("side");
    // `side` is alive and touches nothing stunted, so `beyond` can now be reached through it.
    // `far` still has only the dead tile in front of it.
    b->Link(core, side);
    b->Link(side, beyond);
    Regrow(5);
    EXPECT_TRUE(Alive(beyond));
    EXPECT_FALSE(Alive(far));
    EXPECT_EQ(Regrown(), 1);
}

// The budget of 3 matches the three scales killed by hand. With the turn count at 0 they use all
// of it, and the scale that started popped is not even a candidate; at 1 it is the only one left
// and comes back.
TEST_F(RegrowTest, InTheFirstRoundScalesThatStartPoppedStayPopped) {
    Ref<BeastScale> designed = Scale("designed");
    designed->startDead = true;
    Ref<BeastScale> a = Scale("a"), s2 = Scale("b"), s3 = Scale("c");
    for (const auto& s : {designed, a, s2, s3}) b->Link(core, s);
    b->Setup();
    // Gives the scale's popped start a few frames to take effect before the asserts look for it.
    Step(5);
    ASSERT_FALSE(Alive(designed));
    ASSERT_TRUE(beast->poppedScales().Contains(designed));
    for (const auto& s : {a, s2, s3}) Kill(s);

    manager->fullTurnCount(0);
    Regrow(3);
    EXPECT_FALSE(Alive(designed));
    EXPECT_TRUE(Alive(a) && Alive(s2) && Alive(s3));

    manager->fullTurnCount(1);
    Regrow(3);
    EXPECT_TRUE(Alive(designed));
}

// Which of the two scales is tried first is random, so the first regrowth asks the refused one
// either once or not at all. The checks are written in terms of `asked` for that reason: with one
// refusal the popper has popped twice, once per attempt.
TEST_F(RegrowTest, AVetoCostsNoBudgetAndPlaysTheFailSound) {
    Ref<BeastScale> refused = Scale("refused"), s2 = Scale("other");
    b->Link(core, refused);
    b->Link(core, s2);
    b->Setup();
    Kill(refused);
    Kill(s2);
    int asked = 0;
    refused->onTryRegrow.Add(DM::BeastBreakable::RegrowVeto::Bind(&asked, [&asked] {
        ++asked;
        return Engine::FromResult(false);
    }));

    Regrow(1);
    EXPECT_TRUE(Alive(s2));
    EXPECT_FALSE(Alive(refused));
    EXPECT_TRUE(beast->poppedScales().Contains(refused));
    EXPECT_EQ(Regrown(), 1);
    EXPECT_EQ(Vetoed(), asked);
    EXPECT_EQ(popper->popCount, 1 + asked);

    // Only the refused one left: refused once, the budget of 1 unspent.
    Regrow(1);
    EXPECT_FALSE(Alive(refused));
    EXPECT_EQ(Vetoed(), asked);
    EXPECT_GE(asked, 1);
}

// The rule written out plainly: a breadth-first search per start over the
// adjacency as listed, a dead scale appended when it is not among the
// candidates (`listed`: the first round's filter takes scales off the list,
// not out of this set). `alive` is the model's own view, so it can run ahead
// of the beast.
void ModelSearch(const Ref<DM::TileAdjacencyMatrix>& adjacency, const Ref<DM::Tile>& start,
                 const std::set<const void*>& alive, std::vector<Ref<BeastScale>>& candidates,
                 std::set<const void*>& listed) {
    // First in, first out, and neighbours are taken in the order the adjacency lists them. That
    // order matters, since candidates are later picked by index.
    std::deque<Ref<DM::Tile>> queue{start};
    // Each tile is marked when it is queued, so loops in the body cannot keep the search going.
    std::set<const void*> visited;
    while (!queue.empty()) {
        Ref<DM::Tile> tile = queue.front();
        queue.pop_front();
        Engine::List<Ref<DM::Tile>> neighbours = adjacency->GetAdjacentTiles(tile);
        // Only living tiles lead further. A dead one falls through to the checks below and is at
        // most listed as a candidate.
        if (alive.count(tile.identity())) {
            bool stunted = false;
            for (const auto& n : neighbours) {
                Ref<DM::BeastBreakable> part = n->GetComponent<DM::BeastBreakable>();
                stunted = stunted || (part && part->HasTileModifier<DM::StuntedModifier>());
            }
            // A living tile beside a stunted part is a dead end: it was reached, but none of its
            // neighbours are queued.
            if (!stunted)
                for (const auto& n : neighbours)
                    if (visited.insert(n.identity()).second) queue.push_back(n);
            continue;
        }
        const DM::TileType kind = tile->data()->type;
        if (kind != DM::TileType::Scale && kind != DM::TileType::AltScale) continue;
        Ref<BeastScale> scale = tile->GetComponent<BeastScale>();
        // The insert succeeds only the first time, so a scale reached from both cores is listed
        // once and has a single chance in the draw.
        if (scale && listed.insert(scale.identity()).second) candidates.push_back(scale);
    }
}

TEST_F(RegrowTest, OnRandomBodiesTheScalesRegrowInTheOrderTheRuleGives) {
    // Two cores, 6 plain parts (two of them stunted) and 40 scales, linked at
    // random; each round pops scales at random, refuses some, and compares the
    // order of the regrowth attempts with the plain model's.
    std::mt19937 random(613);
    // Indices matter below: 0 and 1 are the cores, 2 to 7 the plain parts, 8 to 47 the scales.
    std::vector<Ref<DM::BeastPart>> parts{core, b->AddTile<BeastCore>(bone, "Second")};
    std::vector<Ref<DM::BeastBreakable>> plain;
    for (int i = 0; i < 6; ++i) {
        plain.push_back(b->AddTile<DM::BeastBreakable>(bone, "p" + std::to_string(i)));
        plain.back()->GetComponent<DM::TileData>()->type = DM::TileType::Solid;
        parts.push_back(plain.back());
    }
    // The stunted parts (the first two plain ones) touch no scale: their own
    // veto of a neighbour's regrowth plays effects of its own.
    const auto stunted = [&](std::size_t i) { return i == 2 || i == 3; };
    const std::size_t firstScale = parts.size();
    std::vector<Ref<BeastScale>> scales;
    for (int i = 0; i < 40; ++i) {
        scales.push_back(Scale("s" + std::to_string(i)));
        // Scales 0, 9, 18, 27 and 36 start popped, which gives the first-round filter something to
        // remove.
        scales.back()->startDead = i % 9 == 0;
        parts.push_back(scales.back());
    }
    // Linking each part to an earlier one makes the body a single connected tree. A scale draws
    // again until its partner is not one of the stunted parts.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::size_t to = random() % i;
        while (i >= firstScale && stunted(to)) to = random() % i;
        b->Link(parts[to], parts[i]);
    }
    // Up to 25 more links turn the tree into a graph with loops. Pairs of a stunted part and a
    // scale, a part with itself, and parts already adjacent are skipped.
    for (int extra = 0; extra < 25; ++extra) {
        const std::size_t x = random() % parts.size(), y = random() % parts.size();
        if ((stunted(x) && y >= firstScale) || (stunted(y) && x >= firstScale)) continue;
        if (x != y && !beast->tileAdjacencyMatrix()->AreTilesAdjacent(parts[x]->tile(), parts[y]->tile()))
            b->Link(parts[x], parts[y]);
    }
    b->Setup();
    Step(5);
    for (int i : {0, 1}) plain[static_cast<std::size_t>(i)]->AddTileModifier(
        GameObject::New("Stunt")->AddComponent<DM::StuntedModifier>());

    std::set<const void*> refused;
    std::vector<std::string> attempts;
    for (const auto& scale : scales) {
        // The veto notes each attempt in order and reads `refused` by reference, so it follows the
        // new set drawn for each round.
        scale->onTryRegrow.Add(DM::BeastBreakable::RegrowVeto::Bind(&attempts, [&, scale] {
            attempts.push_back(scale->name().str());
            return Engine::FromResult(refused.count(scale.identity()) == 0);
        }));
    }
    int compared = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (const auto& scale : scales)
            if (Alive(scale) && random() % 3 == 0) Kill(scale);
        // From this round on a dead plain part, one that is not stunted, blocks paths as well;
        // regrowth brings back scales only.
        if (round == 5) Kill(plain[2]);
        Step(60);  // the deaths' fragments settle, drawing what they draw
        refused.clear();
        for (const auto& scale : scales)
            if (random() % 5 == 0) refused.insert(scale.identity());
        const int defense = static_cast<int>(random() % 12);
        // Rounds 0, 4 and 8 are played as a first round.
        manager->fullTurnCount(round % 4 == 0 ? 0 : 1);

        // The model, from the same state of the random generator.
        const Engine::Random::State before = Engine::Random::state();
        // Keyed by tile, as the search is. The model adds to this set as it revives scales, while
        // the beast itself stays unchanged until the real regrowth.
        std::set<const void*> alive;
        for (const auto& part : parts)
            if (Alive(part)) alive.insert(part->tile().identity());
        std::vector<Ref<BeastScale>> candidates;
        std::set<const void*> listed;
        // The cores share one candidate list and one `listed` set, so their order decides the
        // order of the candidates.
        for (const auto& c : beast->allCores())
            ModelSearch(beast->tileAdjacencyMatrix(), c->tile(), alive, candidates, listed);
        // The filtered scales stay in `listed`, so a later search from a revived scale does not
        // bring them back within the same round.
        if (manager->fullTurnCount() == 0)
            std::erase_if(candidates, [](const Ref<BeastScale>& s) { return s->startDead; });
        int budget = defense, popped = beast->poppedScales().Count();
        std::vector<std::string> expected;
        while (budget > 0 && !candidates.empty() && popped > 0) {
            // The upper bound is exclusive. Each pick costs exactly one draw, even when a single
            // candidate is left, and the draw count below relies on that.
            const auto at = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(candidates.size())));
            Ref<BeastScale> scale = candidates[at];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
            // Forgetting the picked scale lets a later search list it again, so a refused one can
            // be tried more than once in a round.
            listed.erase(scale.identity());
            expected.push_back(scale->name().str());
            // A refusal uses neither budget nor a popped scale, and no search starts from the
            // refused scale.
            if (refused.count(scale.identity())) continue;
            --budget;
            --popped;
            // It must count as alive before the search starts from it; otherwise the search would
            // list the scale itself and stop there.
            alive.insert(scale->tile().identity());
            ModelSearch(beast->tileAdjacencyMatrix(), scale->tile(), alive, candidates, listed);
        }
        // Rewinds the generator, so the real regrowth draws the same numbers the model just used.
        Engine::Random::state(before);

        attempts.clear();
        const int64_t drawsBefore = Engine::Random::drawCount();
        Regrow(defense);
        // An extra or missing draw would shift all later picks, so this is checked before the
        // order of attempts is compared.
        ASSERT_EQ(Engine::Random::drawCount() - drawsBefore, static_cast<int64_t>(expected.size())) << "only the picks draw";
        EXPECT_EQ(attempts, expected);
        compared += static_cast<int>(expected.size());
    }
    // Guards against passing on nothing: over the twelve rounds more than 40 attempts must have
    // been compared.
    EXPECT_GT(compared, 40);
}

// An error while showing a regrowth must end up on the task, where a caller can see it, and not be
// swallowed.
TEST_F(RegrowTest, ARegrowthThatCannotShowItselfFaults) {
    Ref<BeastScale> a = Scale("a");
    b->Link(core, a);
    b->Setup();
    Kill(a);
    Engine::Object::DestroyImmediate(view->gameObject());

    beast->stats()->defense()->amount(1);
    // Called directly, because the Regrow helper would report the expected fault as a failure.
    // Defense 1 with one popped scale beside the core ensures that a regrowth is attempted.
    Engine::Task<> regrow = beast->RegrowParts();
    Finish(regrow);
    ASSERT_TRUE(regrow.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(regrow.Exception()), Engine::NullReferenceException);
}

} // namespace
} // namespace BeastTurnTests
