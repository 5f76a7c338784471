/*
 * Defines the engine type information of two map objects used by tests.
 */
#include "ProbeObject.h"

namespace ExpeditionTests {

ENGINE_DEFINE_TYPE(ProbeObject, "ExpeditionTests") {}
ENGINE_DEFINE_TYPE(FortifiedSettlement, "ExpeditionTests") {}

} // namespace ExpeditionTests
