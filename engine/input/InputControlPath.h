#pragma once
// Control paths, as bindings and control-scheme requirements write them:
//   <Gamepad>/leftStick/up     any device of layout Gamepad (or built on it)
//   <Pointer>/position         the mouse, pen or touchscreen
//   /Gamepad1/buttonSouth      the device named Gamepad1
//   */press                    any device
//   <Touchscreen>/touch*/press '*' in a segment matches any run of characters
//   <Keyboard>                 the device itself
// Names compare ignoring case. A path that cannot be read (an unclosed '<',
// nothing after the device part's slash) is an ArgumentException.
#include <string_view>
#include <vector>

namespace Engine {

class InputControl;
class InputDevice;

class InputControlPath {
public:
    // Throws ArgumentException naming the path when it cannot be read.
    static void Validate(std::string_view path);
    // Whether the device part of `path` names `device`.
    static bool MatchesDevice(std::string_view path, const InputDevice& device);
    // The controls of `device` that `path` names (the device itself when the
    // path has no control part), depth first.
    static std::vector<InputControl*> TryFindControls(InputDevice& device, std::string_view path);
    // Over every added device, in device order.
    static std::vector<InputControl*> TryFindControls(std::string_view path);
    // The first match over the added devices, or null.
    static InputControl* TryFindControl(std::string_view path);
    // Glob match of one name against a pattern with '*', ignoring case.
    static bool MatchesName(std::string_view pattern, std::string_view name);
};

} // namespace Engine
