#pragma once
// Mouse: position, delta, scroll and five buttons; `press` is the left button.
#include <memory>

#include "engine/input/Pointer.h"

namespace Engine {

class Mouse : public Pointer {
public:
    Mouse();

    ButtonControl& leftButton() noexcept { return leftButton_; }
    ButtonControl& rightButton() noexcept { return rightButton_; }
    ButtonControl& middleButton() noexcept { return middleButton_; }
    ButtonControl& forwardButton() noexcept { return forwardButton_; }
    ButtonControl& backButton() noexcept { return backButton_; }
    // Scroll in this update; back to zero at the start of the next.
    Vector2Control& scroll() noexcept { return scroll_; }

    static std::shared_ptr<Mouse> current();

protected:
    void OnBeginUpdate() override;

private:
    Vector2Control scroll_;
    ButtonControl leftButton_;
    ButtonControl rightButton_;
    ButtonControl middleButton_;
    ButtonControl forwardButton_;
    ButtonControl backButton_;
};

} // namespace Engine
