#pragma once
// URI escaping as the runtime's Uri class does it.
#include "engine/core/String.h"

namespace Engine {

struct Uri {
    // Uri.EscapeDataString: every character except the unreserved ones
    // (A-Z a-z 0-9 - _ . ~) becomes %XX per UTF-8 byte, upper-case hex; a lone
    // surrogate is escaped as U+FFFD. A null text is an ArgumentNullException.
    static String EscapeDataString(const String& text);
};

} // namespace Engine
