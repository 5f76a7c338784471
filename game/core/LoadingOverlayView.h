#pragma once
// LoadingOverlayView: the view that covers the screen during scene transitions.
#include "kelmo/ui/OpenCloseView.h"

namespace DM {

class LoadingOverlayView : public Kelmo::OpenCloseView {
    ENGINE_TYPE(LoadingOverlayView, Kelmo::OpenCloseView)
public:
    LoadingOverlayView() = default;
};

} // namespace DM
