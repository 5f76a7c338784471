#pragma once
// BeastElementView: a beast element's name and its two icons.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/BeastElement.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class BeastElementView : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastElementView, Engine::MonoBehaviour)
public:
    BeastElementView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameStringEvent;
    // The element's first sprite.
    Engine::Ref<Engine::Image> icon;
    // The element's second sprite.
    Engine::Ref<Engine::Image> secondIcon;

    // Shows the element's name key and sprites, at once. Fire-and-forget: a
    // failure (no element given) is logged.
    void SetElement(Engine::Ref<BeastElement> element);

private:
    Engine::Task<> SetElementAsync(Engine::Ref<BeastElement> element);
};

} // namespace DM
