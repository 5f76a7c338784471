#pragma once
// SceneTransitionMetadata: the hand-over marker of a scene entered from the
// loading scene; entries that find the flag set skip their entry autosave.
#include <memory>

namespace DM {

class SceneTransitionMetadata {
public:
    SceneTransitionMetadata() = default;

    bool fromLoadingScene = false;
};

} // namespace DM
