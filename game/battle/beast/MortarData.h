#pragma once
// MortarData: one seam of a tile outline that carries mortar: whether it is
// the exterior stretch (the beast's silhouette) and the run of world-space
// outline points it follows, both ends included.
#include <utility>

#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

class MortarData {
public:
    MortarData(bool isExterior_, Kelmo::ZeRere2D::Path path_) : isExterior(isExterior_), path(std::move(path_)) {}

    bool isExterior = false;
    Kelmo::ZeRere2D::Path path;
};

} // namespace DM
