#pragma once
// The one type registry: names, base type, factory, the member table of
// serialized fields, required components, hooks and the receivers of calls by
// name (SendMessage, animation events).
//
//   class Door : public MonoBehaviour {
//       ENGINE_TYPE(Door, MonoBehaviour)
//   public:
//       int32_t hits = 0;
//       Ref<Animator> animator;
//       void Slam();
//   };
//   // Door.cpp, inside the type's namespace:
//   ENGINE_DEFINE_TYPE(Door, "DM") {
//       type.Field("hits", &Door::hits);
//       type.Field("animator", &Door::animator);
//       type.Requires<Animator>();
//       type.Receiver("Slam", &Door::Slam);
//   }
//
// Field kinds are open: FieldTrait<T> describes a C++ field type (category,
// structure and the copy used by Instantiate); a module specialises it for its
// own types. The serialization module plugs its write and read into the
// FieldKind slots or walks the structure the kind describes.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace Engine {

class Object;
class Component;
class Behaviour;
class MonoBehaviour;
class Transform;
class GameObject;
class TypeInfo;
struct AnimationEvent;
// Defined by the serialization module.
class FieldWriter;
class FieldReader;

template <class T>
class TypeBuilder;

// Declares a type's registry entry inside its class body. `Base` is the nearest
// registered base class (`void` for a root record). Leaves access public.
#define ENGINE_TYPE(Type, Base)                                            \
public:                                                                    \
    using EngineSelf = Type;                                               \
    using EngineBase = Base;                                               \
    static const ::Engine::TypeInfo& StaticType();                         \
    static void EngineDescribe(::Engine::TypeBuilder<Type>& type);         \
                                                                           \
public:

// Defines the entry in one source file, inside the type's namespace; the block
// that follows describes the members (`type` is the builder). `Namespace` is the
// dotted namespace of the full name ("DM", "Kelmo.SaveSystem").
#define ENGINE_DEFINE_TYPE(Type, Namespace)                                                          \
    const ::Engine::TypeInfo& Type::StaticType() {                                                   \
        static const ::Engine::TypeInfo& info =                                                      \
            ::Engine::TypeBuilder<Type>::Build(#Type, Namespace, &Type::EngineDescribe);             \
        return info;                                                                                 \
    }                                                                                                \
    [[maybe_unused]] static const bool engine_registered_##Type = (static_cast<void>(Type::StaticType()), true); \
    void Type::EngineDescribe([[maybe_unused]] ::Engine::TypeBuilder<Type>& type)

// ---------------------------------------------------------------------------
// Field kinds

enum class FieldCategory : uint8_t {
    Custom,     // opaque value: copied by assignment unless the trait says otherwise
    Bool,
    Char,       // char16_t, one UTF-16 code unit
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,     // Engine::String (nullable)
    Enum,       // any enum; read and written as an integer
    List,       // std::vector<E>; `element` is E's kind
    Pointer,    // std::shared_ptr<X>, nullable; `element` is X's kind
    Record,     // a registered non-object type held by value
    ObjectRef,  // Ref<T> to an engine object
    Dictionary, // Engine::Dictionary<K, V> or a class derived from one; `key` is K's kind, `element` V's
};

// What adding one entry to a dictionary field did.
enum class DictionaryAdd : uint8_t { Added, DuplicateKey, NullKey };

enum class FieldAccess : uint8_t { Public, Protected, Private };

// Maps originals to their copies while Instantiate copies fields.
class CopyContext {
public:
    void Add(const Object* original, Object* copy);
    // The copy of `original` when it is part of what is being copied, else `original`.
    Object* Remap(Object* original) const;

private:
    std::unordered_map<const Object*, Object*> map_;
};

using FieldWriteFn = void (*)(const void* field, FieldWriter& writer);
using FieldReadFn = void (*)(void* field, FieldReader& reader);

// What one C++ field type is, and how to handle it without knowing it.
struct FieldKind {
    FieldCategory category = FieldCategory::Custom;
    const std::type_info* cppType = nullptr;
    // List: the element kind; Pointer: the pointee kind; Dictionary: the value kind.
    const FieldKind* element = nullptr;
    // Dictionary: the key kind.
    const FieldKind* key = nullptr;
    // Record and ObjectRef: the registered type (Ref<T> to an unregistered
    // interface has none). Resolved lazily, as types register in any order.
    const TypeInfo* (*type)() = nullptr;

    // Copies the field at `src` over the field at `dst`, remapping references.
    void (*copy)(const void* src, void* dst, CopyContext& ctx) = nullptr;

    // List (and Dictionary: its count)
    int32_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, int32_t count) = nullptr;
    void* (*at)(void* list, int32_t index) = nullptr;

    // Pointer: the pointee (null when empty); its registered most-derived type
    // (records); a new pointee of `type` (null: the declared type); empty it.
    void* (*get)(const void* field) = nullptr;
    // The pointee as a pointer to its most-derived type (what dynamicType names).
    void* (*getDynamic)(const void* field) = nullptr;
    const TypeInfo* (*dynamicType)(const void* field) = nullptr;
    void (*create)(void* field, const TypeInfo* type) = nullptr;
    void (*reset)(void* field) = nullptr;

    // ObjectRef: the object (null when empty or destroyed); store one (false,
    // and nothing stored, when it is not of the field's type).
    Object* (*getObject)(const void* field) = nullptr;
    bool (*setObject)(void* field, Object* value) = nullptr;

    // Dictionary: visit the entries in enumeration order; add one entry whose
    // fresh key and value `fill` sets (nothing is added for a duplicate or null
    // key, a null reference included); remove every entry.
    void (*forEach)(const void* dict, const std::function<void(const void* key, const void* value)>& fn) = nullptr;
    DictionaryAdd (*add)(void* dict, const std::function<void(void* key, void* value)>& fill) = nullptr;
    void (*clear)(void* dict) = nullptr;

    // Enum: the value as an integer.
    int64_t (*getInteger)(const void* field) = nullptr;
    void (*setInteger)(void* field, int64_t value) = nullptr;

    // Filled by the serialization module for kinds it encodes itself.
    FieldWriteFn write = nullptr;
    FieldReadFn read = nullptr;
};

