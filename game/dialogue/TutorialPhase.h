#pragma once
// TutorialPhase: one phase of a scripted tutorial. It reacts to the game
// between OnBegin and OnEnd (neither is awaited: a phase may start
// asynchronous work from OnBegin) and calls NextPhase when its goal is met.
// Phases are shared objects: make them with std::make_shared.
#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"

namespace DM {

class TutorialController;

class TutorialPhase : public Engine::Shared {
public:
    TutorialPhase() = default;
    ~TutorialPhase() override = default;

    Engine::Ref<TutorialController> owner;

    void Init(const Engine::Ref<TutorialController>& owningController) { owner = owningController; }

    virtual void OnBegin() = 0;
    virtual void OnEnd() = 0;

    // The owner's NextPhase and ShowConvo.
    void NextPhase();
    Engine::Task<> ShowConvo(Engine::AssetReference conversation);
};

} // namespace DM
