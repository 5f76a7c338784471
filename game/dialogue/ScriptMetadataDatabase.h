#pragma once
// The script metadata by script identifier; absent until read or until the
// first Add.
#include <memory>

#include "engine/assets/TextAsset.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueScriptMetadata.h"

namespace DM {

class ScriptMetadataDatabase {
    ENGINE_TYPE(ScriptMetadataDatabase, void)
public:
    using Scripts = Engine::Dictionary<Engine::String, std::shared_ptr<DialogueScriptMetadata>>;

    ScriptMetadataDatabase() = default;

    // Reads the asset's text with the conversation-reference adapter.
    static std::shared_ptr<ScriptMetadataDatabase> Load(const Engine::Ref<Engine::TextAsset>& asset);
    static std::shared_ptr<ScriptMetadataDatabase> FromJson(const Engine::String& json,
                                                            const Engine::String& source = {});
    Engine::String ToJson() const;

    // The script under id; Engine::Exception when there is none.
    std::shared_ptr<DialogueScriptMetadata> Get(const Engine::String& id) const;
    // Makes the dictionary when absent and adds the script under its own id.
    void Add(const std::shared_ptr<DialogueScriptMetadata>& script);

    // Null until read or added to.
    const std::shared_ptr<Scripts>& scripts() const noexcept { return scripts_; }

private:
    std::shared_ptr<Scripts> scripts_;
};

} // namespace DM
