/*
 * Registers TestSpot with the engine's type system, in one translation unit.
 */
#include "RegionSceneFixture.h"

namespace RegionSceneTests {

ENGINE_DEFINE_TYPE(TestSpot, "RegionSceneTests") {}

} // namespace RegionSceneTests