template <class T>
struct FieldTrait;

// The one kind of T (the serialization module may fill its slots).
template <class T>
FieldKind& KindOf() {
    static FieldKind kind = FieldTrait<T>::Describe();
    return kind;
}

// One serialized field of a type.
struct FieldInfo {
    String name;
    const FieldKind* kind = nullptr;
    FieldAccess access = FieldAccess::Public;
    uint32_t flags = 0;             // free for modules
    const TypeInfo* owner = nullptr;

    // The field inside `self`, a pointer to the owner type.
    void* Address(void* self) const { return address_(self, member_); }
    const void* Address(const void* self) const { return address_(const_cast<void*>(self), member_); }

private:
    template <class T>
    friend class TypeBuilder;
    void* (*address_)(void* self, const unsigned char* member) = nullptr;
    unsigned char member_[16] = {};
};

// ---------------------------------------------------------------------------
// Receivers (calls by name)

enum class ReceiverArg : uint8_t { None, String, Int, Float, Object, AnimationEvent };

// The argument of a call by name.
struct MessageArg {
    ReceiverArg kind = ReceiverArg::None;
    String stringValue;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    Object* objectValue = nullptr;
    const AnimationEvent* eventValue = nullptr;

    static MessageArg None() { return {}; }
    static MessageArg Of(String v) { MessageArg a; a.kind = ReceiverArg::String; a.stringValue = std::move(v); return a; }
    static MessageArg Of(int32_t v) { MessageArg a; a.kind = ReceiverArg::Int; a.intValue = v; return a; }
    static MessageArg Of(float v) { MessageArg a; a.kind = ReceiverArg::Float; a.floatValue = v; return a; }
    static MessageArg Of(Object* v) { MessageArg a; a.kind = ReceiverArg::Object; a.objectValue = v; return a; }
    static MessageArg Of(const AnimationEvent& v) { MessageArg a; a.kind = ReceiverArg::AnimationEvent; a.eventValue = &v; return a; }
};

