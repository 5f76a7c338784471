#pragma once
// IndicatorView: the marker above the avatar that shows when the player can
// act. Declared ahead here with the two operations the avatar calls; the
// presentation gives them their fades.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class IndicatorView : public Engine::MonoBehaviour {
    ENGINE_TYPE(IndicatorView, MonoBehaviour)
public:
    // Fades the marker in.
    virtual void Show() = 0;
    // Fades the marker out.
    virtual void Hide() = 0;

protected:
    IndicatorView() = default;
};

} // namespace DM
