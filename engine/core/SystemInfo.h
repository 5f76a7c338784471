/*
 * Answers each query with a constant and reads nothing from the host, so the values are the same
 * on each run and each machine.
 */
#pragma once
// Fixed facts about the (headless) machine, for reports and menus.
#include <cstdint>

#include "engine/core/String.h"

namespace Engine {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

inline const char* ToString(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
        // Covers Unknown and also a number cast to DeviceType that matches no enumerator, so the
        // result is never null; it points to a literal and must not be freed.
        default: return "Unknown";
    }
}

class SystemInfo {
public:
    static String operatingSystem() { return "Linux (headless)"; }
    static String deviceModel() { return "Headless PC"; }
    static DeviceType deviceType() { return DeviceType::Desktop; }
    static String deviceName() { return "dunmarrow"; }
    static String graphicsDeviceName() { return "Null Device"; }
    static int32_t graphicsDeviceID() { return 0; }
    static String graphicsDeviceVendor() { return "None"; }
    static int32_t graphicsMemorySize() { return 0; }
    static String processorType() { return "Generic CPU"; }
    static int32_t processorCount() { return 1; }
    static int32_t systemMemorySize() { return 4096; }
};

} // namespace Engine
