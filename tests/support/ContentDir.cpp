/*
 * Hands out the folder path that DM_SHIPPED_CONTENT_DIR expands to.
 */
#include "support/ContentDir.h"

namespace Testing {
const char* ShippedContentDir() { return DM_SHIPPED_CONTENT_DIR; }
} // namespace Testing
