/*
 * Gives the engine's value types their JSON encodings by placing a write and a read function in
 * the field kind of each type. FieldWriter and FieldReader hand those functions an untyped field
 * pointer, which As casts back to the type the pair was installed for. Most pairs describe an
 * object member by member, and the order of the Member calls in a write function is the order in
 * the JSON. EnsureEngineKinds has to run before these kinds are first written or read.
 */
#include "engine/json/JsonKinds.h"

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector3Int.h"
#include "engine/json/FieldReader.h"
#include "engine/json/FieldWriter.h"

namespace Engine {

namespace {

// Nothing checks the cast: `field` must really point to a T, which holds as long as a function is
// installed only under the type it casts to.
template <class T>
const T& As(const void* field) {
    return *static_cast<const T*>(field);
}
template <class T>
T& As(void* field) {
    return *static_cast<T*>(field);
}

// Fills the slots for each type. The readers that bind a reference to the live field pass its
// members straight to Member, so a member missing from the JSON keeps its current value. Write and
// read functions of a pair must use the same member names.
void Install() {
    JsonKinds::Set<Vector2>(
        [](const void* f, FieldWriter& w) {
            const auto& v = As<Vector2>(f);
            w.Member("x", v.x);
            w.Member("y", v.y);
        },
        [](void* f, FieldReader& r) {
            auto& v = As<Vector2>(f);
            r.ExpectObject();
            r.Member("x", v.x);
            r.Member("y", v.y);
        });
    JsonKinds::Set<Vector3>(
        [](const void* f, FieldWriter& w) {
            const auto& v = As<Vector3>(f);
            w.Member("x", v.x);
            w.Member("y", v.y);
            w.Member("z", v.z);
        },
        [](void* f, FieldReader& r) {
            auto& v = As<Vector3>(f);
            r.ExpectObject();
            r.Member("x", v.x);
            r.Member("y", v.y);
            r.Member("z", v.z);
        });
    JsonKinds::Set<Vector2Int>(
        [](const void* f, FieldWriter& w) {
            const auto& v = As<Vector2Int>(f);
            w.Member("x", v.x);
            w.Member("y", v.y);
        },
        [](void* f, FieldReader& r) {
            auto& v = As<Vector2Int>(f);
            r.ExpectObject();
            r.Member("x", v.x);
            r.Member("y", v.y);
        });
    JsonKinds::Set<Vector3Int>(
        [](const void* f, FieldWriter& w) {
            const auto& v = As<Vector3Int>(f);
            w.Member("x", v.x);
            w.Member("y", v.y);
            w.Member("z", v.z);
        },
        [](void* f, FieldReader& r) {
            auto& v = As<Vector3Int>(f);
            r.ExpectObject();
            r.Member("x", v.x);
            r.Member("y", v.y);
            r.Member("z", v.z);
        });
    JsonKinds::Set<Quaternion>(
        [](const void* f, FieldWriter& w) {
            const auto& q = As<Quaternion>(f);
            w.Member("x", q.x);
            w.Member("y", q.y);
            w.Member("z", q.z);
            w.Member("w", q.w);
        },
        [](void* f, FieldReader& r) {
            auto& q = As<Quaternion>(f);
            r.ExpectObject();
            r.Member("x", q.x);
            r.Member("y", q.y);
            r.Member("z", q.z);
            r.Member("w", q.w);
        });
    JsonKinds::Set<Color>(
        [](const void* f, FieldWriter& w) {
            const auto& c = As<Color>(f);
            w.Member("r", c.r);
            w.Member("g", c.g);
            w.Member("b", c.b);
            w.Member("a", c.a);
        },
        [](void* f, FieldReader& r) {
            auto& c = As<Color>(f);
            r.ExpectObject();
            r.Member("r", c.r);
            r.Member("g", c.g);
            r.Member("b", c.b);
            r.Member("a", c.a);
        });
    JsonKinds::Set<Rect>(
        [](const void* f, FieldWriter& w) {
            const auto& rect = As<Rect>(f);
            w.Member("x", rect.x());
            w.Member("y", rect.y());
            w.Member("width", rect.width());
            w.Member("height", rect.height());
        },
        [](void* f, FieldReader& r) {
            auto& rect = As<Rect>(f);
            r.ExpectObject();
            // The rect is read and rebuilt through its accessors and constructor, so the locals
            // start from the current values. Reading {"width": 5} over Rect(1, 2, 3, 4) gives
            // Rect(1, 2, 5, 4).
            float x = rect.x(), y = rect.y(), width = rect.width(), height = rect.height();
            r.Member("x", x);
            r.Member("y", y);
            r.Member("width", width);
            r.Member("height", height);
            // Assigned last, so an exception from any of the four reads leaves the rect as it was.
            rect = Rect(x, y, width, height);
        });
    JsonKinds::Set<Bounds>(
        [](const void* f, FieldWriter& w) {
            const auto& b = As<Bounds>(f);
            // Member looks up the kind of Vector3, so center and extents are written as nested {x,
            // y, z} objects by the functions installed above.
            w.Member("center", b.center());
            w.Member("extents", b.extents());
        },
        [](void* f, FieldReader& r) {
            auto& b = As<Bounds>(f);
            r.ExpectObject();
            // Both start from the current values and are stored only after both reads are done. A
            // JSON object holding just "center" therefore writes the old extents back.
            Vector3 center = b.center(), extents = b.extents();
            r.Member("center", center);
            r.Member("extents", extents);
            b.center(center);
            b.extents(extents);
        });
    // The mask is the whole value, not a member: the writer assigns the bare integer and the
    // reader hands the current JSON value on to Read.
    JsonKinds::Set<LayerMask>(
        [](const void* f, FieldWriter& w) { w.value() = As<LayerMask>(f).m_Mask; },
        [](void* f, FieldReader& r) { r.Read(r.value(), As<LayerMask>(f).m_Mask); });
    // std::vector<bool> packs its elements into bits, so an element has no address that could be
    // passed on as a field pointer. The list is therefore encoded as a whole here.
    JsonKinds::Set<std::vector<bool>>(
        [](const void* f, FieldWriter& w) {
            JsonValue array = JsonValue::array();
            for (bool b : As<std::vector<bool>>(f)) array.push_back(b);
            w.value() = std::move(array);
        },
        [](void* f, FieldReader& r) {
            const JsonValue& v = r.value();
            auto& list = As<std::vector<bool>>(f);
            // Null reads as an empty list, while an empty list is written as [].
            if (v.is_null()) {
                list.clear();
                return;
            }
            if (!v.is_array()) r.Fail("an array of booleans");
            // Built aside and moved in at the end, so [true, 1] fails on its second element
            // without changing the existing list.
            std::vector<bool> out;
            out.reserve(v.size());
            for (const auto& e : v) {
                if (!e.is_boolean()) r.Fail("an array of booleans");
                out.push_back(e.get<bool>());
            }
            list = std::move(out);
        });
}

} // namespace

void JsonKinds::EnsureEngineKinds() {
    // A local static is initialised once, even when several threads arrive together, and later
    // calls skip Install. The comma expression only supplies a value to initialise it with.
    // Running Install again would overwrite any encoding set for these types in the meantime.
    static const bool installed = (Install(), true);
    (void)installed;
}

} // namespace Engine
