#include "app/Runner.h"

namespace Runner {

// The path is compiled into this file alone, so the rest of the runner builds
// the same wherever the source tree is checked out.
std::string ContentFolder() { return DM_SHIPPED_CONTENT_DIR; }

} // namespace Runner
