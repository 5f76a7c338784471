/*
 * Builds a fixed set of key controls and finds them by name. The constructor walks the name table
 * once; ownedKeys_ keeps each control alive, while keys_ holds the same pointers in table order
 * for lookups and for anyKey. Key values live in the individual controls, and anyKey is computed
 * from them on each read.
 */
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
// The accessors in the header look keys up by these spellings, so renaming an entry such as
// "space" makes spaceKey() throw when called.
const char* const kNamedKeys[] = {
    "space", "enter", "tab", "backquote", "quote", "semicolon", "comma", "period", "slash", "backslash",
    "leftBracket", "rightBracket", "minus", "equals",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "leftShift", "rightShift", "leftAlt", "rightAlt", "leftCtrl", "rightCtrl", "leftMeta", "rightMeta",
    "contextMenu", "escape", "leftArrow", "rightArrow", "upArrow", "downArrow", "backspace",
    "pageDown", "pageUp", "home", "end", "insert", "delete", "capsLock", "numLock", "printScreen",
    "scrollLock", "pause", "numpadEnter", "numpadDivide", "numpadMultiply", "numpadPlus", "numpadMinus",
    "numpadPeriod", "numpadEquals",
    "numpad0", "numpad1", "numpad2", "numpad3", "numpad4", "numpad5", "numpad6", "numpad7", "numpad8", "numpad9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
} // namespace

Keyboard::Keyboard() : anyKey_(this, "anyKey") {
    AddLayout("Keyboard");
    for (const char* name : kNamedKeys) {
        ownedKeys_.push_back(std::make_unique<KeyControl>(this, name));
        keys_.push_back(ownedKeys_.back().get());
    }
    // Keys at 0 and 1 read as 1, and with no key pressed the starting 0 is returned. anyKey_ is
    // not in keys_, so the loop never reads itself.
    anyKey_.SetSource([this] {
        float most = 0.0f;
        for (const KeyControl* k : keys_) most = std::max(most, k->ReadValue());
        return most;
    });
}

KeyControl* Keyboard::FindKey(std::string_view name) const {
    for (KeyControl* k : keys_) {
        if (Detail::InputNameEquals(k->name().view(), name)) return k;
    }
    return nullptr;
}

// Turns FindKey's null into an exception, which lets the named accessors return references.
KeyControl& Keyboard::Key(std::string_view name) const {
    KeyControl* k = FindKey(name);
    if (!k) throw KeyNotFoundException("No key '" + String(name) + "' on the keyboard.");
    return *k;
}

std::shared_ptr<Keyboard> Keyboard::current() { return std::dynamic_pointer_cast<Keyboard>(InputSystem::GetCurrent("Keyboard")); }

} // namespace Engine
