// The brain's wiring to the beast's events and its toolkit: tile triggers
// (arming, re-arming, highlight, the wrapper's order, removal) and the part
// queries.
#include <memory>
#include <string>
#include <vector>

#include "BeastTurnsFixture.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TriggerTile.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/MeshGenerator.h"

namespace BeastTurnTests {
namespace {

using DM::BeastBrain;
using DM::TriggerCondition;
using DM::TriggerTile;
using Callback = BeastBrain::TriggerCallback;

// Each test gets one set-up beast whose single bone carries a core and a scale, so there are two
// living parts to arm, kill or query. What the trigger callbacks do ends up in `order`, in the
// sequence it happened.
class BrainTest : public BeastTurnsTest {
protected:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        b = &NewBeast();
        bone = b->Bone("Spine");
        core = b->AddTile<DM::BeastCore>(bone, "Heart");
        scale = b->AddTile<DM::BeastScale>(bone, "Plate");
        b->Setup();
        beast = b->beast;
    }

    // A callback that appends `what` to `order`.
    Callback Note(const char* what) {
        // The returned task is already complete, so the entry lands in `order` during the
        // invocation itself, before a frame is stepped.
        return Callback::Bind(what, [this, what] {
            order.push_back(what);
            return Engine::CompletedTask();
        });
    }

