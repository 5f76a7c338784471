#pragma once
// Choice: one button of the choice screen: its label, whether it can be
// clicked, and what runs when it is.
//
//     auto leave = std::make_shared<Choice>("Leave", Engine::Delegate<void()>(this, &Camp::Leave), true);
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/String.h"

namespace DM {

class Choice {
public:
    using Callback = Engine::Delegate<void()>;

    Choice() = default;
    Choice(Engine::String text, Callback onChosen, bool available);

    // The button label.
    Engine::String text;
    // Whether the button can be clicked.
    bool available = false;
    // Run when the button is clicked (nothing runs when empty).
    Callback onChosen;
};

} // namespace DM
