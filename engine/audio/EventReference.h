#pragma once
// EventReference: a sound event named by its path, as data assets and
// components store it (serialized as a record with one member, "Path").
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

struct EventReference {
    ENGINE_TYPE(EventReference, void)
public:
    String Path;

    EventReference() = default;
    explicit EventReference(String path) : Path(std::move(path)) {}

    // True when it names no event (a null or empty path).
    bool IsNull() const noexcept { return String::IsNullOrEmpty(Path); }
    // The reference to the event of `path` (no check that it exists).
    static EventReference Find(const String& path) { return EventReference(path); }

    String ToString() const { return IsNull() ? String("(no event)") : Path; }

    friend bool operator==(const EventReference& a, const EventReference& b) noexcept { return a.Path == b.Path; }
};

} // namespace Engine