    Testing::BeastTurnsBuilder* b = nullptr;
    Ref<GameObject> bone;
    Ref<DM::BeastCore> core;
    Ref<DM::BeastScale> scale;
    Ref<DM::Battle::Beast> beast;
    std::vector<std::string> order;
};

// The expected list is exact and holds six hooks plus the custom event. Raising the two regrow
// events and the plan event must therefore add no entry to `calls`.
TEST_F(BrainTest, TheEightHooksRunTheOverridesAndGoWithTheBrain) {
    auto raise = [](const std::shared_ptr<DM::AsyncCallback<>>& e) {
        Engine::Task<> t = e->Invoke();
        EXPECT_TRUE(t.IsCompleted());
    };
    raise(beast->onStartTurn);
    raise(beast->onPreSetup);
    raise(beast->onPostSetup);
    raise(beast->onPreResolve);
    raise(beast->onPostResolve);
    raise(beast->onEndTurn);
    raise(beast->onPreRegrow);
    raise(beast->onPostRegrow);
    raise(beast->onPlanTurn);
    Engine::Task<> custom = beast->CustomEvent("Howl");
    EXPECT_EQ(b->brain->calls, (std::vector<std::string>{"OnStartTurn", "OnPreSetup", "OnPostSetup", "OnPreResolve",
                                                         "OnPostResolve", "OnEndTurn", "OnCustomEvent:Howl"}));

    // With the brain destroyed at once, starting a turn must still complete without a fault. The
    // handler count may stay the same or drop afterwards, but it must not grow.
    const int before = beast->onStartTurn->callbacks.Count();
    Engine::Object::DestroyImmediate(b->brain);
    Engine::Task<> started = beast->StartTurn();
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_FALSE(started.IsFaulted());
    EXPECT_LE(beast->onStartTurn->callbacks.Count(), before);
}

// Arming swaps the inner tile's material for the settings' trigger material, and removal puts the
// earlier one back. The test compares material pointers, resetting the renderer by hand between
// steps so that a swap, or its absence, can be seen.
TEST_F(BrainTest, ReArmingReplacesTheCallbackAndHighlightsOnlyANewTrigger) {
    auto face = std::make_shared<Engine::Material>();
    auto glow = std::make_shared<Engine::Material>();
    Ref<Engine::MeshRenderer> renderer = core->tile()->innerTile->GetComponent<Engine::MeshRenderer>();
    renderer->sharedMaterial(Ref<Engine::Material>(face));
    DM::VisualSettings::I()->triggerTileMaterial = Ref<Engine::Material>(glow);

    EXPECT_FALSE(BeastBrain::HasTrigger(Ref<DM::BeastPart>(core)));
    BeastBrain::AddTrigger(Ref<DM::BeastPart>(core), Note("first"), TriggerCondition::Damaged, true);
    ASSERT_TRUE(BeastBrain::HasTrigger(core->entity()));
    EXPECT_EQ(renderer->sharedMaterial().get(), glow.get());

    // Back to the plain material first: if arming an already armed part highlighted it again, the
    // renderer would show `glow` here.
    renderer->sharedMaterial(Ref<Engine::Material>(face));
    BeastBrain::AddTrigger(core->entity(), Note("second"), TriggerCondition::Died, true);
    EXPECT_EQ(renderer->sharedMaterial().get(), face.get());
    Ref<TriggerTile> trigger = core->GetComponent<TriggerTile>();
    // Arming twice leaves one component carrying the second condition and callback. Firing it
    // therefore notes "second" alone.
    EXPECT_EQ(core->GetComponents<TriggerTile>().size(), 1u);
    EXPECT_EQ(trigger->condition, TriggerCondition::Died);
    EXPECT_EQ(trigger->eventType, DM::TriggerEventType::Callback);
    Engine::Task<> fired = trigger->TriggerEvent();
    Finish(fired);
    EXPECT_EQ(order, std::vector<std::string>{"second"});

    // The second arming left the renderer on `face`, so `glow` is set by hand; otherwise the
    // restoring done by the removal would prove nothing.
    renderer->sharedMaterial(Ref<Engine::Material>(glow));
    BeastBrain::RemoveTrigger(core->tile()->data());
    EXPECT_EQ(renderer->sharedMaterial().get(), face.get());
    // The material is restored within the call, but the component goes only once a frame has run,
    // so the query has to wait for this step.
    Step(1);
    EXPECT_FALSE(BeastBrain::HasTrigger(core->entity()));

    // Nothing to remove: the material stays.
    renderer->sharedMaterial(Ref<Engine::Material>(glow));
    BeastBrain::RemoveTrigger(core->entity());
    EXPECT_EQ(renderer->sharedMaterial().get(), glow.get());
}

// Follows one attack trigger through its stages: the callback runs first and starts an animation,
// the beast stays in SettingUp while that plays, and the avatar leaves the beast only once the
// state is Ready.
TEST_F(BrainTest, AnAttackTriggerRunsCallbackAnimationSyncThenTheAvatarsStepOut) {
    Ref<GameObject> arenaObject = GameObject::New("Arena");
    manager->arena = arenaObject->AddComponent<DM::Arena>();
    manager->arena->size(2000.0f);
    // The mask has one bit per layer, so 1 << 13 selects layer 13 alone.
    DM::GameSettings::I()->avatarOverlapLayers = Engine::LayerMask(1 << 13);
    Ref<DM::Avatar> avatar = NewAvatar(scale->transform()->position().x, 0.0f);
    // The handler records the beast's state at the moment the avatar starts to leave, so stepping
    // out too soon shows up as "leave early" rather than as a mere difference in timing.
    avatar->onLeaveOverlapStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(&order, [this] {
        order.push_back(beast->state() == DM::Battle::BeastTurnState::Ready ? "leave when ready" : "leave early");
    }));

    // The callback sets the animator trigger but does not wait for the animation; its own task is
    // complete on return. Waiting is left to the wrapper that AddAttackTrigger puts around it.
    Callback lunge = Callback::Bind(&order, [this] {
        order.push_back("callback");
        beast->animator()->SetTrigger(Testing::BeastTurnsBuilder::kPlan);
        return Engine::CompletedTask();
    });
    BeastBrain::AddAttackTrigger(Ref<DM::BeastPart>(core), lunge, TriggerCondition::Impacted, false);
    Engine::Task<> fired = core->GetComponent<TriggerTile>()->TriggerEvent();
    // No frame has run yet, so these three checks show what TriggerEvent does synchronously: the
    // callback has run, the state and animation are set, and the avatar has not been moved.
    EXPECT_EQ(order, std::vector<std::string>{"callback"});
    EXPECT_EQ(beast->state(), DM::Battle::BeastTurnState::SettingUp);
    EXPECT_EQ(beast->currentAnimation, DM::Battle::BeastAnimation::Setup);
    Finish(fired);
    ASSERT_TRUE(fired.IsCompleted());
    EXPECT_FALSE(fired.IsFaulted());
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "leave when ready"}));
}

