#pragma once
// A fight for one concrete brain: the tiny beast of the beast builder carrying
// that brain, an arena of 2000 by 1600 around the origin and the fight's
// avatar, placed at named spots. The beast's controller has the two side bools
// and no trigger, so every trigger a brain sets is noted (in order) from the
// animator's report of a missing parameter.
#include <memory>
#include <string>
#include <vector>

#include "../beast/BeastTurnsFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastPart.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/fight/Entity.h"
#include "game/core/Resource.h"
#include "support/LogCapture.h"
#include "support/battle/BeastBuilder.h"

namespace BrainTests {

using DM::BeastPlanNames;
using Engine::GameObject;
using Engine::Ref;

// Where the avatar stands; the areas each spot lies in are listed beside it.
enum class Spot {
    Centre,      // inside centre, top wedge, top and right halves
    CentreLeft,  // inside centre, left wedge, top and left halves
    Top,         // top wedge, top and right halves
    TopLeft,     // top wedge, top and left halves
    Right,       // right wedge, top and right halves
    RightLow,    // right wedge, bottom and right halves
    Bottom,      // bottom wedge, bottom and right halves
    BottomLeft,  // bottom wedge, bottom and left halves
    Left,        // left wedge, top and left halves
    LeftLow,     // left wedge, bottom and left halves
};

inline Engine::Vector2 PointOf(Spot spot) {
    switch (spot) {
        case Spot::Centre: return {0.0f, 0.0f};
        case Spot::CentreLeft: return {-200.0f, 0.0f};
        case Spot::Top: return {100.0f, 700.0f};
        case Spot::TopLeft: return {-100.0f, 700.0f};
        case Spot::Right: return {900.0f, 100.0f};
        case Spot::RightLow: return {900.0f, -100.0f};
        case Spot::Bottom: return {100.0f, -700.0f};
        case Spot::BottomLeft: return {-100.0f, -700.0f};
        case Spot::Left: return {-900.0f, 100.0f};
        case Spot::LeftLow: return {-900.0f, -100.0f};
    }
    return {};
}

inline const char* NameOf(Spot spot) {
    static const char* const names[] = {"Centre", "CentreLeft", "Top",        "TopLeft", "Right",
                                        "RightLow", "Bottom",   "BottomLeft", "Left",    "LeftLow"};
    return names[static_cast<int>(spot)];
}

template <class Brain>
class BrainTest : public BeastTurnTests::BeastTurnsTest {
protected:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        Ref<GameObject> arenaObject = GameObject::New("Arena");
        manager->arena = arenaObject->AddComponent<DM::Arena>();
        manager->arena->size(2000.0f);

        b = std::make_unique<Testing::BasicBeastBuilder<Brain>>();
        controller = Engine::AnimatorController::New("Brains");
        controller->AddParameter(BeastPlanNames::FirstSideParameter, Engine::AnimatorControllerParameterType::Bool);
        controller->AddParameter(BeastPlanNames::SecondSideParameter, Engine::AnimatorControllerParameterType::Bool);
        Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        auto idle = Engine::AnimationClip::New("Idle");
        idle->length(1.0f);
        idle->isLooping(true);
        layer.AddState("Idle", idle);
        b->animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        manager->beast(b->beast);
        bone = b->Bone("Spine");
        avatar = NewAvatar();
        brain = b->brain;
    }

    void TearDown() override {
        b.reset();
        BeastTurnsTest::TearDown();
    }

    // A scale tile with 100 health (a scale dies alone; a core takes its bone with it).
    Ref<DM::TileData> Part(const std::string& name) {
        return b->template AddTile<DM::BeastScale>(bone, name, 100)->tile()->data();
    }

    // Runs the beast's fight set-up once the parts are in place.
    void Ready() { b->Setup(); }

    void Place(Spot spot) {
        const Engine::Vector2 p = PointOf(spot);
        avatar->transform()->position(Engine::Vector3(p.x, p.y, 0.0f));
    }

    void SetAlive(const Ref<DM::TileData>& tile, bool alive) {
        Ref<DM::Entity> entity = tile->entity();
        if (entity->isAlive() == alive) return;
        Engine::Task<> done = alive ? entity->Resurrect(0) : entity->Die({}, false, false, true, nullptr);
        Finish(done);
        ASSERT_TRUE(done.IsCompleted() && !done.IsFaulted());
        ASSERT_EQ(entity->isAlive(), alive);
    }

    // The plan after PlanTurn, which completes at once.
    std::string Plan() {
        Engine::Task<> planned = brain->PlanTurn();
        EXPECT_TRUE(planned.IsCompleted());
        EXPECT_FALSE(planned.IsFaulted());
        return brain->plan().str();
    }

    // The triggers SetupTurn sets, in order; the setup is run to its end.
    std::vector<std::string> RunSetup() {
        Testing::LogCapture log;
        Engine::Task<> set = brain->SetupTurn();
        Finish(set);
        EXPECT_TRUE(set.IsCompleted());
        EXPECT_FALSE(set.IsFaulted());
        return Triggers(log);
    }

    static std::vector<std::string> Triggers(const Testing::LogCapture& log) {
        static const std::string head = "Parameter '";
        std::vector<std::string> triggers;
        for (const std::string& line : log.Conditions(Engine::LogType::Warning)) {
            if (line.rfind(head, 0) != 0) continue;
            const size_t end = line.find('\'', head.size());
            triggers.push_back(line.substr(head.size(), end - head.size()));
        }
        return triggers;
    }

    bool Side(const char* parameter) const { return b->animator->GetBool(parameter); }

    std::unique_ptr<Testing::BasicBeastBuilder<Brain>> b;
    std::shared_ptr<Engine::AnimatorController> controller;
    Ref<GameObject> bone;
    Ref<DM::Avatar> avatar;
    Ref<Brain> brain;
};

} // namespace BrainTests
