// Regrowth of popped scales: the search from the living cores through living
// tiles not next to a stunted part, the defense budget, vetoes, the first
// round's scales that start popped, and the scar that stops it all.
#include <exception>
#include <string>
#include <vector>

#include "BeastTurnsFixture.h"
#include "engine/core/Exceptions.h"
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

    void Kill(const Ref<DM::BeastPart>& part) {
        Engine::Task<> died = part->entity()->Die({}, false, false, true, nullptr);
        Finish(died);
        ASSERT_TRUE(died.IsCompleted());
        ASSERT_FALSE(part->entity()->isAlive());
    }

    // Runs one regrowth with the beast's defense at `defense`; the frames it took.
    int Regrow(int defense) {
        beast->stats()->defense()->amount(defense);
        Engine::Task<> regrow = beast->RegrowParts();
        const int frames = Finish(regrow);
        EXPECT_TRUE(regrow.IsCompleted());
        if (regrow.IsFaulted()) ADD_FAILURE() << "regrowth faulted";
        return frames;
    }

    static bool Alive(const Ref<DM::BeastPart>& part) { return part->entity()->isAlive(); }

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
    scar->amount(0);

    // The only core dead.
    beast->allCores().Remove(core);
    Regrow(5);
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(Regrown(), 0);
    EXPECT_EQ(popper->popCount, 0);
    EXPECT_EQ(pre, 3);
}

TEST_F(RegrowTest, TheSearchStopsAtDeadTilesAndBesideStuntedParts) {
    // Heart - plain(dead) - far;  Heart - near - beyond;  stunted part beside near.
    Ref<DM::BeastBreakable> plain = b->AddTile<DM::BeastBreakable>(bone, "plain");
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
    b->Link(core, side);
    b->Link(side, beyond);
    Regrow(5);
    EXPECT_TRUE(Alive(beyond));
    EXPECT_FALSE(Alive(far));
    EXPECT_EQ(Regrown(), 1);
}

TEST_F(RegrowTest, InTheFirstRoundScalesThatStartPoppedStayPopped) {
    Ref<BeastScale> designed = Scale("designed");
    designed->startDead = true;
    Ref<BeastScale> a = Scale("a"), s2 = Scale("b"), s3 = Scale("c");
    for (const auto& s : {designed, a, s2, s3}) b->Link(core, s);
    b->Setup();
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

TEST_F(RegrowTest, ARegrowthThatCannotShowItselfFaults) {
    Ref<BeastScale> a = Scale("a");
    b->Link(core, a);
    b->Setup();
    Kill(a);
    Engine::Object::DestroyImmediate(view->gameObject());

    beast->stats()->defense()->amount(1);
    Engine::Task<> regrow = beast->RegrowParts();
    Finish(regrow);
    ASSERT_TRUE(regrow.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(regrow.Exception()), Engine::NullReferenceException);
}

} // namespace
} // namespace BeastTurnTests
