#pragma once
// Keyboard: one KeyControl per key, named as in binding paths ("space",
// "enter", "a", "1", "leftArrow", "f1", "numpad0"), plus `anyKey`, which
// reads the most pressed key and cannot be written.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/InputDevice.h"

namespace Engine {

class Keyboard : public InputDevice {
public:
    Keyboard();

    ButtonControl& anyKey() noexcept { return anyKey_; }
    // Every key, in the keyboard's order.
    const std::vector<KeyControl*>& allKeys() const noexcept { return keys_; }
    // A key by its control name (ignoring case), or null.
    KeyControl* FindKey(std::string_view name) const;

    KeyControl& spaceKey() { return Key("space"); }
    KeyControl& enterKey() { return Key("enter"); }
    KeyControl& escapeKey() { return Key("escape"); }
    KeyControl& tabKey() { return Key("tab"); }
    KeyControl& backspaceKey() { return Key("backspace"); }
    KeyControl& upArrowKey() { return Key("upArrow"); }
    KeyControl& downArrowKey() { return Key("downArrow"); }
    KeyControl& leftArrowKey() { return Key("leftArrow"); }
    KeyControl& rightArrowKey() { return Key("rightArrow"); }
    KeyControl& leftShiftKey() { return Key("leftShift"); }
    KeyControl& leftCtrlKey() { return Key("leftCtrl"); }

    static std::shared_ptr<Keyboard> current();

private:
    KeyControl& Key(std::string_view name) const;

    ButtonControl anyKey_;
    std::vector<std::unique_ptr<KeyControl>> ownedKeys_;
    std::vector<KeyControl*> keys_;
};

} // namespace Engine
