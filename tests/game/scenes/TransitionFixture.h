/*
 * Gives scene tests a working transitioner with no authored content. SetUp registers a builder for
 * each scene id from 1 to 6, then builds the transitioner, its overlay and the overlay's animator.
 * When a scene loads, the test's own entry in builders runs, or a default Receiver is added. A
 * Receiver writes what it got to the static Journal and reports set-up back to the transitioner,
 * while AutoSignal ends the overlay's animations. Tests step frames until journal, set-up flag and
 * overlay agree. Journal, probe and the asset catalogue are static, so both SetUp and TearDown
 * clear them.
 */
#pragma once
// A transitioner with its overlay on a persistent object, the six scenes
// registered with code builders, and receivers that record what they got.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneTransitioner.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace SceneTesting {

// Finishes the overlay's open and close one frame after they begin, as its
// animator would.
class AutoSignal : public Engine::MonoBehaviour {
protected:
    void Update() override {
        auto view = GetComponent<DM::LoadingOverlayView>();
        // The fixture's animator has a bare Idle state and no events, so this call is what ends an
        // animation here; without it a wait for a closed overlay would run to its frame limit.
        if (view && view->isAnimating()) view->Signal_OnAnimationComplete();
    }
};

struct Received {
    std::string receiver;
    std::string activeScene;
    std::shared_ptr<DM::SceneData> data;
    // Both flags are snapshots taken inside OnReceivedData before the receiver reports, so they
    // show the transitioner's state at delivery.
    bool overlayOpen = false;
    bool isSceneSetUp = true;
};

inline std::vector<Received>& Journal() {
    static std::vector<Received> journal;
    return journal;
}

// None makes no call, which leaves the report to the test. The others become the bool given to
// MarkSceneAsSetUp: CloseOverlay passes true, KeepOverlay false.
enum class Report { None, CloseOverlay, KeepOverlay };

class Receiver : public Engine::MonoBehaviour, public DM::ISceneDataReceiver {
public:
    Report report = Report::CloseOverlay;
    // Shared by all receivers. It runs after the journal entry is written and before the report,
    // so a probe can read Journal().back() while the scene still counts as unreported.
    static inline std::function<void()> probe;

    void OnReceivedData(std::shared_ptr<DM::SceneData> data) override {
        auto transitioner = DM::SceneTransitioner::I();
        Journal().push_back({name().str(), Engine::SceneManager::GetActiveScene().name().str(), data,
                             transitioner->loadingOverlay->isOpen(), transitioner->isSceneSetUp});
        if (probe) probe();
        if (report != Report::None)
            Engine::FireAndForget(transitioner->MarkSceneAsSetUp(report == Report::CloseOverlay));
    }
};

class TransitionTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        Receiver::probe = nullptr;
        Engine::AssetDatabase::Clear();
        Engine::CatalogueEntry text;
        text.address = "text/a";
        text.type = "Engine.TextAsset";
        text.factory = [] { return std::shared_ptr<Engine::Object>(std::make_shared<Engine::TextAsset>("a")); };
        Engine::AssetDatabase::AddAsset(text);
        for (int i = 1; i <= 6; ++i) {
            auto id = static_cast<DM::SceneID>(i);
            Engine::SceneManager::Register({DM::SceneTransitioner::GetActiveSceneName(id), -1,
                                            DM::SceneTransitioner::GetSceneName(id), [this, id](Engine::Scene) {
                                                ++built[id];
                                                // Looked up when the scene is built, so a test may
                                                // fill builders after SetUp. find is used because
                                                // operator[] would insert an empty function, and
                                                // calling that throws.
                                                auto found = builders.find(id);
                                                if (found != builders.end()) found->second();
                                                else AddReceiver("receiver", Report::CloseOverlay);
                                            }});
        }
        auto root = Engine::GameObject::New("Transitioner");
        auto overlayObject = Engine::GameObject::New("Overlay");
        overlayObject->transform()->SetParent(root->transform());
        overlay = overlayObject->AddComponent<DM::LoadingOverlayView>();
        controller = Engine::AnimatorController::New("overlay");
        controller->AddParameter(Kelmo::OpenCloseView::ParameterOpen, Engine::AnimatorControllerParameterType::Bool);
        controller->AddParameter(Kelmo::OpenCloseView::ParameterInstant, Engine::AnimatorControllerParameterType::Float);
        controller->AddLayer("Base Layer").AddState("Idle");
        // No Animator is added here, so adding the view must already have brought one along.
        overlayObject->GetComponent<Engine::Animator>()->runtimeAnimatorController(
            Engine::Ref<Engine::RuntimeAnimatorController>(controller));
        overlayObject->AddComponent<AutoSignal>();
        overlay->CloseInstantly();
        transitioner = root->AddComponent<DM::SceneTransitioner>();
        transitioner->loadingOverlay = overlay;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
        Receiver::probe = nullptr;
        Journal().clear();
    }

    static Engine::Ref<Receiver> AddReceiver(const char* name, Report report, bool active = true) {
        auto go = Engine::GameObject::New(name);
        // Deactivated before the component is added, so an inactive receiver is not active even
        // for a moment.
        if (!active) go->SetActive(false);
        auto receiver = go->AddComponent<Receiver>();
        receiver->report = report;
        return receiver;
    }

    // Steps until the journal has `count` entries and the scene reported set-up.
    int StepUntilEntered(size_t count) {
        return StepUntil([&] { return Journal().size() >= count && transitioner->isSceneSetUp && overlay->isClosed(); },
                         300);
    }
    void Enter(DM::SceneID scene) {
        transitioner->TransitionToScene(scene);
        // The size is read after the request, so the receiver must answer in a later frame: with 2
        // entries now, this waits for 3.
        StepUntilEntered(Journal().size() + 1);
        Step(2);
    }

    std::map<DM::SceneID, std::function<void()>> builders;
    std::map<DM::SceneID, int> built;
    std::shared_ptr<Engine::AnimatorController> controller;
    Engine::Ref<DM::LoadingOverlayView> overlay;
    Engine::Ref<DM::SceneTransitioner> transitioner;
};

} // namespace SceneTesting