struct ReceiverInfo {
    String name;
    ReceiverArg arg = ReceiverArg::None;
    const TypeInfo* owner = nullptr;
    // `self` points to the owner type; the argument is already the receiver's kind.
    std::function<void(void* self, const MessageArg& arg)> call;
};

enum class ReceiverResult { NoReceiver, Called, WrongArgument };

// ---------------------------------------------------------------------------
// TypeInfo

class TypeInfo {
public:
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const String& Name() const noexcept { return name_; }
    const String& FullName() const noexcept { return fullName_; }
    const String& Namespace() const noexcept { return namespace_; }
    const TypeInfo* Base() const noexcept { return base_; }
    const std::type_info& CppType() const noexcept { return *cppType_; }

    bool IsObject() const noexcept { return isObject_; }
    bool IsComponent() const noexcept { return isComponent_; }
    bool IsMonoBehaviour() const noexcept { return isMonoBehaviour_; }
    bool IsTransform() const noexcept { return isTransform_; }
    // This type or one derived from `other` (registered bases only).
    bool Is(const TypeInfo& other) const noexcept;

    bool CanCreate() const noexcept { return createRecord_ != nullptr; }
    // A new engine object of this type, not placed anywhere (engine internals:
    // components go through GameObject::AddComponent).
    std::shared_ptr<Object> CreateObject() const;
    // A new value of this type, pointing to the type itself.
    std::shared_ptr<void> CreateRecord() const;

    // `obj` (of this type) as a pointer to this type.
    void* FromObject(Object* obj) const;
    // `self` (a pointer to this type) as a pointer to `target`, a registered base
    // of it; null when `target` is not one.
    void* Upcast(void* self, const TypeInfo& target) const;

    // Own fields only, in declaration order.
    const std::vector<FieldInfo>& OwnFields() const noexcept { return fields_; }
    // All fields, the root type's first.
    std::vector<const FieldInfo*> Fields() const;
    const FieldInfo* FindField(std::string_view name) const;
    // Calls fn(field, address) for every field of `self` (a pointer to this type), root's first.
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const;

    // Copies every field (bases included) of `src` onto `dst`, both of this type.
    void CopyFields(const void* src, void* dst, CopyContext& ctx) const;

    // Hooks around serialization, bases' first.
    void BeforeWrite(void* self) const;
    void AfterRead(void* self) const;

    // Required components, bases' first.
    std::vector<const TypeInfo*> RequiredComponents() const;

    // The receiver of `name` (the most derived one).
    const ReceiverInfo* FindReceiver(std::string_view name) const;
    // Calls `name` on `self` (a pointer to this type) with `arg`, adapting an
    // animation event to the receiver's parameter.
    ReceiverResult Invoke(void* self, std::string_view name, const MessageArg& arg) const;

    // Lookup by full name, else by unique short name; null when unknown or ambiguous.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static std::vector<const TypeInfo*> All();

private:
    template <class T>
    friend class TypeBuilder;
    TypeInfo() = default;
    // Out of line, so the many builders instantiate none of this themselves.
    static TypeInfo* Create(std::string_view name, std::string_view ns, const std::type_info& cppType);
    // Takes ownership; the one already registered for the C++ type wins (the new one is deleted).
    static const TypeInfo& Register(TypeInfo* info);
    void AddField(FieldInfo&& field);
    void AddReceiver(ReceiverInfo&& receiver);
    void AddRequired(const TypeInfo& (*type)());
    void AddBeforeWrite(std::function<void(void*)> hook);
    void AddAfterRead(std::function<void(void*)> hook);

    String name_;
    String fullName_;
    String namespace_;
    const TypeInfo* base_ = nullptr;
    const std::type_info* cppType_ = nullptr;
    bool isObject_ = false;
    bool isComponent_ = false;
    bool isMonoBehaviour_ = false;
    bool isTransform_ = false;
    std::shared_ptr<void> (*createRecord_)() = nullptr;
    std::shared_ptr<Object> (*createObject_)() = nullptr;
    void* (*fromObject_)(Object*) = nullptr;
    void* (*toBase_)(void*) = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<ReceiverInfo> receivers_;
    std::vector<const TypeInfo& (*)()> requires_;
    std::vector<std::function<void(void*)>> beforeWrite_;
    std::vector<std::function<void(void*)>> afterRead_;
};

