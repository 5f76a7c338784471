// Inspector attributes keep their arguments; where they stand is recorded per
// member and seen by derived types. The animator fixer advances its animator
// on every enable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/core/Time.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/addressables/AddressableScriptableObject.h"
#include "kelmo/attributes/AnimatorFixer.h"
#include "kelmo/attributes/CachedAttribute.h"
#include "kelmo/attributes/ConditionalAttributes.h"
#include "kelmo/attributes/DisableInInspectorAttribute.h"
#include "kelmo/attributes/LayerAttributes.h"
#include "kelmo/attributes/TextGizmo.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/input/NavigationScheme.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace Kelmo::AttributeFixtures {

// A component deriving from a component that carries attributes of its own.
class ScaledView : public AddressableMonoBehaviour {
    ENGINE_TYPE(ScaledView, AddressableMonoBehaviour)
public:
    // The condition for scale below: its attribute refers to this field by name.
    bool uniform = true;
    float scale = 1.0f;
    int32_t sortingLayer = 0;
};
// Adds no members or attributes, so whatever a query on this type finds must come from its base.
class WideScaledView : public ScaledView {
    ENGINE_TYPE(WideScaledView, ScaledView)
};

ENGINE_DEFINE_TYPE(ScaledView, "Kelmo.AttributeFixtures") {
    type.Field("uniform", &ScaledView::uniform);
    type.Field("scale", &ScaledView::scale);
    type.Field("sortingLayer", &ScaledView::sortingLayer);
    // The member is given by its registered name, and the attribute's argument names another field
    // of the same type. Both are plain strings, so renaming a field means changing them here as
    // well.
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "scale",
                                                                      ShowIfBoolAttribute("uniform"));
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "sortingLayer",
                                                                      SortingLayerAttribute());
    // The empty member name attaches the attribute to the class itself; a query has to pass the
    // same empty name.
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Class>(type.info(), "", CachedAttribute(CacheMode::Cached));
}
ENGINE_DEFINE_TYPE(WideScaledView, "Kelmo.AttributeFixtures") {}

} // namespace Kelmo::AttributeFixtures

namespace {

using namespace Engine;
using namespace Kelmo;
using ::testing::ElementsAre;

TEST(InspectorAttributes, KeepTheirArguments) {
    EXPECT_TRUE(HideIfBoolAttribute("isUniform").value) << "the one-argument form hides on true";
    EXPECT_FALSE(HideIfBoolAttribute("isUniform", false).value);
    EXPECT_TRUE(ShowIfBoolAttribute("isUniform").value);
    EXPECT_EQ(ShowIfBoolAttribute("isUniform").fieldName, "isUniform");

    ShowIfEnumAttribute shown("behaviour", "Clamp", "Wrap", "Step");
    EXPECT_EQ(shown.fieldName, "behaviour");
    // Checks order as well as content: the names are kept as they were passed.
    EXPECT_THAT(shown.targetValues, ElementsAre(String("Clamp"), String("Wrap"), String("Step")));
    // Naming no values is allowed and leaves an empty list.
    EXPECT_TRUE(ShowIfEnumAttribute("behaviour").targetValues.empty());

    HideIfEnumAttribute hidden("behaviour", "Wrap");
    EXPECT_EQ(hidden.enumValue, "Wrap");
    ShowIfStringAttribute text("mode", "fancy");
    EXPECT_EQ(text.targetString, "fancy");
    // Pins the number behind Cached, so that reordering the enum does not go unnoticed.
    EXPECT_EQ(static_cast<int32_t>(CachedAttribute(CacheMode::Cached).mode), 1);
}

TEST(InspectorAttributes, StandOnMembersAndAreSeenByDerivedTypes) {
    const TypeInfo& wide = TypeOf<AttributeFixtures::WideScaledView>();
    // The attribute was attached to the base type, so the query has to climb from the derived type
    // to find it.
    const auto* show = MemberAttributes::Get<ShowIfBoolAttribute>(wide, "scale");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->fieldName, "uniform");
    EXPECT_NE(MemberAttributes::Get<SortingLayerAttribute>(wide, "sortingLayer"), nullptr);
    // A query matches the attribute's type, so a sorting layer attribute does not answer for the
    // other layer attribute on the same field.
    EXPECT_EQ(MemberAttributes::Get<UnityLayerAttribute>(wide, "sortingLayer"), nullptr);
    // The attribute stands on scale and only mentions uniform, so uniform itself carries none.
    EXPECT_EQ(MemberAttributes::Get<ShowIfBoolAttribute>(wide, "uniform"), nullptr);
    const auto* cached = MemberAttributes::Get<CachedAttribute>(wide, "");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->mode, CacheMode::Cached);

    // The addressable bases show their address read-only, in every derived type.
    EXPECT_NE(MemberAttributes::Get<DisableInInspectorAttribute>(wide, "_address"), nullptr);
    EXPECT_NE(MemberAttributes::Get<DisableInInspectorAttribute>(TypeOf<KelmoInput>(), "_address"), nullptr);
    EXPECT_NE(MemberAttributes::Get<DisableInInspectorAttribute>(TypeOf<AddressableScriptableObject>(), "_address"),
              nullptr);

    // The navigation scheme shows the axis or the direction names by its type.
    const auto* axis = MemberAttributes::Get<ShowIfEnumAttribute>(TypeOf<NavigationScheme>(), "navigateAxis");
    ASSERT_NE(axis, nullptr);
    // The axis field is tied to the value Axis and the direction field below to Buttons, so no
    // single value of the scheme's type shows both.
    EXPECT_THAT(axis->targetValues, ElementsAre(String("Axis")));
    const auto* up = MemberAttributes::Get<ShowIfEnumAttribute>(TypeOf<NavigationScheme>(), "navigateUp");
    ASSERT_NE(up, nullptr);
    EXPECT_THAT(up->targetValues, ElementsAre(String("Buttons")));
}

