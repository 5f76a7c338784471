#pragma once
// UIInputBridge: the input system's driver of the UI. It sits beside an event
// system and its UIInputModule and feeds them, once a frame in Update, from
// input actions, so a person's mouse, keyboard and gamepad reach the UI:
//   point         the pointer's screen position (PointerMove: enter and exit);
//   click         the left button (PointerDown and PointerUp: down, up, click);
//   rightClick, middleClick  the other two buttons, when named;
//   scrollWheel   the wheel (PointerScroll);
//   move          a 2D value: Move towards its larger axis when it is pushed,
//                 again after moveRepeatDelay while it is held and then every
//                 moveRepeatRate seconds of real time;
//   submit, cancel  Submit and Cancel when they are performed.
// The event system delivers Move, Submit and Cancel to its selected object
// only while it sends navigation events.
//
// Within one frame the pointer moves first, then its buttons go down and up in
// the order they did (a press and release between two frames is a click where
// the pointer ended). Action names are looked up in `actions`, else in the
// actions of a PlayerInput on the same object ("Map/Action" or a plain name;
// an empty name leaves that input out, a name the asset lacks is an error
// logged once). The bridge enables the actions it reads and never disables
// them, since they may be shared with other readers of the asset. It acts only
// while its event system is the current one.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"

namespace Engine {

class EventSystem;
class InputAction;
class InputActionAsset;
class UIInputModule;

class UIInputBridge : public MonoBehaviour {
    ENGINE_TYPE(UIInputBridge, MonoBehaviour)
public:
    UIInputBridge() = default;

    // Serialized.
    Ref<InputActionAsset> actions;
    String pointAction = "UI/Point";
    String clickAction = "UI/Click";
    String rightClickAction = "";
    String middleClickAction = "";
    String scrollWheelAction = "UI/ScrollWheel";
    String moveAction = "UI/Navigate";
    String submitAction = "UI/Submit";
    String cancelAction = "UI/Cancel";
    float moveRepeatDelay = 0.5f;
    float moveRepeatRate = 0.1f;

    // The asset the names are looked up in (`actions`, else the PlayerInput's).
    Ref<InputActionAsset> actionsAsset() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::shared_ptr<InputAction> Find(const String& name);
    void Pointer(UIInputModule& module);
    void Buttons(UIInputModule& module);
    void Navigation(UIInputModule& module);

    bool hasPosition_ = false;
    Vector2 position_;
    bool wasHeld_[3] = {false, false, false};
    int moveDirection_ = -1;  // the MoveDirection held, -1 for none
    double nextMoveTime_ = 0.0;
    std::vector<String> missing_;  // names already reported
};

} // namespace Engine
