#pragma once
// The system clipboard, kept in memory.
#include "engine/core/String.h"

namespace Engine {

class GUIUtility {
public:
    // Empty (not null) until something is copied; setting null stores empty.
    static String systemCopyBuffer() { return copyBuffer_; }
    static void systemCopyBuffer(const String& value) {
        copyBuffer_ = value.IsNull() ? String(std::string()) : value;
    }
    static void Reset() { copyBuffer_ = String(std::string()); }

private:
    static inline String copyBuffer_{std::string()};
};

} // namespace Engine
