#pragma once
// ChoiceViewController: the choice screen. ResolveChoices shows a title and
// one pooled button per choice and completes once one has been clicked; each
// click runs its choice's callback at once, so callers learn the outcome from
// the callbacks. With no choice, or none available, the task never completes.
//
// The screen is inactive until ResolveChoices, active while it waits and
// inactive after a click; its buttons stay spawned until the next call.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "game/dialogue/Choice.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class ChoiceViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(ChoiceViewController, Engine::MonoBehaviour)
public:
    ChoiceViewController() = default;

    // Serialized.
    Engine::Ref<Engine::TMP_Text> titleText;
    // Of ChoiceViews.
    Engine::Ref<Kelmo::PrefabPool> choicePool;
    // The choice clicked since the last ResolveChoices began; none before.
    std::shared_ptr<Choice> chosenChoice;

    Engine::Task<> ResolveChoices(Engine::String title, std::vector<std::shared_ptr<Choice>> choices);

    // The views' click handler: records the choice and runs its callback.
    void OnChoiceClicked(std::shared_ptr<Choice> choice);
};

} // namespace DM