namespace Detail {
template <class T>
concept HasOwnType = requires { typename T::EngineSelf; } && std::is_same_v<typename T::EngineSelf, T>;
template <class T>
concept HasRegisteredBase = requires { typename T::EngineSelf; };

String DemangledName(const std::type_info& type);
[[noreturn]] void ThrowUnregisteredType(const std::type_info& type);
void CopyRecordFields(const TypeInfo& type, const void* src, void* dst, CopyContext& ctx);

// A type that never declared ENGINE_TYPE: named after its C++ name, with the
// nearest registered base and no fields.
template <class T>
const TypeInfo& ImplicitType();
} // namespace Detail

template <class T>
const TypeInfo& TypeOf() {
    if constexpr (Detail::HasOwnType<T>) {
        return T::StaticType();
    } else {
        return Detail::ImplicitType<T>();
    }
}

// ---------------------------------------------------------------------------
// TypeBuilder: what ENGINE_DEFINE_TYPE's block uses.

template <class T>
class TypeBuilder {
public:
    // A serialized field. `member` may belong to a base class of T.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const char* name, F C::*member, FieldAccess access = FieldAccess::Public, uint32_t flags = 0) {
        F T::*pm = member;
        static_assert(sizeof(pm) <= sizeof(FieldInfo::member_));
        FieldInfo f;
        f.name = name;
        f.kind = &KindOf<F>();
        f.access = access;
        f.flags = flags;
        f.owner = info_;
        std::memcpy(f.member_, &pm, sizeof(pm));
        f.address_ = [](void* self, const unsigned char* bytes) -> void* {
            F T::*p;
            std::memcpy(&p, bytes, sizeof(p));
            return &(static_cast<T*>(self)->*p);
        };
        info_->AddField(std::move(f));
        return *this;
    }

    // AddComponent<T> first adds an R when the object has none.
    template <class R>
    TypeBuilder& Requires() {
        info_->AddRequired(&TypeOf<R>);
        return *this;
    }

    // A method callable by name: no parameter, or one String, int32_t, float,
    // object (pointer or Ref) or AnimationEvent parameter.
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Receiver(const char* name, R (C::*method)(A...)) {
        return AddReceiver<A...>(name, [method](T& self, auto&&... args) { (self.*method)(args...); });
    }
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Receiver(const char* name, R (C::*method)(A...) const) {
        return AddReceiver<A...>(name, [method](T& self, auto&&... args) { (self.*method)(args...); });
    }

    // Serialization hooks (called around writes, after reads and around Instantiate's copy).
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& BeforeWrite(void (C::*method)()) {
        info_->AddBeforeWrite([method](void* self) { (static_cast<T*>(self)->*method)(); });
        return *this;
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& AfterRead(void (C::*method)()) {
        info_->AddAfterRead([method](void* self) { (static_cast<T*>(self)->*method)(); });
        return *this;
    }

    const TypeInfo& info() const { return *info_; }

    template <class Base>
    static const TypeInfo& Build(std::string_view name, std::string_view ns, void (*describe)(TypeBuilder&));

    static const TypeInfo& Build(std::string_view name, std::string_view ns, void (*describe)(TypeBuilder&)) {
        if constexpr (Detail::HasOwnType<T>) {
            return Build<typename T::EngineBase>(name, ns, describe);
        } else {
            return Build<void>(name, ns, describe);
        }
    }

private:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    template <class P>
    static constexpr ReceiverArg ArgOf() {
        using D = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<D, String>) return ReceiverArg::String;
        else if constexpr (std::is_same_v<D, int32_t>) return ReceiverArg::Int;
        else if constexpr (std::is_same_v<D, float>) return ReceiverArg::Float;
        else if constexpr (std::is_same_v<D, AnimationEvent>) return ReceiverArg::AnimationEvent;
        else if constexpr (std::is_pointer_v<D>) return ReceiverArg::Object;
        else if constexpr (requires { typename D::element_type; } && std::is_same_v<D, Ref<typename D::element_type>>)
            return ReceiverArg::Object;
        else static_assert(sizeof(D) == 0, "a receiver takes nothing, a String, an int32_t, a float, an object or an AnimationEvent");
    }

    template <class P>
    static decltype(auto) ArgFrom(const MessageArg& a) {
        using D = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<D, String>) return (a.stringValue);
        else if constexpr (std::is_same_v<D, int32_t>) return a.intValue;
        else if constexpr (std::is_same_v<D, float>) return a.floatValue;
        else if constexpr (std::is_same_v<D, AnimationEvent>) return (*a.eventValue);
        else if constexpr (std::is_pointer_v<D>) {
            using U = std::remove_pointer_t<D>;
            return static_cast<D>(a.objectValue ? dynamic_cast<U*>(a.objectValue) : nullptr);
        } else {
            using U = typename D::element_type;
            U* u = a.objectValue ? dynamic_cast<U*>(a.objectValue) : nullptr;
            return u ? D(std::shared_ptr<U>(SharedFrom(a.objectValue), u)) : D();
        }
    }

    template <class... A, class Fn>
    TypeBuilder& AddReceiver(const char* name, Fn fn) {
        static_assert(sizeof...(A) <= 1, "a receiver takes at most one parameter");
        ReceiverInfo r;
        r.name = name;
        r.owner = info_;
        if constexpr (sizeof...(A) == 0) {
            r.arg = ReceiverArg::None;
            r.call = [fn](void* self, const MessageArg&) { fn(*static_cast<T*>(self)); };
        } else {
            using P = std::tuple_element_t<0, std::tuple<A...>>;
            r.arg = ArgOf<P>();
            r.call = [fn](void* self, const MessageArg& a) { fn(*static_cast<T*>(self), ArgFrom<P>(a)); };
        }
        info_->AddReceiver(std::move(r));
        return *this;
    }

    TypeInfo* info_;
};

