#pragma once
// CompanionButtonView: one companion's button in the companion bar: name,
// ability name and icon; not interactable once the companion was used.
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class Companion;

class CompanionButtonView : public Engine::MonoBehaviour {
    ENGINE_TYPE(CompanionButtonView, Engine::MonoBehaviour)
public:
    using ClickHandler = Engine::Delegate<void(Engine::Ref<Companion>)>;

    CompanionButtonView() = default;

    // One handler, set by the panel (assigned, never added to).
    ClickHandler onClick;
    Engine::Ref<Kelmo::LocalizedText> nameStringEvent;
    Engine::Ref<Kelmo::LocalizedText> abilityStringEvent;
    Engine::Ref<Engine::GameObject> speechBubble;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Kelmo::ToggleButton> button;
    Engine::Ref<Companion> companion;

    // Fills the button from the companion; an icon with a valid key loads
    // into the region map's asset group and shows when it arrives.
    void ShowCompanion(Engine::Ref<Companion> c);
    void OnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
