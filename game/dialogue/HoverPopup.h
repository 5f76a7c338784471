#pragma once
// HoverPopup: a popup that sticks to a point beside a control and removes
// itself when nobody holds it. Its user attaches it (AttachTo) and holds it
// (Summon) while the control is focused, and lets go (Dismiss) when focus
// leaves; the pointer over the popup counts as one more hold, so a popup
// being read survives its control's Dismiss. In the first Update with no
// hold the popup destroys its game object, so one never summoned lives only
// until its first Update.
//
// Placement is in the parent's space, beside the attach point on `side`, by
// half the popup's own size; nothing keeps it inside the screen.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventSystemHandlers.h"

namespace DM {

// The side of the attach point the popup sits on.
enum class AttachDirection : int32_t {
    None = 0,  // centred on the point
    Right = 1,
    Left = 2,
    Down = 3,
    Up = 4,
};

Engine::String ToString(AttachDirection side);

class HoverPopup : public Engine::MonoBehaviour, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler {
    ENGINE_TYPE(HoverPopup, Engine::MonoBehaviour)
public:
    HoverPopup() = default;

    // Serialized.
    AttachDirection side = AttachDirection::None;
    // The number of current holders.
    int32_t holdCount = 0;

    const Engine::Ref<Engine::Transform>& attachPoint() const noexcept { return attachPoint_; }
    void attachPoint(Engine::Ref<Engine::Transform> value) { attachPoint_ = std::move(value); }

    // Follows `point` from now on, placed at once.
    void AttachTo(Engine::Ref<Engine::Transform> point);
    void Summon();
    void Dismiss();
    // Places the popup beside the attach point (see above).
    void UpdateAttachment();

    // The offset from the attach point for the side and the popup's size.
    static Engine::Vector2 GetOffset(AttachDirection side, float width, float height);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    Engine::Ref<Engine::Transform> attachPoint_;
};

} // namespace DM
