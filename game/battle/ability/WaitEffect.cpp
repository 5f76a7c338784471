/*
 * Suspends a coroutine for the pause, so the caller's thread is not blocked.
 */
#include "game/battle/ability/WaitEffect.h"

#include "engine/async/Waits.h"

namespace DM {

ENGINE_DEFINE_TYPE(WaitEffect, "DM") { type.Field("seconds", &WaitEffect::seconds); }

Engine::Task<> WaitEffect::Execute() {
    Engine::WaitForSeconds pause(seconds);
    co_await pause;
}

} // namespace DM