// Null references count as not alive, and a choice among no tiles, or among dead ones only, gives
// a null tile.
TEST_F(BrainTest, PartQueriesAndRegeneration) {
    EXPECT_FALSE(BeastBrain::IsBeastPartAlive(Ref<DM::TileData>()));
    EXPECT_FALSE(BeastBrain::IsBeastPartAlive(Ref<DM::BeastPart>()));
    EXPECT_FALSE(BeastBrain::ChooseValidTile({}));

    Engine::Task<> died = scale->entity()->Die({}, false, false, true, nullptr);
    Finish(died);
    Ref<DM::TileData> scaleTile = scale->tile()->data();
    Engine::List<Ref<DM::TileData>> tiles;
    tiles.Add(scaleTile);
    EXPECT_FALSE(BeastBrain::ChooseValidTile(tiles));
    tiles.Add(core->tile()->data());
    // The dead plate stays in the list beside the living core, so a pick that could land on it
    // gets five chances to show itself. The count afterwards confirms that the caller's list is
    // not filtered in place.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BeastBrain::ChooseValidTile(tiles), core->tile()->data());
    EXPECT_EQ(tiles.Count(), 2);

    // A living part is left alone; a dead one comes back full.
    core->entity()->health()->amount(1);
    Engine::Task<> untouched = BeastBrain::RegenerateBeastPart(Ref<DM::BeastPart>(core));
    Finish(untouched);
    EXPECT_EQ(core->entity()->health()->amount(), 1);
    // This goes through the tile overload, while the call for the core used the part overload;
    // both have to find the entity behind their argument.
    Engine::Task<> back = BeastBrain::RegenerateBeastPart(scaleTile);
    Finish(back);
    EXPECT_TRUE(BeastBrain::IsBeastPartAlive(scaleTile));
    EXPECT_EQ(scale->entity()->health()->amount(), scale->entity()->health()->max());
}

// A brain wired to a missing tile or part (or a tile without an entity) gets an
// error and a finished task instead of a crash.
TEST_F(BrainTest, RegeneratingAMissingPartIsReportedAndSkipped) {
    // This object carries tile data and nothing else, which gives the third case a valid tile with
    // no entity behind it.
    Ref<GameObject> bare = GameObject::New("Bare Tile");
    Ref<DM::TileData> entityless = bare->AddComponent<DM::TileData>();
    // The lambdas capture nothing, so they convert to plain function pointers, and each one
    // selects the overload under test. Only the last case uses the tile it is handed.
    struct Case {
        const char* name;
        Engine::Task<> (*start)(const Ref<DM::TileData>&);
        Ref<DM::TileData> tile;
    };
    const Case cases[] = {
        {"missing tile", [](const Ref<DM::TileData>&) { return BeastBrain::RegenerateBeastPart(Ref<DM::TileData>()); },
         {}},
        {"missing part", [](const Ref<DM::TileData>&) { return BeastBrain::RegenerateBeastPart(Ref<DM::BeastPart>()); },
         {}},
        {"tile without entity", [](const Ref<DM::TileData>& t) { return BeastBrain::RegenerateBeastPart(t); },
         entityless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the expected single error belongs to that case and not
        // to the ones before it.
        Testing::LogCapture log;
        Engine::Task<> task = c.start(c.tile);
        Finish(task);
        // Completion alone would also hold for a faulted task; this check demands that the call
        // ended normally.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    // The beast's own parts are untouched.
    EXPECT_TRUE(BeastBrain::IsBeastPartAlive(Ref<DM::BeastPart>(scale)));
    EXPECT_TRUE(BeastBrain::IsBeastPartAlive(Ref<DM::BeastPart>(core)));
}

} // namespace
} // namespace BeastTurnTests
