// A UI selectable with the Animation transition drives its object's animator.
#include "animation_fixture.h"

#include "engine/ui/Selectable.h"

namespace AnimTests {
namespace {

TEST_F(AnimatorTest, ASelectablesTransitionTriggersReachItsAnimator) {
    auto c = AnimatorController::New("Button");
    c->AddParameter("Normal", AnimatorControllerParameterType::Trigger);
    c->AddParameter("Disabled", AnimatorControllerParameterType::Trigger);
    auto& layer = c->AddLayer("Base Layer");
    layer.AddState("Normal");
    layer.AddState("Disabled");
    for (const char* state : {"Normal", "Disabled"}) {
        auto& t = layer.AddAnyStateTransition(state).AddCondition(AnimatorConditionMode::If, 0, state);
        t.canTransitionToSelf = false;
    }
    Ref<GameObject> go = MakeActor(c, "Button");
    Ref<Animator> a = AnimatorOf(go);
    Ref<Selectable> button = go->AddComponent<Selectable>();
    button->transition(Selectable::Transition::Animation);  // shows Normal
    button->interactable(false);                            // shows Disabled
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Disabled"));
    // The earlier Normal trigger was reset when Disabled was set.
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Disabled"));
    button->interactable(true);
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Normal"));
}

} // namespace
} // namespace AnimTests
