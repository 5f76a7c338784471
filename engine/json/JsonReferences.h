#pragma once
// How engine object references are written and read: a content document names
// its own objects by local id and assets by address; plain saves and snapshots
// have no such context and keep only null references.
#include "engine/core/TypeInfo.h"
#include "engine/json/Json.h"

namespace Engine {

class Object;
class FieldReader;

class JsonReferenceResolver {
public:
    virtual ~JsonReferenceResolver() = default;
    // The JSON naming `target` (alive, never null) for a field of `kind`.
    virtual JsonValue WriteReference(Object& target, const FieldKind& kind);
    // The object a non-null JSON reference names. The reader then stores it,
    // or, when it is a game object and the field wants a component, the first
    // of its components the field accepts. Fails through reader.Fail.
    virtual Object* ReadReference(const JsonValue& value, const FieldKind& kind, FieldReader& reader);
};

} // namespace Engine
