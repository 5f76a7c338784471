/*
 * Holds the runtime type registry and the operations that work on objects through it. A type is
 * built with Create, filled by the Add methods and handed to Register, which takes ownership;
 * after that it is found by name or C++ type. Each TypeInfo lists only its own fields, hooks and
 * receivers and links to its base, so queries walk that chain. Work on whole objects, such as
 * copying and hooks, goes root first, while lookups by name go from the derived type upward, so a
 * derived entry hides a base one.
 */
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeindex>

#include "engine/core/AnimationEvent.h"
#include "engine/core/Object.h"

namespace Engine {

namespace {

struct Registry {
    // Owns the types; the maps below hold plain pointers into it. Each TypeInfo sits on the heap,
    // so its address stays valid when this vector grows.
    std::vector<std::unique_ptr<TypeInfo>> all;
    std::unordered_map<std::string, const TypeInfo*> byFullName;
    std::unordered_map<std::string, std::vector<const TypeInfo*>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byCpp;
};

Registry& R() {
    // Built on the first call, so a type can register during static initialisation, whatever the
    // order of the source files.
    static Registry registry;
    return registry;
}

// The chain from `type` up to its root, with `self` converted at each level.
struct Level {
    const TypeInfo* type;
    // The address may differ from level to level, since a base subobject need not start where the
    // derived object does.
    void* self;
};

} // namespace

// --- CopyContext

void CopyContext::Add(const Object* original, Object* copy) { map_[original] = copy; }

Object* CopyContext::Remap(Object* original) const {
    auto it = map_.find(original);
    // An object that was not copied maps to itself. References inside a copied group thus point to
    // the copies, while references to things outside it stay shared.
    return it == map_.end() ? original : it->second;
}

// --- registry

TypeInfo* TypeInfo::Create(std::string_view name, std::string_view ns, const std::type_info& cppType) {
    // The caller owns this raw pointer until it is passed to Register.
    auto* info = new TypeInfo();
    info->name_ = String(name);
    info->namespace_ = String(ns);
    info->fullName_ = ns.empty() ? String(name) : String(std::string(ns) + "." + std::string(name));
    info->cppType_ = &cppType;
    return info;
}

void TypeInfo::AddField(FieldInfo&& field) { fields_.push_back(std::move(field)); }
void TypeInfo::AddReceiver(ReceiverInfo&& receiver) { receivers_.push_back(std::move(receiver)); }
void TypeInfo::AddRequired(const TypeInfo& (*type)()) { requires_.push_back(type); }
void TypeInfo::AddBeforeWrite(std::function<void(void*)> hook) { beforeWrite_.push_back(std::move(hook)); }
void TypeInfo::AddAfterRead(std::function<void(void*)> hook) { afterRead_.push_back(std::move(hook)); }

const TypeInfo& TypeInfo::Register(TypeInfo* created) {
    std::unique_ptr<TypeInfo> info(created);
    Registry& r = R();
    std::type_index key(*info->cppType_);
    // A second registration of the same C++ type returns the first and deletes the new one on
    // exit, so callers must go on with the returned reference, not the pointer they passed in.
    if (auto it = r.byCpp.find(key); it != r.byCpp.end()) return *it->second;
    const TypeInfo* raw = info.get();
    r.byCpp.emplace(key, raw);
    r.byFullName.emplace(info->fullName_.str(), raw);  // the first keeps a duplicated full name
    r.byName[info->name_.str()].push_back(raw);
    r.all.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    Registry& r = R();
    if (auto it = r.byFullName.find(std::string(name)); it != r.byFullName.end()) return it->second;
    // A short name works only while it is unique: with A.Item and B.Item registered, "Item" finds
    // neither of them, but "A.Item" still works.
    if (auto it = r.byName.find(std::string(name)); it != r.byName.end() && it->second.size() == 1) {
        return it->second.front();
    }
    return nullptr;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type) {
    Registry& r = R();
    auto it = r.byCpp.find(std::type_index(type));
    return it == r.byCpp.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : R().all) out.push_back(t.get());
    return out;
}

// --- type queries

bool TypeInfo::Is(const TypeInfo& other) const noexcept {
    for (const TypeInfo* t = this; t; t = t->base_) {
        // Comparing addresses is enough because the registry keeps one TypeInfo per C++ type.
        if (t == &other) return true;
    }
    return false;
}

std::shared_ptr<Object> TypeInfo::CreateObject() const {
    if (!createObject_) {
        throw ArgumentException("Cannot create an object of type " + fullName_ +
                                ": it is abstract, has no default constructor or is not an engine object.");
    }
    return createObject_();
}

std::shared_ptr<void> TypeInfo::CreateRecord() const {
    if (!createRecord_) {
        throw ArgumentException("Cannot create a value of type " + fullName_ +
                                ": it is abstract or has no default constructor.");
    }
    return createRecord_();
}

void* TypeInfo::FromObject(Object* obj) const {
    if (!fromObject_) throw ArgumentException(fullName_ + " is not an engine object type.");
    return obj ? fromObject_(obj) : nullptr;
}

void* TypeInfo::Upcast(void* self, const TypeInfo& target) const {
    const TypeInfo* t = this;
    void* p = self;
    while (t != &target) {
        // Null means that the target is not among the bases, or that a step has no conversion.
        // Converting one level at a time lets each step apply its own pointer adjustment.
        if (!t->base_ || !t->toBase_) return nullptr;
        p = t->toBase_(p);
        t = t->base_;
    }
    return p;
}

