/*
 * Turns dialogue databases into JSON text and back by registering encodings for their field types
 * with the engine's JSON layer. ReadInto and WriteFrom create one DialogueJsonContext per call and
 * hand it to the engine's reader or writer, which calls back into the encodings here; they recover
 * the context through references(). On reading, the context maps names to records, so a reference
 * and its definition end in the same object, and unresolved names are checked once the whole text
 * is read. On writing, a counting pass runs first, because whether a record needs a name depends
 * on how often it occurs later.
 */
#include "game/dialogue/DialogueJson.h"

#include <algorithm>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/json/JsonKinds.h"
#include "game/dialogue/AssetReferenceDialogueDataAdapter.h"
#include "game/dialogue/DialogueEvent.h"
#include "game/dialogue/DialogueScriptMetadata.h"
#include "game/dialogue/DialogueStory.h"

namespace DM {

using Engine::FieldReader;
using Engine::FieldWriter;
using Engine::JsonValue;

// ---------------------------------------------------------------------------
// Context

std::shared_ptr<void> DialogueJsonContext::Refer(const std::string& name, const std::type_info& type,
                                                 std::shared_ptr<void> (*make)(), FieldReader& reader) {
    // A first mention creates an empty record marked as not defined. The caller keeps that
    // pointer, and Define later hands out the same object to be filled in, which is how a
    // reference may precede its definition.
    auto it = named_.find(name);
    if (it == named_.end()) {
        it = named_.emplace(name, Named{make(), &type, false}).first;
    } else if (*it->second.type != type) {
        reader.FailWith("\"" + name + "\" names a record of another kind");
    }
    // The record is returned without its type, so the kind check above is what makes the caller's
    // static_pointer_cast valid.
    return it->second.record;
}

std::shared_ptr<void> DialogueJsonContext::Define(const std::string& name, const std::type_info& type,
                                                  std::shared_ptr<void> (*make)(), FieldReader& reader) {
    // Either this is the first mention of the name, or Refer has already made the record. For a
    // text with {"$ref": "a"} followed by "$id": "a", the entry exists with defined false; it is
    // marked defined and the earlier pointer now leads to the record about to be read.
    auto it = named_.find(name);
    if (it == named_.end()) {
        it = named_.emplace(name, Named{make(), &type, true}).first;
        return it->second.record;
    }
    if (it->second.defined) reader.FailWith("\"$id\" \"" + name + "\" is defined twice");
    if (*it->second.type != type) reader.FailWith("\"" + name + "\" is referred to as a record of another kind");
    it->second.defined = true;
    return it->second.record;
}

void DialogueJsonContext::CheckResolved(const Engine::String& source) const {
    std::vector<std::string> missing;
    // Entries still undefined were made by Refer and would otherwise stay in the database as empty
    // records.
    for (const auto& [name, entry] : named_) {
        if (!entry.defined) missing.push_back(name);
    }
    if (missing.empty()) return;
    // The map has no fixed order; sorting gives the same message for the same text.
    std::sort(missing.begin(), missing.end());
    std::string text;
    for (const std::string& name : missing) text += (text.empty() ? "\"" : ", \"") + name + "\"";
    std::string where = Engine::String::IsNullOrEmpty(source) ? std::string() : source.str() + ": ";
    throw Engine::JsonException(where + "{\"$ref\"} names no record defined with \"$id\": " + text + ".");
}

DialogueJsonContext::Place DialogueJsonContext::PlaceOf(const void* record, const Engine::String& nameHint,
                                                        std::string& name) {
    // In the counting pass the record is tallied by address and treated as inline. The second pass
    // must therefore see the same objects at the same addresses.
    if (counting) {
        ++counts_[record];
        return Place::Inline;
    }
    auto count = counts_.find(record);
    // A record met once needs no name and is written as a plain object.
    if (count == counts_.end() || count->second < 2) return Place::Inline;
    // A record that already has a name was defined earlier in this pass, so this place becomes a
    // reference.
    if (auto known = names_.find(record); known != names_.end()) {
        name = known->second;
        return Place::Reference;
    }
    const std::string base = Engine::String::IsNullOrEmpty(nameHint) ? std::string("record") : nameHint.str();
    name = base;
    // The plain hint is tried first. Three shared records with the hint "intro" become "intro",
    // "intro#2" and "intro#3". If some record already took "intro#2" as its own hint, the insert
    // fails and the loop moves on to the next number.
    if (!usedNames_.insert(name).second) {
        // The first free "<base>#<n>"; every n below the base's counter is taken,
        // so many records of one hint do not search from 2 each time.
        int& next = nextSuffix_[base];
        if (next < 2) next = 2;
        do {
            name = base + "#" + std::to_string(next++);
        } while (!usedNames_.insert(name).second);
    }
    names_.emplace(record, name);
    return Place::Definition;
}

// ---------------------------------------------------------------------------
// Encodings

namespace {

// WriteShared picks this overload by record type, so another shared record type needs its own
// NameHint. An empty id makes PlaceOf fall back to "record".
Engine::String NameHint(const DialogueEvent& e) { return e.id; }

// Passed as a plain function pointer so that the context can create records without knowing T. The
// shared_ptr<void> still destroys the object as a T.
template <class T>
std::shared_ptr<void> MakeRecord() {
    return std::make_shared<T>();
}

template <class T>
void WriteShared(const void* field, FieldWriter& writer) {
    const auto& record = *static_cast<const std::shared_ptr<T>*>(field);
    JsonValue& out = writer.value();
    if (!record) {
        out = nullptr;
        return;
    }
    out = JsonValue::object();
    // The cast gives null when the writer carries no dialogue context; the record is then written
    // in full at each place and its sharing is not recorded.
    if (auto* context = dynamic_cast<DialogueJsonContext*>(writer.references())) {
        std::string name;
        switch (context->PlaceOf(record.get(), NameHint(*record), name)) {
        // Returns before the members are added, because ReadShared rejects a "$ref" object that
        // has anything else in it.
        case DialogueJsonContext::Place::Reference: out["$ref"] = name; return;
        case DialogueJsonContext::Place::Definition: out["$id"] = name; break;
        case DialogueJsonContext::Place::Inline: break;
        }
    }
    for (const Engine::FieldInfo* f : Engine::TypeOf<T>().Fields()) {
        writer.AddMember(f->name.view(), *f->kind, f->Address(record.get()));
    }
}

template <class T>
void ReadShared(void* field, FieldReader& reader) {
    auto& target = *static_cast<std::shared_ptr<T>*>(field);
    const JsonValue& v = reader.value();
    // Null is a legal value here and clears the field; dictionaries apply their own stricter rule
    // in ReadById.
    if (v.is_null()) {
        target.reset();
        return;
    }
    if (!v.is_object()) reader.Fail("an object, a {\"$ref\": \"name\"} or null");
    auto* context = dynamic_cast<DialogueJsonContext*>(reader.references());
    if (auto ref = v.find("$ref"); ref != v.end()) {
        // Members beside a "$ref" would be silently ignored, as the record's content comes from
        // its definition, so they are refused.
        if (v.size() != 1) reader.FailWith("a {\"$ref\"} stands alone; it has other members");
        if (!ref->is_string()) reader.FailWith("\"$ref\" must be a name (a string), found " + Engine::Json::Describe(*ref));
        if (!context) reader.FailWith("{\"$ref\"} is read only in the dialogue databases");
        target = std::static_pointer_cast<T>(
            context->Refer(ref->get_ref<const std::string&>(), typeid(T), &MakeRecord<T>, reader));
        return;
    }
    std::shared_ptr<T> record;
    if (auto id = v.find("$id"); id != v.end()) {
        if (!id->is_string()) reader.FailWith("\"$id\" must be a name (a string), found " + Engine::Json::Describe(*id));
        if (!context) reader.FailWith("\"$id\" is read only in the dialogue databases");
        // The name is registered before the members are read, and the record may already be held
        // by places that referred to it earlier. That is why it is filled in place and not
        // replaced by a new one.
        record = std::static_pointer_cast<T>(
            context->Define(id->get_ref<const std::string&>(), typeid(T), &MakeRecord<T>, reader));
    } else {
        record = std::make_shared<T>();
    }
    reader.ReadMembers(Engine::TypeOf<T>(), record.get(), v);
    // The field is set last, so if reading a member throws, it still holds its previous value.
    target = std::move(record);
}

template <class V>
using ById = Engine::Dictionary<Engine::String, V>;

template <class V>
void WriteById(const ById<V>& dictionary, FieldWriter& writer) {
    writer.value() = JsonValue::object();
    for (const auto& pair : dictionary) writer.AddMember(pair.Key.view(), Engine::KindOf<V>(), &pair.Value);
}

template <class V>
void ReadById(ById<V>& dictionary, FieldReader& reader) {
    const JsonValue& v = reader.value();
    if (!v.is_object()) reader.Fail("an object mapping identifiers to records");
    // Earlier content is dropped, so the result holds just the keys of this object and is not a
    // merge.
    dictionary.Clear();
    for (auto it = v.begin(); it != v.end(); ++it) {
        V value{};
        reader.ReadMember(it.key(), Engine::KindOf<V>(), &value);
        // The dialogue manager takes whatever stands under a key as a record.
        if (!value) reader.FailWith("the identifier \"" + it.key() + "\" names no record (null)");
        // TryAdd reports an existing key by returning false, which turns a duplicate into an error
        // instead of one record replacing another.
        if (!dictionary.TryAdd(Engine::String(it.key()), std::move(value))) {
            reader.FailWith("the identifier \"" + it.key() + "\" is used twice");
        }
    }
}

// Registers two encodings per record type, as a database field may hold the dictionary directly or
// behind a shared_ptr. The second wraps the first and adds null.
template <class V>
void InstallById() {
    Engine::JsonKinds::Set<ById<V>>(
        [](const void* field, FieldWriter& writer) { WriteById(*static_cast<const ById<V>*>(field), writer); },
        [](void* field, FieldReader& reader) { ReadById(*static_cast<ById<V>*>(field), reader); });
    // The same behind a nullable pointer (absent until read).
    using P = std::shared_ptr<ById<V>>;
    Engine::JsonKinds::Set<P>(
        [](const void* field, FieldWriter& writer) {
            const P& p = *static_cast<const P*>(field);
            if (p) WriteById(*p, writer);
            else writer.value() = nullptr;
        },
        [](void* field, FieldReader& reader) {
            P& p = *static_cast<P*>(field);
            if (reader.value().is_null()) {
                p.reset();
                return;
            }
            // The dictionary is read into a fresh object and moved in afterwards, so a failed read
            // leaves the old pointer in place.
            auto made = std::make_shared<ById<V>>();
            ReadById(*made, reader);
            p = std::move(made);
        });
}

void WriteConversation(const void* field, FieldWriter& writer) {
    const auto& reference = *static_cast<const AssetReferenceDialogueData*>(field);
    auto* context = dynamic_cast<DialogueJsonContext*>(writer.references());
    // The adapter belongs to the current call's context, so the same field type can be written as
    // a bare key in one database and in the engine's own asset reference form in another.
    if (context && context->conversationAdapter) writer.value() = context->conversationAdapter->Serialize(reference);
    else Engine::Detail::WriteAssetReference(reference, writer);
}

void ReadConversation(void* field, FieldReader& reader) {
    auto& reference = *static_cast<AssetReferenceDialogueData*>(field);
    auto* context = dynamic_cast<DialogueJsonContext*>(reader.references());
    if (context && context->conversationAdapter) {
        // Checked here as well as in Deserialize, so that the error is raised through the reader
        // and not as the adapter's own exception.
        if (!reader.value().is_string()) reader.Fail("a conversation key (a string)");
        reference = context->conversationAdapter->Deserialize(reader.value());
    } else {
        Engine::Detail::ReadAssetReference(reference, reader);
    }
}

} // namespace

void DialogueJson::EnsureKinds() {
    // A static local is initialised once, even when several threads arrive together, so repeated
    // calls from ReadInto and WriteFrom cost almost nothing.
    static const bool installed = [] {
        Engine::JsonKinds::Set<std::shared_ptr<DialogueEvent>>(&WriteShared<DialogueEvent>, &ReadShared<DialogueEvent>);
        InstallById<std::shared_ptr<DialogueStory>>();
        InstallById<std::shared_ptr<DialogueScriptMetadata>>();
        Engine::JsonKinds::Set<AssetReferenceDialogueData>(&WriteConversation, &ReadConversation);
        return true;
    }();
    static_cast<void>(installed);
}

void DialogueJson::ReadInto(const Engine::String& json, const Engine::String& source,
                            const AssetReferenceDialogueDataAdapter* adapter, const Engine::TypeInfo& type,
                            void* self) {
    // Only a null text is refused here; an empty one goes on to the parser.
    if (json.IsNull()) throw Engine::ArgumentNullException("The dialogue database text is null.");
    EnsureKinds();
    JsonValue root = Engine::Json::Parse(json.view(), source);
    DialogueJsonContext context;
    context.conversationAdapter = adapter;
    FieldReader reader(source, &context);
    reader.ReadMembers(type, self, root);
    // Has to follow ReadMembers, since a definition may be the last thing in the text.
    context.CheckResolved(source);
}

Engine::String DialogueJson::WriteFrom(const AssetReferenceDialogueDataAdapter* adapter, const Engine::TypeInfo& type,
                                       const void* self) {
    EnsureKinds();
    DialogueJsonContext context;
    context.conversationAdapter = adapter;
    context.counting = true;
    {
        // The first pass produces a complete result that is thrown away; its purpose is to fill
        // the counts in the context. A record standing in two places ends with a count of 2, so
        // the second pass writes "$id" at the first place and "$ref" at the other.
        FieldWriter counter(&context);
        static_cast<void>(counter.WriteMembers(type, self));
    }
    // The same context must serve both passes, as it carries the counts.
    context.counting = false;
    FieldWriter writer(&context);
    return Engine::String(Engine::Json::Print(writer.WriteMembers(type, self), 4));
}

// ---------------------------------------------------------------------------
// Adapter

JsonValue AssetReferenceDialogueDataAdapter::Serialize(const AssetReferenceDialogueData& value) const {
    // Writes the runtime key, the same string from which Deserialize builds the reference again.
    return JsonValue(value.RuntimeKey().str());
}

AssetReferenceDialogueData AssetReferenceDialogueDataAdapter::Deserialize(const JsonValue& value) const {
    // Guards callers that use the adapter directly, since get_ref below requires a string.
    if (!value.is_string()) {
        throw Engine::JsonException("A conversation reference is a key (a string), found " +
                                    Engine::Json::Describe(value) + ".");
    }
    return AssetReferenceDialogueData(Engine::String(value.get_ref<const std::string&>()));
}

} // namespace DM
