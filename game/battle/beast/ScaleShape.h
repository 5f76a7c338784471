#pragma once
// ScaleShape: one generated scale: the outline its pattern produced (after
// clipping) and the inset and outset copies the preview meshes are built from.
#include <utility>

#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

class ScaleShape {
public:
    using Path = Kelmo::ZeRere2D::Path;

    explicit ScaleShape(Path baseOutline) : baseOutline_(std::move(baseOutline)) {}

    const Path& baseOutline() const { return baseOutline_; }
    void baseOutline(Path value) { baseOutline_ = std::move(value); }

    Path innerOutline;
    Path outerOutline;

private:
    Path baseOutline_;
};

} // namespace DM