// ---------------------------------------------------------------------------
// Field traits of the kinds the kernel knows.

namespace Detail {
template <class T>
FieldKind AssignedKind(FieldCategory category) {
    FieldKind k;
    k.category = category;
    k.cppType = &typeid(T);
    k.copy = [](const void* src, void* dst, CopyContext&) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    return k;
}

template <class T>
constexpr FieldCategory ScalarCategory() {
    if constexpr (std::is_same_v<T, bool>) return FieldCategory::Bool;
    else if constexpr (std::is_same_v<T, char16_t>) return FieldCategory::Char;
    else if constexpr (std::is_same_v<T, int8_t>) return FieldCategory::Int8;
    else if constexpr (std::is_same_v<T, uint8_t>) return FieldCategory::UInt8;
    else if constexpr (std::is_same_v<T, int16_t>) return FieldCategory::Int16;
    else if constexpr (std::is_same_v<T, uint16_t>) return FieldCategory::UInt16;
    else if constexpr (std::is_same_v<T, int32_t>) return FieldCategory::Int32;
    else if constexpr (std::is_same_v<T, uint32_t>) return FieldCategory::UInt32;
    else if constexpr (std::is_same_v<T, int64_t>) return FieldCategory::Int64;
    else if constexpr (std::is_same_v<T, uint64_t>) return FieldCategory::UInt64;
    else if constexpr (std::is_same_v<T, float>) return FieldCategory::Float;
    else if constexpr (std::is_same_v<T, double>) return FieldCategory::Double;
    else return FieldCategory::Custom;
}

template <class T>
concept ScalarField = ScalarCategory<T>() != FieldCategory::Custom;

// The Dictionary a type is or derives from (declared only, for deduction).
template <class K, class V, class H, class E>
Dictionary<K, V, H, E>* DictionaryBaseOf(Dictionary<K, V, H, E>*);
template <class D>
struct DictionaryParts;
template <class K, class V, class H, class E>
struct DictionaryParts<Dictionary<K, V, H, E>> {
    using Key = K;
    using Value = V;
};
template <class T>
concept DictionaryField = !HasOwnType<T> && requires(T* t) { Detail::DictionaryBaseOf(t); };
template <class T>
using DictionaryBase = std::remove_pointer_t<decltype(Detail::DictionaryBaseOf(static_cast<T*>(nullptr)))>;
} // namespace Detail