namespace {
// Root first.
std::vector<Level> Chain(const TypeInfo* type, void* self) {
    std::vector<Level> levels;
    for (const TypeInfo* t = type; t; t = t->Base()) {
        levels.push_back({t, self});
        // Moves the address up together with the type; each level's fields and hooks are then
        // given the address of their own subobject.
        if (t->Base()) self = t->Upcast(self, *t->Base());
    }
    return {levels.rbegin(), levels.rend()};
}
} // namespace

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* t = this; t; t = t->base_) types.push_back(t);
    std::vector<const FieldInfo*> out;
    // Collected from derived to root and read backwards, so base fields come first. The pointers
    // refer into fields_, so adding a field later can invalidate them.
    for (auto it = types.rbegin(); it != types.rend(); ++it) {
        for (const auto& f : (*it)->fields_) out.push_back(&f);
    }
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& f : t->fields_) {
            if (f.name.view() == name) return &f;
        }
    }
    return nullptr;
}

void TypeInfo::ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const {
    for (const Level& level : Chain(this, self)) {
        for (const auto& f : level.type->fields_) fn(f, f.Address(level.self));
    }
}

void TypeInfo::CopyFields(const void* src, void* dst, CopyContext& ctx) const {
    // The source's hooks must run before its fields are read. They receive it without const, so a
    // copy may change the source object.
    BeforeWrite(const_cast<void*>(src));
    auto from = Chain(this, const_cast<void*>(src));
    auto to = Chain(this, dst);
    for (std::size_t i = 0; i < from.size(); ++i) {
        // Both chains come from the same type, so index i is the same level in each; dst must
        // therefore point to an object of this type too.
        for (const auto& f : from[i].type->fields_) f.kind->copy(f.Address(from[i].self), f.Address(to[i].self), ctx);
    }
    // Runs once the fields of all levels are in place, so a hook may rely on the complete object.
    AfterRead(dst);
}

void TypeInfo::BeforeWrite(void* self) const {
    for (const Level& level : Chain(this, self)) {
        for (const auto& hook : level.type->beforeWrite_) hook(level.self);
    }
}

void TypeInfo::AfterRead(void* self) const {
    for (const Level& level : Chain(this, self)) {
        for (const auto& hook : level.type->afterRead_) hook(level.self);
    }
}

std::vector<const TypeInfo*> TypeInfo::RequiredComponents() const {
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* t = this; t; t = t->base_) types.push_back(t);
    std::vector<const TypeInfo*> out;
    for (auto it = types.rbegin(); it != types.rend(); ++it) {
        // Requirements are stored as functions and resolved only here, so a type can name one that
        // is not registered yet. Duplicates along the chain are kept.
        for (auto get : (*it)->requires_) out.push_back(&get());
    }
    return out;
}

const ReceiverInfo* TypeInfo::FindReceiver(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& r : t->receivers_) {
            if (r.name.view() == name) return &r;
        }
    }
    return nullptr;
}

ReceiverResult TypeInfo::Invoke(void* self, std::string_view name, const MessageArg& arg) const {
    const ReceiverInfo* r = FindReceiver(name);
    if (!r) return ReceiverResult::NoReceiver;
    // The receiver may have been found on a base, and its call expects the address of that owner's
    // part of the object.
    void* at = Upcast(self, *r->owner);
    // A receiver without a parameter accepts any message, whatever argument comes with it.
    if (r->arg == ReceiverArg::None || r->arg == arg.kind) {
        r->call(at, arg);
        return ReceiverResult::Called;
    }
    if (arg.kind == ReceiverArg::AnimationEvent && arg.eventValue) {
        // An animation event passes the parameter its receiver takes.
        const AnimationEvent& e = *arg.eventValue;
        // For example, an event with intParameter 3 reaches an Int receiver as a plain 3. A
        // receiver that takes the event itself was already called above.
        MessageArg adapted;
        switch (r->arg) {
            case ReceiverArg::String: adapted = MessageArg::Of(e.stringParameter); break;
            case ReceiverArg::Int: adapted = MessageArg::Of(e.intParameter); break;
            case ReceiverArg::Float: adapted = MessageArg::Of(e.floatParameter); break;
            case ReceiverArg::Object: adapted = MessageArg::Of(e.objectReferenceParameter.get()); break;
            default: return ReceiverResult::WrongArgument;
        }
        r->call(at, adapted);
        return ReceiverResult::Called;
    }
    return ReceiverResult::WrongArgument;
}

// --- details

String Detail::DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw name is still usable in a message.
    if (status != 0 || !name) return String(type.name());
    String out(name);
    // The buffer comes from malloc, so it is released with free, after the text has been copied
    // into out.
    std::free(name);
    return out;
}

void Detail::ThrowUnregisteredType(const std::type_info& type) {
    throw InvalidOperationException("Type " + DemangledName(type) +
                                    " is not registered: declare it with ENGINE_TYPE and ENGINE_DEFINE_TYPE.");
}

void Detail::CopyRecordFields(const TypeInfo& type, const void* src, void* dst, CopyContext& ctx) {
    type.CopyFields(src, dst, ctx);
}

} // namespace Engine
