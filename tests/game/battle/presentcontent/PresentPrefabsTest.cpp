// The shipped presentation content read back from its files: the avatar
// prefab's view, animator controller, indicator and knockout stars; the noble
// companion with its data, strike area and splash animation; the particle and
// trace prefabs. The document reader ignores members it does not know, so
// each test checks that the authored values arrived, and runs the animators
// and components far enough to see the content work.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarKnockoutStars.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/CompanionSplashView.h"
#include "game/battle/avatar/IndicatorView.h"
#include "game/battle/avatar/NobleBattleCompanion.h"
#include "game/battle/avatar/ParticleSelfDestruct.h"
#include "game/battle/avatar/StepEffect.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/data/CompanionData.h"
#include "game/dialogue/ParticleEffect.h"
#include "support/EngineTest.h"
#include "support/battle/ShippedBattleScene.h"
#include "support/LogCapture.h"
#include "support/ContentDir.h"

namespace {

using DM::AvatarView;
using Engine::GameObject;
using Engine::Ref;

class PresentPrefabsTest : public Testing::ShippedContentTest {
protected:
    // A bare object running the controller, as the avatar's or the splash's animator does.
    static Ref<Engine::Animator> Run(const Ref<Engine::AnimatorController>& controller) {
        Ref<GameObject> go = GameObject::New<Engine::Animator>("Animated");
        Ref<Engine::Animator> animator = go->GetComponent<Engine::Animator>();
        animator->runtimeAnimatorController(controller);
        return animator;
    }

    static bool InState(const Ref<Engine::Animator>& animator, const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    // Every companion data asset the catalogue lists, by asset name (the file's stem).
    static std::vector<std::string> CompanionNames() {
        std::ifstream file(std::string(DM_CONTENT_DIR) + "/catalogue.json");
        const nlohmann::json catalogue = nlohmann::json::parse(file);
        std::vector<std::string> names;
        for (const auto& entry : catalogue.at("assets")) {
            if (entry.value("type", "") != "DM.CompanionData") continue;
            std::string path = entry.at("file").get<std::string>();
            path = path.substr(path.find_last_of('/') + 1);
            names.push_back(path.substr(0, path.find('.')));
        }
        return names;
    }
};

TEST_F(PresentPrefabsTest, AvatarPrefabWiresItsViewIndicatorAndStars) {
    Ref<GameObject> prefab = Load<GameObject>("Battle/Avatar");
    ASSERT_TRUE(prefab);
    Engine::Transform* root = prefab->transform();

    Ref<AvatarView> view = prefab->GetComponent<AvatarView>();
    ASSERT_TRUE(view);
    const std::pair<const char*, Ref<Engine::Transform>> parts[] = {
        {"body", view->body}, {"counterRotated", view->counterRotated}, {"aimPivot", view->aimPivot}};
    for (const auto& [field, part] : parts) {
        ASSERT_TRUE(part) << field;
        EXPECT_NE(part.get(), root) << field << ": flipping the root is the facing, not the body";
        EXPECT_TRUE(part->IsChildOf(root)) << field;
    }
    // The upright part turns back against the body only as its child.
    EXPECT_EQ(view->counterRotated->parent(), view->body.get());
    ASSERT_TRUE(view->emptyHand && view->fullHand);
    EXPECT_NE(view->emptyHand, view->fullHand);
    EXPECT_TRUE(view->emptyHand->activeSelf()) << "no shot is loaded when the avatar appears";
    EXPECT_FALSE(view->fullHand->activeSelf());
    EXPECT_FLOAT_EQ(view->maxSquash, 0.3f);

    // The view stays silent without a controller.
    Ref<Engine::Animator> animator = prefab->GetComponent<Engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->hasController());

    Ref<DM::Avatar> avatar = prefab->GetComponent<DM::Avatar>();
    ASSERT_TRUE(avatar && avatar->indicator);
    Ref<DM::IndicatorView> indicator = avatar->indicator;
    EXPECT_TRUE(indicator->transform()->IsChildOf(root));
    EXPECT_FLOAT_EQ(indicator->rotateSpeed, 180.0f);
    EXPECT_FLOAT_EQ(indicator->pulseSpeed, 6.0f);
    EXPECT_FLOAT_EQ(indicator->pulseMagnitude, 0.1f);
    EXPECT_FLOAT_EQ(indicator->fadeInDuration, 0.2f);
    EXPECT_FLOAT_EQ(indicator->fadeOutDuration, 0.5f);
    EXPECT_FALSE(indicator->autoHide);
    Ref<Engine::SpriteRenderer> marker = indicator->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(marker) << "the indicator fades a sprite renderer on its own object";
    EXPECT_FLOAT_EQ(marker->color().a, 0.0f) << "the marker is hidden until the player's turn shows it";