// Any other type: an opaque value copied by assignment. Modules specialise this
// for their own types.
template <class T>
struct FieldTrait {
    static FieldKind Describe() { return Detail::AssignedKind<T>(FieldCategory::Custom); }
};

template <class T>
    requires Detail::ScalarField<T>
struct FieldTrait<T> {
    static FieldKind Describe() { return Detail::AssignedKind<T>(Detail::ScalarCategory<T>()); }
};

template <>
struct FieldTrait<String> {
    static FieldKind Describe() { return Detail::AssignedKind<String>(FieldCategory::String); }
};

template <class T>
    requires std::is_enum_v<T>
struct FieldTrait<T> {
    static FieldKind Describe() {
        FieldKind k = Detail::AssignedKind<T>(FieldCategory::Enum);
        k.getInteger = [](const void* f) -> int64_t { return static_cast<int64_t>(*static_cast<const T*>(f)); };
        k.setInteger = [](void* f, int64_t v) { *static_cast<T*>(f) = static_cast<T>(v); };
        return k;
    }
};

// A registered record held by value: copied field by field through its table.
template <class T>
    requires(Detail::HasOwnType<T> && !std::is_base_of_v<Object, T>)
struct FieldTrait<T> {
    static FieldKind Describe() {
        FieldKind k;
        k.category = FieldCategory::Record;
        k.cppType = &typeid(T);
        k.type = [] { return &TypeOf<T>(); };
        k.copy = [](const void* src, void* dst, CopyContext& ctx) {
            Detail::CopyRecordFields(TypeOf<T>(), src, dst, ctx);
        };
        return k;
    }
};

// A list: copied element by element. (vector<bool> has no element addresses:
// it stays an opaque value.)
template <class E, class A>
    requires(!std::is_same_v<E, bool>)
struct FieldTrait<std::vector<E, A>> {
    using V = std::vector<E, A>;
    static FieldKind Describe() {
        FieldKind k;
        k.category = FieldCategory::List;
        k.cppType = &typeid(V);
        k.element = &KindOf<E>();
        k.copy = [](const void* src, void* dst, CopyContext& ctx) {
            const V& s = *static_cast<const V*>(src);
            V& d = *static_cast<V*>(dst);
            if (&s == &d) return;
            d.clear();
            d.resize(s.size());
            const FieldKind& e = KindOf<E>();
            for (std::size_t i = 0; i < s.size(); ++i) e.copy(&s[i], &d[i], ctx);
        };
        k.size = [](const void* list) { return static_cast<int32_t>(static_cast<const V*>(list)->size()); };
        k.resize = [](void* list, int32_t n) { static_cast<V*>(list)->resize(static_cast<std::size_t>(n < 0 ? 0 : n)); };
        k.at = [](void* list, int32_t i) -> void* { return &(*static_cast<V*>(list))[static_cast<std::size_t>(i)]; };
        return k;
    }
};

// A nullable reference to a list, a dictionary or a registered record: the copy is deep (a
// new list, a new record of the same most-derived type), as a clone's
// serialized data is.
template <class X>
    requires((Detail::HasOwnType<X> && !std::is_base_of_v<Object, X>) ||
             (requires { typename X::value_type; } && std::is_same_v<X, std::vector<typename X::value_type>>) ||
             Detail::DictionaryField<X>)
struct FieldTrait<std::shared_ptr<X>> {
    using P = std::shared_ptr<X>;
    static constexpr bool kRecord = Detail::HasOwnType<X>;

    // The registered most-derived type of the pointee (null when empty).
    static const TypeInfo* DynamicType(const void* field) {
        const X* x = static_cast<const P*>(field)->get();
        if (!x) return nullptr;
        if constexpr (kRecord) {
            if constexpr (std::is_polymorphic_v<X>) {
                if (typeid(*x) == typeid(X)) return &TypeOf<X>();
                const TypeInfo* t = TypeInfo::Find(typeid(*x));
                if (!t) Detail::ThrowUnregisteredType(typeid(*x));
                return t;
            } else {
                return &TypeOf<X>();
            }
        } else {
            return nullptr;
        }
    }

