/*
 * Default resolver behaviour: both directions refuse an object reference, so a context that can
 * name objects has to override them.
 */
#include "engine/json/JsonReferences.h"

#include "engine/json/FieldReader.h"

namespace Engine {

JsonValue JsonReferenceResolver::WriteReference(Object&, const FieldKind&) {
    throw JsonException("This writer cannot name engine objects.");
}

// FailWith must not return, since no value follows it.
Object* JsonReferenceResolver::ReadReference(const JsonValue&, const FieldKind&, FieldReader& reader) {
    reader.FailWith("found an object reference, which this reader cannot resolve");
}

} // namespace Engine