TEST(InspectorAttributes, StandAtMostOncePerMember) {
    const TypeInfo& view = TypeOf<AttributeFixtures::ScaledView>();
    // The refusal goes by attribute type and member, so a different argument does not make the
    // second one acceptable.
    EXPECT_THROW(MemberAttributes::Attach<AttributeTargets::Field>(view, "scale", ShowIfBoolAttribute("other")),
                 InvalidOperationException);
    // The failed attach must leave the first attribute in place. The type's data is shared with
    // the other tests, which expect uniform here.
    EXPECT_EQ(MemberAttributes::Get<ShowIfBoolAttribute>(view, "scale")->fieldName, "uniform");
    EXPECT_EQ(MemberAttributes::GetAll<ShowIfBoolAttribute>(view, "scale").size(), 1u);
}

TEST(InspectorAttributes, GizmoTextDrawsNothing) {
    ::Testing::LogCapture log;
    TextGizmo::DrawText("label", Vector3(1.0f, 2.0f, 3.0f), 12);
    EXPECT_TRUE(log.empty());
}

class AnimatorFixers : public ::Testing::EngineTest {};

TEST_F(AnimatorFixers, EveryEnableAdvancesTheAnimatorByTheFrameTime) {
    auto clip = AnimationClip::New("idle");
    // Ten seconds is far longer than the two frames measured below, so the time cannot wrap round
    // and hide an advance.
    clip->length(10.0f);
    auto controller = AnimatorController::New("view");
    controller->AddLayer("Base").AddState("Idle", clip);

    auto go = GameObject::New("view");
    // Switched off before the components are added, so that adding the fixer does not already
    // count as an enable.
    go->SetActive(false);
    auto animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController(Ref<RuntimeAnimatorController>(controller));
    // Without this a disable would put the animator back to its start, and the second reading
    // would show one frame instead of two.
    animator->keepAnimatorStateOnDisable(true);
    go->AddComponent<AnimatorFixer>();
    Step();  // the frame time is now 1/60 s; the animator is inactive

    auto seconds = [&] {
        AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // Normalized time is a fraction of the clip, so it is multiplied by the length to get
        // seconds: one frame is about 0.00167 of ten seconds, or 1/60 s.
        return info.normalizedTime() * info.length();
    };
    // No Step runs between here and the readings, so the time can only come from the enable
    // itself.
    go->SetActive(true);
    EXPECT_NEAR(seconds(), 1.0f / 60.0f, 1e-5f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_NEAR(seconds(), 2.0f / 60.0f, 1e-5f) << "enabled twice, advanced twice";
}

TEST_F(AnimatorFixers, WithoutAnAnimatorTheEnableFailsWithAnError) {
    ::Testing::LogCapture log;
    // The object is active, so adding the fixer enables it at once. The exception does not reach
    // this caller; the engine catches it and logs it, which is why the log is checked and not a
    // throw.
    GameObject::New("bare")->AddComponent<AnimatorFixer>();
    EXPECT_EQ(log.Count(LogType::Exception), 1);
}

} // namespace
