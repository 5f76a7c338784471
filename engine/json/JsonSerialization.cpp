/*
 * Joins the text layer to the field writer and reader: a record becomes a JsonValue and then text,
 * or text is parsed into a JsonValue whose members are read into a record. Each call uses its own
 * writer or reader, so no state carries over between calls.
 */
#include "engine/json/JsonSerialization.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldReader.h"
#include "engine/json/FieldWriter.h"
#include "engine/json/Json.h"

namespace Engine {

namespace {
JsonValue ParseRoot(const String& json) {
    // Only null is refused here; an empty text goes on to the parser and fails as broken JSON.
    if (json.IsNull()) throw ArgumentNullException("The JSON text is null.");
    return Json::Parse(json.view());
}
} // namespace

String JsonSerialization::ToJson(const TypeInfo& type, const void* self, bool prettyPrint) {
    if (!self) throw ArgumentNullException("The value to write as JSON is null.");
    FieldWriter writer;
    return String(Json::Print(writer.WriteMembers(type, self), prettyPrint ? 4 : 0));
}

std::shared_ptr<void> JsonSerialization::FromJson(const String& json, const TypeInfo& type) {
    if (type.IsComponent() || &type == &TypeOf<GameObject>()) {
        throw ArgumentException("Cannot create a " + type.FullName() +
                                " from JSON: read into an existing one with FromJsonOverwrite.");
    }
    JsonValue root = ParseRoot(json);
    std::shared_ptr<void> made = type.CreateRecord();
    FieldReader reader;
    reader.ReadMembers(type, made.get(), root);
    return made;
}

void JsonSerialization::FromJsonOverwrite(const String& json, const TypeInfo& type, void* self) {
    if (!self) throw ArgumentNullException("The value to read JSON into is null.");
    // Parsed before the target is touched, so broken syntax leaves it unchanged.
    JsonValue root = ParseRoot(json);
    FieldReader reader;
    reader.ReadMembers(type, self, root);
}

} // namespace Engine
