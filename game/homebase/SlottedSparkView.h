#pragma once
// SlottedSparkView: one of the crafting menu's three spark slots: the
// slotted spark type's icon, or the lock shown over a slot the avatar has
// not earned yet. Confirming a filled slot raises onClicked with its spark.
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/SparkData.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class SlottedSparkView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SlottedSparkView, Engine::MonoBehaviour)
public:
    SlottedSparkView() = default;

    Engine::Action<Engine::Ref<SparkData>> onClicked;
    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Kelmo::ToggleButton> button;
    Engine::Ref<Engine::GameObject> locked;

    // Runtime.
    Engine::Ref<SparkData> spark;
    bool isLocked = false;

    const Engine::Ref<Kelmo::ToggleButton>& toggleButton() const noexcept { return button; }

    // The button is usable only with a spark in an unlocked slot.
    void Refresh(const Engine::Ref<SparkData>& value);
    void SetIsLocked(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();
};

} // namespace DM