    static void Create(void* field, const TypeInfo* type) {
        P& p = *static_cast<P*>(field);
        if constexpr (kRecord) {
            const TypeInfo& declared = TypeOf<X>();
            const TypeInfo& t = type ? *type : declared;
            if (!t.Is(declared)) throw InvalidCastException(t.FullName() + " is not a " + declared.FullName());
            std::shared_ptr<void> made = t.CreateRecord();
            p = P(made, static_cast<X*>(t.Upcast(made.get(), declared)));
        } else {
            p = std::make_shared<X>();
        }
    }

    static FieldKind Describe() {
        FieldKind k;
        k.category = FieldCategory::Pointer;
        k.cppType = &typeid(P);
        k.element = &KindOf<X>();
        if constexpr (kRecord) k.type = [] { return &TypeOf<X>(); };
        k.get = [](const void* field) -> void* { return const_cast<X*>(static_cast<const P*>(field)->get()); };
        k.getDynamic = [](const void* field) -> void* {
            const X* x = static_cast<const P*>(field)->get();
            if constexpr (std::is_polymorphic_v<X>) return x ? const_cast<void*>(dynamic_cast<const void*>(x)) : nullptr;
            else return const_cast<X*>(x);
        };
        k.dynamicType = &DynamicType;
        k.create = &Create;
        k.reset = [](void* field) { static_cast<P*>(field)->reset(); };
        k.copy = [](const void* src, void* dst, CopyContext& ctx) {
            const P& s = *static_cast<const P*>(src);
            P& d = *static_cast<P*>(dst);
            if (&s == &d) return;
            if (!s) {
                d.reset();
                return;
            }
            if constexpr (kRecord) {
                const TypeInfo& t = *DynamicType(src);
                P fresh;
                Create(&fresh, &t);
                if constexpr (std::is_polymorphic_v<X>) {
                    // Both sides as pointers to their most-derived type, which is t.
                    Detail::CopyRecordFields(t, dynamic_cast<const void*>(s.get()), dynamic_cast<void*>(fresh.get()), ctx);
                } else {
                    Detail::CopyRecordFields(t, s.get(), fresh.get(), ctx);
                }
                d = std::move(fresh);
            } else {
                P fresh = std::make_shared<X>();
                KindOf<X>().copy(s.get(), fresh.get(), ctx);
                d = std::move(fresh);
            }
        };
        return k;
    }
};

// A dictionary (or a class derived from one, such as a named dictionary of
// sprites): copied entry by entry in enumeration order, keys and values through
// their own kinds, so references into what Instantiate copies are remapped. The
// copy has no free slots, as a dictionary rebuilt from its entries has none.
template <class T>
    requires Detail::DictionaryField<T>
struct FieldTrait<T> {
    using D = Detail::DictionaryBase<T>;
    using K = typename Detail::DictionaryParts<D>::Key;
    using V = typename Detail::DictionaryParts<D>::Value;

    static D& Of(void* field) { return *static_cast<T*>(field); }
    static const D& Of(const void* field) { return *static_cast<const T*>(field); }

    static FieldKind Describe() {
        FieldKind k;
        k.category = FieldCategory::Dictionary;
        k.cppType = &typeid(T);
        k.key = &KindOf<K>();
        k.element = &KindOf<V>();
        k.copy = [](const void* src, void* dst, CopyContext& ctx) {
            const D& s = Of(src);
            D& d = Of(dst);
            if (&s == &d) return;
            const FieldKind& keys = KindOf<K>();
            const FieldKind& values = KindOf<V>();
            D fresh;
            for (const auto& pair : s) {
                K key{};
                V value{};
                keys.copy(&pair.Key, &key, ctx);
                values.copy(&pair.Value, &value, ctx);
                fresh.Add(key, std::move(value));
            }
            d = std::move(fresh);
        };
        k.size = [](const void* dict) { return static_cast<int32_t>(Of(dict).Count()); };
        k.forEach = [](const void* dict, const std::function<void(const void*, const void*)>& fn) {
            for (const auto& pair : Of(dict)) fn(&pair.Key, &pair.Value);
        };
        k.add = [](void* dict, const std::function<void(void*, void*)>& fill) {
            K key{};
            V value{};
            fill(&key, &value);
            const FieldKind& keys = KindOf<K>();
            if (detail::IsNullKey(key) || (keys.category == FieldCategory::ObjectRef && !keys.getObject(&key))) {
                return DictionaryAdd::NullKey;
            }
            return Of(dict).TryAdd(key, std::move(value)) ? DictionaryAdd::Added : DictionaryAdd::DuplicateKey;
        };
        k.clear = [](void* dict) { Of(dict).Clear(); };
        return k;
    }
};