    Ref<DM::AvatarKnockoutStars> stars = prefab->GetComponentInChildren<DM::AvatarKnockoutStars>(true);
    ASSERT_TRUE(stars);
    // Its wake hides it and hooks the entity: an object authored hidden never wakes.
    EXPECT_TRUE(stars->gameObject()->activeSelf());
    EXPECT_EQ(stars->avatar, avatar);
    ASSERT_EQ(stars->stars.size(), 3u);
    for (std::size_t i = 0; i < stars->stars.size(); ++i) {
        ASSERT_TRUE(stars->stars[i]) << i;
        EXPECT_EQ(stars->stars[i]->parent(), stars->transform()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(stars->stars[i], stars->stars[j]) << i << " " << j;
    }
    EXPECT_FLOAT_EQ(stars->radius, 30.0f);
    EXPECT_FLOAT_EQ(stars->yScale, 0.5f);
    EXPECT_FLOAT_EQ(stars->speed, 360.0f);
}

TEST_F(PresentPrefabsTest, AvatarControllerHasTheViewsParametersWithTheirKinds) {
    Ref<Engine::AnimatorController> controller = Load<Engine::AnimatorController>("Battle/Avatar/Controller");
    ASSERT_TRUE(controller);
    for (int32_t i = 0; i < AvatarView::kParameterCount; ++i) {
        const char* name = AvatarView::parameterNames[static_cast<std::size_t>(i)];
        const auto expected = i == AvatarView::Dead ? Engine::AnimatorControllerParameterType::Bool
                                                    : Engine::AnimatorControllerParameterType::Trigger;
        int found = 0;
        for (const auto& parameter : controller->parameters) {
            if (parameter.name != Engine::String(name)) continue;
            ++found;
            EXPECT_EQ(parameter.type, expected) << name;
            EXPECT_EQ(parameter.nameHash(), AvatarView::ParameterId(static_cast<AvatarView::Parameter>(i))) << name;
        }
        EXPECT_EQ(found, 1) << name;
    }
}

// What the view (by its parameter ids) and the avatar-animation effect (by
// trigger name) ask for, and the state each request leads to.
struct AvatarStateCase {
    const char* trigger;
    const char* state;
    bool settles;  // a one-shot that goes back to idle by itself
};

TEST_F(PresentPrefabsTest, AvatarControllerPlaysAStatePerRequest) {
    Ref<Engine::AnimatorController> controller = Load<Engine::AnimatorController>("Battle/Avatar/Controller");
    ASSERT_TRUE(controller);
    const AvatarStateCase cases[] = {
        {"StartMove", "Move", false},        {"StopSide", "StopSide", true},
        {"StopUp", "StopUp", true},          {"StopDown", "StopDown", true},
        {"LeaveOverlapStart", "LeaveOverlap", false}, {"LeaveOverlapStop", "Land", true},
        {"Recover", "Recover", true},        {"Attack", "Attack", true},
        {"AttackLeft", "AttackLeft", true},  {"AttackRight", "AttackRight", true},
        {"Cast", "Cast", true},
    };
    Testing::LogCapture log;
    for (const AvatarStateCase& c : cases) {
        Ref<Engine::Animator> animator = Run(controller);
        Step();
        EXPECT_TRUE(InState(animator, "Idle")) << c.trigger;
        animator->SetTrigger(Engine::String(c.trigger));
        Step();
        EXPECT_TRUE(InState(animator, c.state)) << c.trigger;
        Step(90);
        EXPECT_EQ(InState(animator, "Idle"), c.settles) << c.trigger;
        Engine::Object::Destroy(Ref<Engine::Object>(animator->gameObject()));
    }
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0) << testing::PrintToString(log.Conditions());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PresentPrefabsTest, KnockedOutHoldsUntilTheAvatarComesBack) {
    Ref<Engine::AnimatorController> controller = Load<Engine::AnimatorController>("Battle/Avatar/Controller");
    ASSERT_TRUE(controller);
    Ref<Engine::Animator> animator = Run(controller);
    const int32_t dead = AvatarView::ParameterId(AvatarView::Dead);
    Step();
    animator->SetBool(dead, true);
    Step();
    EXPECT_TRUE(InState(animator, "KnockedOut"));
    Step(120);
    EXPECT_TRUE(InState(animator, "KnockedOut")) << "a knocked-out avatar stays down";
    // Coming back: the bool falls and the recover trigger plays, as the view sets them.
    animator->SetBool(dead, false);
    animator->SetTrigger(AvatarView::ParameterId(AvatarView::Recover));
    Step();
    EXPECT_TRUE(InState(animator, "Recover"));
    Step(60);
    EXPECT_TRUE(InState(animator, "Idle"));
}

TEST_F(PresentPrefabsTest, NobleCompanionAndItsDataNameEachOther) {
    Ref<GameObject> prefab = Load<GameObject>("Battle/Companions/Noble");
    ASSERT_TRUE(prefab);
    Ref<DM::NobleBattleCompanion> noble = prefab->GetComponent<DM::NobleBattleCompanion>();
    ASSERT_TRUE(noble);
    ASSERT_TRUE(noble->companionData());
    const Ref<DM::CompanionData>& data = noble->companionData();
    // The fight set-up reaches this prefab through the data; the splash trigger is the data's name.
    EXPECT_EQ(data->battlePrefab.RuntimeKey(), Engine::String("Battle/Companions/Noble"));
    EXPECT_EQ(data->name(), Engine::String("Noble"));
    EXPECT_FALSE(Engine::String::IsNullOrEmpty(data->displayName));
    EXPECT_FALSE(Engine::String::IsNullOrEmpty(data->battleAbilityDescription));
    EXPECT_FALSE(Engine::String::IsNullOrEmpty(data->splashDialogue));
    EXPECT_FALSE(Engine::String::IsNullOrEmpty(noble->appearSound));
    EXPECT_FALSE(Engine::String::IsNullOrEmpty(noble->hitSound));
    EXPECT_GT(noble->aoeCount, 0);
    EXPECT_GT(noble->damage, 0);

    // The HUD icon and the splash image are loaded by key while the fight runs.
    for (const Engine::AssetReference* art : {static_cast<const Engine::AssetReference*>(&data->icon),
                                              static_cast<const Engine::AssetReference*>(&data->splashImage)}) {
        ASSERT_TRUE(art->RuntimeKeyIsValid()) << art->RuntimeKey().str();
        Ref<Engine::Sprite> sprite = Load<Engine::Sprite>(art->RuntimeKey());
        EXPECT_TRUE(sprite) << art->RuntimeKey().str();
    }

    // The strike: an area on the area layer whose query shape is its own circle.
    Ref<DM::AreaOfEffect> strike = noble->aoePrefab;
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->gameObject()->layer(), static_cast<int32_t>(DM::GameLayer::AreaOfEffect));
    ASSERT_TRUE(strike->overlapCollider);
    EXPECT_EQ(strike->overlapCollider->gameObject(), strike->gameObject());
    Ref<Engine::CircleCollider2D> circle = strike->overlapCollider.As<Engine::CircleCollider2D>();
    ASSERT_TRUE(circle);
    EXPECT_FLOAT_EQ(circle->radius(), 160.0f);
    EXPECT_TRUE(circle->isTrigger()) << "shots and push-outs pass through a strike";
    EXPECT_TRUE(strike->overlapOnce);
    EXPECT_FALSE(strike->isConstant());
}

