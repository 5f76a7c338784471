/*
 * Creates data assets, from a type or from a JSON file, and drives their messages. Both paths
 * build the object through its TypeInfo and end in Wake, whose two flags OnObjectDestroy reads
 * later, so a closing message goes out just when its opening one was due.
 */
#include "engine/assets/ScriptableObject.h"

#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/ContentReferences.h"
#include "engine/core/Guard.h"
#include "engine/json/FieldReader.h"
#include "engine/json/Json.h"

namespace Engine {

ENGINE_DEFINE_TYPE(ScriptableObject, "Engine") {}

ScriptableObject::~ScriptableObject() = default;

std::shared_ptr<ScriptableObject> ScriptableObject::CreateInstance(const TypeInfo& type) {
    if (!type.Is(TypeOf<ScriptableObject>())) {
        throw ArgumentException(type.FullName() + " is not a ScriptableObject type.");
    }
    auto made = std::dynamic_pointer_cast<ScriptableObject>(type.CreateObject());
    made->Wake();
    return made;
}

void ScriptableObject::Wake() {
    if (awoken_) return;
    // Set before Awake runs, so a Wake called from inside Awake returns at once.
    awoken_ = true;
    Guarded(this, [&] { Awake(); });
    // Awake may destroy this object. OnEnable is then skipped and enabled_ stays false, so the
    // teardown sends OnDestroy without OnDisable.
    if (!IsAlive()) return;
    enabled_ = true;
    Guarded(this, [&] { OnEnable(); });
}

void ScriptableObject::OnObjectDestroy() {
    if (enabled_) {
        enabled_ = false;
        Guarded(this, [&] { OnDisable(); });
    }
    if (awoken_) Guarded(this, [&] { OnDestroy(); });
}

std::shared_ptr<Object> ScriptableObject::LoadAsset(AssetLoadContext& context) {
    const TypeInfo& type = context.type();
    if (!type.CanCreate()) {
        throw ContentException(context.source() + ": asset '" + context.entry().address + "' has the type " +
                               type.FullName() + ", which is abstract or has no default constructor.");
    }
    const String text = context.ReadText();
    const JsonValue document = Json::Parse(text.view(), context.source());
    auto made = std::dynamic_pointer_cast<ScriptableObject>(type.CreateObject());
    made->name(context.name());
    context.Publish(made);
    ContentReferences references(&context);
    FieldReader reader(context.source(), &references);
    reader.strict(true);
    reader.ReadMembers(type, type.FromObject(made.get()), document);
    // Comes after ReadMembers so that Awake and OnEnable see the values from the file, not the
    // defaults.
    made->Wake();
    return made;
}

} // namespace Engine