// A reference to an engine object: remapped into the copy when it points into
// what Instantiate copies, kept otherwise.
template <class T>
struct FieldTrait<Ref<T>> {
    using R = Ref<T>;
    static FieldKind Describe() {
        FieldKind k;
        k.category = FieldCategory::ObjectRef;
        k.cppType = &typeid(R);
        if constexpr (std::is_base_of_v<Object, T>) k.type = [] { return &TypeOf<T>(); };
        k.getObject = [](const void* field) -> Object* { return ToObject(static_cast<const R*>(field)->get()); };
        k.setObject = [](void* field, Object* value) -> bool {
            R& r = *static_cast<R*>(field);
            if (!value) {
                r.reset();
                return true;
            }
            T* t = dynamic_cast<T*>(value);
            if (!t) return false;
            r = R(std::shared_ptr<T>(SharedFrom(value), t));
            return true;
        };
        k.copy = [](const void* src, void* dst, CopyContext& ctx) {
            const R& s = *static_cast<const R*>(src);
            R& d = *static_cast<R*>(dst);
            T* original = s.get();
            if (!original) {
                d = s;  // null or destroyed stays as it is
                return;
            }
            Object* mapped = ctx.Remap(ToObject(original));
            if (mapped == ToObject(original)) {
                d = s;
                return;
            }
            T* t = dynamic_cast<T*>(mapped);
            d = t ? R(std::shared_ptr<T>(SharedFrom(mapped), t)) : R();
        };
        return k;
    }

private:
    static Object* ToObject(T* t) {
        if (!t) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return t;
        else return dynamic_cast<Object*>(t);
    }
};

// ---------------------------------------------------------------------------

template <class T>
template <class Base>
const TypeInfo& TypeBuilder<T>::Build(std::string_view name, std::string_view ns, void (*describe)(TypeBuilder&)) {
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "the declared base is not a base class");
    TypeInfo* info = TypeInfo::Create(name, ns, typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        info->base_ = &TypeOf<Base>();
        info->toBase_ = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
    }
    constexpr bool isObject = std::is_base_of_v<Object, T>;
    info->isObject_ = isObject;
    info->isComponent_ = std::is_base_of_v<Component, T>;
    info->isMonoBehaviour_ = std::is_base_of_v<MonoBehaviour, T>;
    info->isTransform_ = std::is_base_of_v<Transform, T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->createRecord_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        if constexpr (isObject) {
            info->createObject_ = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
        }
    }
    if constexpr (isObject) {
        info->fromObject_ = [](Object* obj) -> void* { return static_cast<T*>(obj); };
    }
    const TypeInfo& registered = TypeInfo::Register(info);
    if (describe && &registered == info) {
        TypeBuilder builder(info);
        describe(builder);
    }
    return registered;
}

namespace Detail {
template <class T>
const TypeInfo& ImplicitType() {
    static const TypeInfo& info = [] () -> const TypeInfo& {
        String name = DemangledName(typeid(T));
        std::string full = name.str();
        std::string shortName = full;
        std::string ns;
        if (auto pos = full.rfind("::"); pos != std::string::npos && full.find('<') == std::string::npos) {
            shortName = full.substr(pos + 2);
            ns = full.substr(0, pos);
            for (std::size_t i = ns.find("::"); i != std::string::npos; i = ns.find("::")) ns.replace(i, 2, ".");
        }
        if constexpr (HasRegisteredBase<T>) {
            return TypeBuilder<T>::template Build<typename T::EngineSelf>(shortName, ns, nullptr);
        } else {
            return TypeBuilder<T>::template Build<void>(shortName, ns, nullptr);
        }
    }();
    return info;
}
} // namespace Detail

} // namespace Engine
