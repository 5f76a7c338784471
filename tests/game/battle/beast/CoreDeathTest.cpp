// Core deaths over a small beast: bone A holds core A, a scale and a barrier;
// bone B holds core B. What a core's death blasts, how long it holds its
// caller, and when it ends the beast.
#include <cmath>
#include <memory>

#include "game/battle/ability/DamageRecord.h"
#include "game/battle/fight/Entity.h"
#include "BeastFixture.h"

namespace BeastTests {
namespace {

// None leaves the damage record null, Hit passes one with isCoreBlast false, and Blast one with it
// true. The table expects None and Hit to give the same results, so only an explicit flag makes a
// death count as a blast.
enum class Record { None, Hit, Blast };

// One row sets up a death and states its outcome. partsDie covers the scale and the barrier on
// core A's own bone. beastDies also decides the event counts, the effect flags and the expected
// duration, so changing it in a row moves several expectations at once.
struct CoreDeathCase {
    const char* name;
    bool vitalA;
    bool vitalB;
    Record record;
    bool partsDie;
    bool beastDies;
};

class CoreDeathTest : public BeastTest, public ::testing::WithParamInterface<CoreDeathCase> {};

TEST_P(CoreDeathTest, BlastsWaitsAndReports) {
    const CoreDeathCase& row = GetParam();
    Ref<GameObject> boneA = Bone("BoneA");
    Ref<GameObject> boneB = Bone("BoneB");
    auto coreA = AddTile<DM::BeastCore>(boneA, "CoreA");
    auto scale = AddTile<DM::BeastScale>(boneA, "Scale");
    auto barrier = AddTile<DM::BeastBarrier>(boneA, "Barrier");
    auto coreB = AddTile<DM::BeastCore>(boneB, "CoreB");
    // The vitals list takes the tile's data, not the core itself, and is filled before Setup()
    // runs.
    if (row.vitalA) beast->vitals.push_back(coreA->tile()->data());
    if (row.vitalB) beast->vitals.push_back(coreB->tile()->data());
    Setup();

    int deaths = 0;
    int coreDeaths = 0;
    // Both handlers capture stack counters by reference, so they are valid only for events raised
    // while this test body runs.
    beast->onDeath->Add(Engine::Delegate<void(std::shared_ptr<DM::Battle::BeastDeathRecord>)>::Bind(
        &deaths, [&](std::shared_ptr<DM::Battle::BeastDeathRecord>) { ++deaths; }));
    // Core A adds 1 and any other core adds 100, so one number tells who reported and how often:
    // 101 means each core once, while 2 would mean core A twice.
    beast->onCoreDie->Add(Engine::Delegate<void(Ref<DM::BeastCore>)>::Bind(
        &coreDeaths, [&](Ref<DM::BeastCore> core) { coreDeaths += core == coreA ? 1 : 100; }));

    std::shared_ptr<DM::DamageRecord> damage;
    if (row.record != Record::None) {
        damage = std::make_shared<DM::DamageRecord>(nullptr, coreA->entity(), nullptr, 0);
        damage->isCoreBlast = row.record == Record::Blast;
    }
    Engine::Task<> died = coreA->entity()->Die(nullptr, true, true, false, damage);
    const int frames = Finish(died);
    // The checks below describe a finished death, so a task that faulted or was still pending
    // stops the test here.
    ASSERT_TRUE(died.IsCompletedSuccessfully());

    EXPECT_EQ(!scale->entity()->isAlive(), row.partsDie);
    EXPECT_EQ(!barrier->entity()->isAlive(), row.partsDie) << "the blast ignores invulnerability";
    EXPECT_EQ(deaths, row.beastDies ? 1 : 0);
    // Core B reports too when the death effect broke it.
    EXPECT_EQ(coreDeaths, row.beastDies ? 101 : 1);
    // These two hold in every row: a dead core moves from one set to the other even when the beast
    // lives on.
    EXPECT_TRUE(beast->destroyedCores().Contains(coreA));
    EXPECT_FALSE(beast->allCores().Contains(coreA));
    EXPECT_EQ(coreA->playedBeastDeath, row.beastDies);
    EXPECT_EQ(deathEffect->hasBegunDeathAnimation(), row.beastDies);

    // Hits hold the caller 1.0 s before, 0.05 s in and 1.0 s after; a blast
    // holds it not at all; the beast's end plays the effect, then 1.0 s and 2.0 s.
    float seconds = 0.0f;
    // The beast's end is tested first because it replaces the other timings. A last vital killed
    // by a hit does not add the 2.05 s of an ordinary hit, and one killed by a blast still waits
    // for the whole effect.
    if (row.beastDies) {
        // Three matches the parts left besides core A: the scale, the barrier and core B.
        const float delay = DM::BeastDeathEffect::StepDelay(3);
        float steps = 0.0f;
        for (int i = 0; i < 3; ++i) steps += delay * DM::BeastDeathEffect::stepWeights[static_cast<size_t>(i)];
        seconds = 0.4f + steps + 0.5f + 0.85f + 1.0f + 2.0f;
        EXPECT_FALSE(coreB->entity()->isAlive()) << "the death effect breaks every other part";
    } else if (row.record != Record::Blast) {
        seconds = 1.0f + 0.05f + 1.0f;
    }
    // The tolerance is 9 frames at 60 per second: a plain hit of 2.05 s is 123 frames and passes
    // from 114 to 132.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, seconds, 0.15f);
}

// The two blast rows differ in partsDie. With a surviving beast the blast spares the neighbours,
// so blasts do not chain; when the last vital goes, the death effect breaks them instead.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreDeathTest,
    ::testing::Values(CoreDeathCase{"hit", false, true, Record::Hit, true, false},
                      CoreDeathCase{"noRecordIsNotABlast", false, true, Record::None, true, false},
                      CoreDeathCase{"blast", false, true, Record::Blast, false, false},
                      CoreDeathCase{"vitalWithAnotherAlive", true, true, Record::Hit, true, false},
                      CoreDeathCase{"lastVital", true, false, Record::Hit, true, true},
                      CoreDeathCase{"lastVitalByBlast", true, false, Record::Blast, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only A dies, and C is reachable only through B, so an empty set shows that links are followed
// beyond the first step. The cores are put into the destroyed set by hand, without having died.
TEST_F(BeastTest, BoneDeathFollowsLinksAndRestoresLinkedCores) {
    Ref<GameObject> a = Bone("A");
    Ref<GameObject> b = Bone("B");
    Ref<GameObject> c = Bone("C");
    a->GetComponent<DM::BeastBone>()->linkedBones = {b->GetComponent<DM::BeastBone>()};
    b->GetComponent<DM::BeastBone>()->linkedBones = {c->GetComponent<DM::BeastBone>()};
    auto coreB = AddTile<DM::BeastCore>(b, "CoreB");
    auto coreC = AddTile<DM::BeastCore>(c, "CoreC");
    beast->destroyedCores().Add(coreB);
    beast->destroyedCores().Add(coreC);
    Engine::Task<> died = a->GetComponent<DM::BeastBone>()->Die(nullptr);
    ASSERT_TRUE(died.IsCompletedSuccessfully());
    EXPECT_EQ(beast->destroyedCores().Count(), 0);
}

// Each bone links to the other, so following links without a check would never end. Die() does not
// throw at the call: the error is stored in the task and comes out when Result() is read.
TEST_F(BeastTest, ACycleOfBoneLinksIsAClearError) {
    Ref<GameObject> a = Bone("A");
    Ref<GameObject> b = Bone("B");
    a->GetComponent<DM::BeastBone>()->linkedBones = {b->GetComponent<DM::BeastBone>()};
    b->GetComponent<DM::BeastBone>()->linkedBones = {a->GetComponent<DM::BeastBone>()};
    Engine::Task<> died = a->GetComponent<DM::BeastBone>()->Die(nullptr);
    ASSERT_TRUE(died.IsFaulted());
    EXPECT_THROW(died.Result(), Engine::InvalidOperationException);
}

} // namespace
} // namespace BeastTests
