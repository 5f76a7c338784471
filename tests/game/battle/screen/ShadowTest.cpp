// The beast shadow: its texture, its fit to the fight camera at the fight's
// start, and what it gives back when it goes.
#include <memory>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/fight/BeastShadow.h"
#include "game/battle/fight/FightManager.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace ScreenTests {
namespace {

using Engine::GameObject;
using Engine::Ref;

class ShadowTest : public Testing::EngineTest {
protected:
    // The resolution is fixed first because the texture takes its size from it and the fit its
    // aspect ratio. The quad stays inactive until the shadow has its cameras, renderer and
    // material, so that the component does not start with empty references.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetResolution(1920, 1080, false);
        fight = GameObject::New("Fight")->AddComponent<DM::FightManager>();
        mainCamera = GameObject::New<Engine::Camera>("Main")->GetComponent<Engine::Camera>();
        mainCamera->orthographic(true);
        mainCamera->orthographicSize(5.0f);
        shadowCamera = GameObject::New<Engine::Camera>("ShadowCamera")->GetComponent<Engine::Camera>();
        quad = GameObject::New<Engine::MeshRenderer>("Shadow");
        quad->SetActive(false);
        shadow = quad->AddComponent<DM::BeastShadow>();
        shadow->mainCamera = mainCamera;
        shadow->shadowCamera = shadowCamera;
        shadow->meshRenderer = quad->GetComponent<Engine::MeshRenderer>();
        shared = std::make_shared<Engine::Material>();
        shadow->meshRenderer->sharedMaterial(Ref<Engine::Material>(shared));
        quad->SetActive(true);
        Step();  // Start
    }
    // The base tears down first, while the screen still has the test's resolution; the reset then
    // keeps this global setting out of other tests.
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Screen::Reset();
    }

    Ref<DM::FightManager> fight;
    Ref<Engine::Camera> mainCamera;
    Ref<Engine::Camera> shadowCamera;
    Ref<GameObject> quad;
    Ref<DM::BeastShadow> shadow;
    // Owned by the fixture, because a Ref does not keep a material alive. Tests compare against it
    // to tell the shared material from the copy.
    std::shared_ptr<Engine::Material> shared;
};

TEST_F(ShadowTest, TheShadowCameraDrawsIntoAScreenSizedTextureOnTheQuadsOwnMaterial) {
    auto texture = shadow->renderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1920);
    EXPECT_EQ(texture->height(), 1080);
    EXPECT_EQ(texture->depth(), 32);
    EXPECT_EQ(texture->format(), Engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(shadowCamera->targetTexture().get(), texture.get());
    Ref<Engine::Material> own = shadow->meshRenderer->sharedMaterial();
    EXPECT_NE(own.get(), shared.get()) << "a copy, not the shared material";
    EXPECT_EQ(own->GetTexture(DM::BeastShadow::ShadowTextureProperty).get(), texture.get());
    // Writing the texture to the shared material would show this shadow on everything else that
    // uses it.
    EXPECT_FALSE(shared->GetTexture(DM::BeastShadow::ShadowTextureProperty));
}

TEST_F(ShadowTest, TheFightStartFitsTheQuadToTheMainCameraOnce) {
    EXPECT_EQ(quad->transform()->localScale(), Engine::Vector3(1.0f, 1.0f, 1.0f)) << "nothing before the fight";
    // Raises the event by hand. The handler finishes without waiting, so the results can be read
    // with no step in between.
    Engine::Task<> started = fight->onFightStart->Invoke();
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    const Engine::Vector3 scale = quad->transform()->localScale();
    // An orthographic size of 5 is half the height, so the quad is 10 high and 10 * 1920 / 1080 =
    // 17.7778 wide.
    EXPECT_NEAR(scale.x, 17.7778f, 1e-3f);
    EXPECT_EQ(scale.y, 10.0f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_EQ(shadowCamera->orthographicSize(), 5.0f);

    // Later camera changes are not followed.
    mainCamera->orthographicSize(8.0f);
    Step(3);
    EXPECT_EQ(shadowCamera->orthographicSize(), 5.0f);
}

TEST_F(ShadowTest, AMissingCameraOnlyFaultsTheFit) {
    // Destroyed at once rather than at the end of the frame, so the camera is already gone when
    // the fit runs. The failure ends up in the returned task and is neither thrown nor logged.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(mainCamera->gameObject()));
    Testing::LogCapture log;
    Engine::Task<> fitted = shadow->OnFightStart();
    EXPECT_TRUE(fitted.IsFaulted());
    EXPECT_TRUE(log.empty());
}

TEST_F(ShadowTest, TheTextureAndTheMaterialCopyGoWithTheComponent) {
    // Held by shared_ptr so the texture can still be asked whether it was released. The material
    // is held by a Ref instead, which turns false once the last owner lets go.
    const std::shared_ptr<Engine::RenderTexture> texture = shadow->renderTexture();
    const Ref<Engine::Material> own = shadow->meshRenderer->sharedMaterial();
    Engine::Object::Destroy(Ref<Engine::Object>(shadow));
    // Destroy is deferred, so the clean-up has not run until this step.
    Step();
    EXPECT_FALSE(shadowCamera->targetTexture());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(quad->GetComponent<Engine::MeshRenderer>()->sharedMaterial().get(), shared.get());
    EXPECT_FALSE(own) << "the copy is no longer held";

    Engine::Task<> started = fight->onFightStart->Invoke();
    EXPECT_TRUE(started.IsCompletedSuccessfully()) << "unsubscribed";
    // The scale is still 1 because the event no longer reaches the removed component, which would
    // have fitted the quad.
    EXPECT_EQ(quad->transform()->localScale(), Engine::Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(ShadowTest, OutlivingTheFightManagerIsFine) {
    // The event source goes before its subscriber, so the shadow has to clean up without a manager
    // to unsubscribe from.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(fight->gameObject()));
    Testing::LogCapture log;
    Engine::Object::Destroy(Ref<Engine::Object>(quad));
    Step();
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
} // namespace ScreenTests