// The splash sets a trigger named after the companion data asset and waits
// for the animation's end event: a companion the controller does not know
// would hold the beast's rampage for ever.
TEST_F(PresentPrefabsTest, SplashAnimationEndsForEveryCompanion) {
    Ref<Engine::AnimatorController> controller =
        Load<Engine::AnimatorController>("Battle/Companions/SplashController");
    ASSERT_TRUE(controller);
    const std::vector<std::string> names = CompanionNames();
    ASSERT_FALSE(names.empty());
    Testing::LogCapture log;
    for (const std::string& name : names) {
        Ref<GameObject> go = GameObject::New<Engine::Animator, DM::CompanionSplashView>("Splash");
        Ref<DM::CompanionSplashView> splash = go->GetComponent<DM::CompanionSplashView>();
        go->GetComponent<Engine::Animator>()->runtimeAnimatorController(controller);
        Step();  // its start hides it, as in the battle scene
        ASSERT_FALSE(go->activeSelf()) << name;
        go->SetActive(true);
        go->GetComponent<Engine::Animator>()->SetTrigger(Engine::String(name));
        const int frames = StepUntil([&splash] { return splash->isAnimationFinished; }, 600);
        EXPECT_TRUE(splash->isAnimationFinished) << name;
        // The announcement plays before it ends; it is not over at once.
        EXPECT_GT(frames, 30) << name;
        Engine::Object::Destroy(Ref<Engine::Object>(go));
    }
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0) << testing::PrintToString(log.Conditions());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PresentPrefabsTest, PooledSparksAreOneShotEffects) {
    Ref<GameObject> prefab = Load<GameObject>("Battle/Effects/ImpactSparks");
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(prefab->GetComponent<DM::ParticleEffect>()) << "the particle pool hands out particle effects";
    Ref<Engine::ParticleSystem> system = prefab->GetComponent<Engine::ParticleSystem>();
    ASSERT_TRUE(system);
    // A looping effect never finishes, so it would never go back to its pool.
    EXPECT_FALSE(system->main().loop);
    EXPECT_FALSE(system->main().playOnAwake) << "the effect starts it when placed";
    ASSERT_FALSE(system->emission().bursts.empty());
    EXPECT_GT(system->emission().bursts[0].count, 0);

    // Played once, it finishes by itself.
    Ref<DM::ParticleEffect> effect = Engine::Object::Instantiate(prefab)->GetComponent<DM::ParticleEffect>();
    int finished = 0;
    effect->onFinished += Engine::Action<>::Handler::Bind(&finished, [&finished] { ++finished; });
    effect->Play();
    StepUntil([&finished] { return finished > 0; }, 300);
    EXPECT_EQ(finished, 1);
}

