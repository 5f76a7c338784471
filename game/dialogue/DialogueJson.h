#pragma once
// The JSON layer of the dialogue databases, over the platform's member tables.
//
// - String-keyed dictionaries (the stories, the scripts) are JSON objects
//   mapping each key to its record, in the dictionary's order; a key whose
//   record is null is an error.
// - Shared records: an event object may carry "$id": "<name>"; any other
//   place may then stand for that same record with {"$ref": "<name>"}. Names
//   belong to one text (one database); a reference may come before the
//   definition; an unknown or twice-defined name is an error. Without the
//   notation every object in the text is a record of its own. Writing gives
//   "$id" to the records met more than once and refers to them afterwards.
// - Absent arrays stay absent (null or a missing member reads as absent).
// - Conversation references go through AssetReferenceDialogueDataAdapter when
//   the read or write registers it (the script database does).
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/json/FieldReader.h"
#include "engine/json/FieldWriter.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReferences.h"

namespace DM {

class AssetReferenceDialogueDataAdapter;

// The state of one read or write of a dialogue text: its named shared records
// and the adapters registered for it.
class DialogueJsonContext : public Engine::JsonReferenceResolver {
public:
    const AssetReferenceDialogueDataAdapter* conversationAdapter = nullptr;

    // Reading. The record named `name`, made (empty) on first mention.
    // Refer: a {"$ref"} place; Define: the "$id" place (a second definition fails).
    std::shared_ptr<void> Refer(const std::string& name, const std::type_info& type,
                                std::shared_ptr<void> (*make)(), Engine::FieldReader& reader);
    std::shared_ptr<void> Define(const std::string& name, const std::type_info& type,
                                 std::shared_ptr<void> (*make)(), Engine::FieldReader& reader);
    // After the whole text: every name referred to was defined.
    void CheckResolved(const Engine::String& source) const;

    // Writing: a first pass only counts the places of each record.
    enum class Place { Inline, Definition, Reference };
    bool counting = false;
    Place PlaceOf(const void* record, const Engine::String& nameHint, std::string& name);

private:
    struct Named {
        std::shared_ptr<void> record;
        const std::type_info* type = nullptr;
        bool defined = false;
    };
    std::unordered_map<std::string, Named> named_;

    std::unordered_map<const void*, int> counts_;
    std::unordered_map<const void*, std::string> names_;
    std::unordered_set<std::string> usedNames_;
    std::unordered_map<std::string, int> nextSuffix_;
};

struct DialogueJson {
    // Installs the encodings above (once).
    static void EnsureKinds();

    // A new T read from the text; `source` names the text in errors.
    template <class T>
    static std::shared_ptr<T> Read(const Engine::String& json, const Engine::String& source,
                                   const AssetReferenceDialogueDataAdapter* adapter) {
        auto made = std::make_shared<T>();
        ReadInto(json, source, adapter, Engine::TypeOf<T>(), made.get());
        return made;
    }
    template <class T>
    static Engine::String Write(const T& value, const AssetReferenceDialogueDataAdapter* adapter) {
        return WriteFrom(adapter, Engine::TypeOf<T>(), &value);
    }

private:
    static void ReadInto(const Engine::String& json, const Engine::String& source,
                         const AssetReferenceDialogueDataAdapter* adapter, const Engine::TypeInfo& type, void* self);
    static Engine::String WriteFrom(const AssetReferenceDialogueDataAdapter* adapter, const Engine::TypeInfo& type,
                                    const void* self);
};

} // namespace DM
