#include "game/core/WaitForTween.h"

namespace DM {

Engine::WaitUntil WaitForTween::ToWait() const {
    // The copy keeps the tween readable for as long as the wait lasts.
    return Engine::WaitUntil([self = *this] { return self.IsCompleted(); });
}

} // namespace DM
