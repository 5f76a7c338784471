/*
 * Holds one process-wide count, 1 until set; the setter stores 7 as 4 and -2 as 0.
 */
#include "engine/core/QualitySettings.h"

#include <algorithm>

namespace Engine {

namespace {
int32_t& VSyncCount() {
    static int32_t count = 1;
    return count;
}
}  // namespace

int32_t QualitySettings::vSyncCount() { return VSyncCount(); }

void QualitySettings::vSyncCount(int32_t value) { VSyncCount() = std::clamp(value, 0, 4); }

} // namespace Engine
