/*
 * Reads script metadata from JSON into a dictionary, writes it back and looks scripts up by id.
 * Load only checks the asset and makes a label for it; FromJson does the reading. The dictionary
 * may be null, which Get treats as holding nothing and Add answers by making one.
 */
#include "game/dialogue/ScriptMetadataDatabase.h"

#include "engine/core/Exceptions.h"
#include "game/dialogue/AssetReferenceDialogueDataAdapter.h"
#include "game/dialogue/DialogueJson.h"

namespace DM {

namespace {
// One adapter serves reading and writing, so conversation references are handled by the same rules
// both ways.
const AssetReferenceDialogueDataAdapter kConversationAdapter;
}

ENGINE_DEFINE_TYPE(ScriptMetadataDatabase, "DM") {
    type.Field("scripts", &ScriptMetadataDatabase::scripts_, Engine::FieldAccess::Private);
}

std::shared_ptr<ScriptMetadataDatabase> ScriptMetadataDatabase::Load(const Engine::Ref<Engine::TextAsset>& asset) {
    if (!asset) throw Engine::ArgumentNullException("The script metadata database asset is missing.");
    const Engine::String name = asset->name();
    // An asset named main is labelled "script metadata database 'main'"; one without a name gets
    // the plain label.
    const Engine::String source =
        Engine::String::IsNullOrEmpty(name) ? Engine::String("script metadata database") : "script metadata database '" + name + "'";
    return FromJson(asset->text(), source);
}

std::shared_ptr<ScriptMetadataDatabase> ScriptMetadataDatabase::FromJson(const Engine::String& json,
                                                                         const Engine::String& source) {
    return DialogueJson::Read<ScriptMetadataDatabase>(json, source, &kConversationAdapter);
}

Engine::String ScriptMetadataDatabase::ToJson() const { return DialogueJson::Write(*this, &kConversationAdapter); }

std::shared_ptr<DialogueScriptMetadata> ScriptMetadataDatabase::Get(const Engine::String& id) const {
    std::shared_ptr<DialogueScriptMetadata> script;
    // An absent dictionary and a null id are ruled out before the lookup and end in the same
    // exception as an unknown id.
    if (!scripts_ || id.IsNull() || !scripts_->TryGetValue(id, script)) {
        throw Engine::Exception("The script database has no script \"" + id + "\"; check the event id.");
    }
    return script;
}

void ScriptMetadataDatabase::Add(const std::shared_ptr<DialogueScriptMetadata>& script) {
    if (!script) throw Engine::ArgumentNullException("The script to add is null.");
    if (!scripts_) scripts_ = std::make_shared<Scripts>();
    // An id already present is refused, not replaced.
    scripts_->Add(script->id, script);
}

} // namespace DM
