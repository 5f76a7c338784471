#pragma once
// JSON encodings of field kinds that are not plain numbers, strings, lists or
// registered records. A module gives a value type of its own an encoding with
// JsonKinds::Set<T>(write, read) (or fills the write and read slots in its
// FieldTrait specialisation). The engine's value types get theirs here:
//   Vector2 {x, y}, Vector3 {x, y, z}, Vector2Int {x, y}, Vector3Int {x, y, z},
//   Quaternion {x, y, z, w}, Color {r, g, b, a}, Rect {x, y, width, height},
//   Bounds {center, extents}, LayerMask as its integer, a list of bools as an
//   array of booleans.
// Reading one keeps the current value of each member the JSON leaves out.
#include "engine/core/TypeInfo.h"

namespace Engine {

struct JsonKinds {
    template <class T>
    static void Set(FieldWriteFn write, FieldReadFn read) {
        FieldKind& kind = KindOf<T>();
        kind.write = write;
        kind.read = read;
    }
    // Installs the engine value types' encodings once; every writer and reader calls it.
    static void EnsureEngineKinds();
};

} // namespace Engine
