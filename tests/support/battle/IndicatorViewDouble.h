#pragma once
// A turn indicator that counts its shows and hides and knows whether it is shown.
//
// Header-only (the type registers itself implicitly).
#include <cstdint>

#include "game/battle/avatar/IndicatorView.h"

namespace Testing {

class IndicatorViewDouble : public DM::IndicatorView {
public:
    int32_t shows = 0;
    int32_t hides = 0;
    bool shown = false;

    void Show() override {
        ++shows;
        shown = true;
    }
    void Hide() override {
        ++hides;
        shown = false;
    }
};

} // namespace Testing