TEST_F(PresentPrefabsTest, SelfDestructingBurstRemovesItselfOnceSpent) {
    Ref<GameObject> prefab = Load<GameObject>("Battle/Effects/HitBurst");
    ASSERT_TRUE(prefab);
    Ref<DM::ParticleSelfDestruct> destruct = prefab->GetComponent<DM::ParticleSelfDestruct>();
    ASSERT_TRUE(destruct && destruct->particles);
    EXPECT_EQ(destruct->particles, prefab->GetComponent<Engine::ParticleSystem>());
    EXPECT_FALSE(destruct->particles->main().loop);

    Ref<GameObject> burst = Engine::Object::Instantiate(prefab);
    Step();
    EXPECT_TRUE(burst) << "alive while it emits";
    const int frames = StepUntil([&burst] { return !burst; }, 300);
    EXPECT_FALSE(burst);
    EXPECT_GT(frames, 0);
}

TEST_F(PresentPrefabsTest, StepTraceFadesFromItsStartAlphaAndGoes) {
    Ref<GameObject> prefab = Load<GameObject>("Battle/Effects/StepTrace");
    ASSERT_TRUE(prefab);
    Ref<DM::StepEffect> step = prefab->GetComponent<DM::StepEffect>();
    ASSERT_TRUE(step && step->stepSprite);
    EXPECT_EQ(step->stepSprite->gameObject(), prefab.get());
    EXPECT_FLOAT_EQ(step->fadeDuration, 1.0f);

    Ref<GameObject> trace = Engine::Object::Instantiate(prefab);
    Ref<Engine::SpriteRenderer> sprite = trace->GetComponent<DM::StepEffect>()->stepSprite;
    Step(2);
    ASSERT_TRUE(trace);
    const float early = sprite->color().a;
    EXPECT_GT(early, 0.2f);
    EXPECT_LE(early, 0.3f);
    Step(30);
    ASSERT_TRUE(trace);
    EXPECT_LT(sprite->color().a, early);
    // One second of engine time at 1/60 s a frame, and a frame more to be destroyed.
    StepUntil([&trace] { return !trace; }, 120);
    EXPECT_FALSE(trace);
}

} // namespace
