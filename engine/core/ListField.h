#pragma once
// The field kind of an Engine::List: a list like std::vector, so documents
// write and read it as a JSON array (object references in it as local ids or
// asset keys) and Instantiate copies it element by element, remapping the
// references that point into the copied tree. Without it a List member is an
// opaque value: no JSON encoding, and a copy that still names the original's
// objects.
//
// Include this header in the source that registers a List member (before
// type.Field sees it), so that the member's kind is this one.
#include <cstdint>
#include <utility>

#include "engine/core/List.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

template <class E>
struct FieldTrait<List<E>> {
    using L = List<E>;
    static FieldKind Describe() {
        FieldKind k;
        k.category = FieldCategory::List;
        k.cppType = &typeid(L);
        k.element = &KindOf<E>();
        k.copy = [](const void* src, void* dst, CopyContext& ctx) {
            const L& s = *static_cast<const L*>(src);
            L& d = *static_cast<L*>(dst);
            if (&s == &d) return;
            const FieldKind& e = KindOf<E>();
            L fresh;
            for (int32_t i = 0; i < s.Count(); ++i) {
                E value{};
                e.copy(&s[i], &value, ctx);
                fresh.Add(std::move(value));
            }
            d = std::move(fresh);
        };
        k.size = [](const void* list) { return static_cast<const L*>(list)->Count(); };
        k.resize = [](void* list, int32_t n) {
            L& l = *static_cast<L*>(list);
            if (n < 0) n = 0;
            if (l.Count() > n) l.RemoveRange(n, l.Count() - n);
            while (l.Count() < n) l.Add(E{});
        };
        k.at = [](void* list, int32_t i) -> void* { return &(*static_cast<L*>(list))[i]; };
        return k;
    }
};

} // namespace Engine
