/*
 * Computes the hash that also decides equality, and a readable text of the point.
 */
#include "kelmo/containers/HashVector.h"

#include "engine/core/Mathf.h"
#include "engine/text/Format.h"

namespace Kelmo {

namespace {
constexpr const char* kPointFormat = "({0}, {1}) #{2}";
}

int32_t HashVector::GetHashCode(Engine::Vector2 vector, float scale) {
    using Engine::Mathf;
    // Unsigned arithmetic: the combination is meant to wrap.
    uint32_t a = static_cast<uint32_t>(Mathf::RoundToInt(vector.x * 1000.0f * scale)) + 1073741823u;
    uint32_t b = static_cast<uint32_t>(Mathf::RoundToInt(vector.y * 1000.0f * scale)) + 1073741823u;
    // The shift and add multiply a by 33, making order matter: at scale 1, (1, 2) gives 34568 and
    // (2, 1) gives 66120.
    return static_cast<int32_t>(((a << 5) + a) ^ b);
}

Engine::String HashVector::ToString() const {
    using Engine::Mathf;
    // Coordinates print as whole numbers, so distinct points may differ only in the hash shown.
    return Engine::Format(kPointFormat, Mathf::RoundToInt(vector.x), Mathf::RoundToInt(vector.y), GetHashCode());
}

} // namespace Kelmo
