#include "engine/geometry/EarClipping.h"

#include <algorithm>

namespace Engine {

namespace {

// x inside the counter-clockwise triangle a, b, c or on its border.
bool InsideOrOn(Vector2 a, Vector2 b, Vector2 c, Vector2 x) {
    return EarClipping::Cross(a, b, x) >= 0.0 && EarClipping::Cross(b, c, x) >= 0.0 &&
           EarClipping::Cross(c, a, x) >= 0.0;
}

} // namespace

double EarClipping::SignedArea(std::span<const Vector2> ring) {
    if (ring.size() < 3) return 0.0;
    // Fan from the first point: keeps the products small when the ring lies far
    // from the origin.
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) twice += Cross(ring[0], ring[i], ring[i + 1]);
    return twice * 0.5;
}

std::vector<int32_t> EarClipping::Triangulate(std::span<const Vector2> ring) {
    // Distinct consecutive points, the closing repeat dropped.
    std::vector<int32_t> idx;
    idx.reserve(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (!idx.empty() && ring[static_cast<std::size_t>(idx.back())].Equals(ring[i])) continue;
        idx.push_back(static_cast<int32_t>(i));
    }
    while (idx.size() > 1 && ring[static_cast<std::size_t>(idx.front())].Equals(ring[static_cast<std::size_t>(idx.back())]))
        idx.pop_back();
    if (idx.size() < 3) return {};

    auto at = [&](int32_t k) { return ring[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])]; };

    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < idx.size(); ++i)
        twice += Cross(at(0), at(static_cast<int32_t>(i)), at(static_cast<int32_t>(i + 1)));
    // Work counter-clockwise; a clockwise ring is walked backwards.
    if (twice < 0.0) std::reverse(idx.begin(), idx.end());

    const int32_t n = static_cast<int32_t>(idx.size());
    std::vector<int32_t> prev(static_cast<std::size_t>(n)), next(static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        prev[static_cast<std::size_t>(k)] = (k + n - 1) % n;
        next[static_cast<std::size_t>(k)] = (k + 1) % n;
    }
    auto P = [&](int32_t k) { return prev[static_cast<std::size_t>(k)]; };
    auto N = [&](int32_t k) { return next[static_cast<std::size_t>(k)]; };

    std::vector<int32_t> out;
    out.reserve(static_cast<std::size_t>(3 * (n - 2)));
    auto emit = [&](int32_t a, int32_t b, int32_t c) {
        out.push_back(idx[static_cast<std::size_t>(a)]);
        out.push_back(idx[static_cast<std::size_t>(b)]);
        out.push_back(idx[static_cast<std::size_t>(c)]);
    };
    auto unlink = [&](int32_t k) {
        next[static_cast<std::size_t>(P(k))] = N(k);
        prev[static_cast<std::size_t>(N(k))] = P(k);
    };
    auto turn = [&](int32_t k) { return Cross(at(P(k)), at(k), at(N(k))); };

    // An ear: a strictly convex corner whose triangle holds no other remaining
    // vertex, not even on its border (a vertex on the new diagonal would make
    // the rest degenerate). Points at a corner's position (a ring touching
    // itself) do not block.
    auto isEar = [&](int32_t k) {
        int32_t p = P(k), q = N(k);
        Vector2 a = at(p), b = at(k), c = at(q);
        if (Cross(a, b, c) <= 0.0) return false;
        for (int32_t m = N(q); m != p; m = N(m)) {
            Vector2 x = at(m);
            if (x.Equals(a) || x.Equals(b) || x.Equals(c)) continue;
            if (InsideOrOn(a, b, c, x)) return false;
        }
        return true;
    };

    int32_t remaining = n;
    int32_t start = 0;
    while (remaining > 3) {
        int32_t ear = -1;
        int32_t k = start;
        for (int32_t i = 0; i < remaining; ++i, k = N(k)) {
            if (isEar(k)) {
                ear = k;
                break;
            }
        }
        if (ear >= 0) {
            emit(P(ear), ear, N(ear));
            start = N(ear);
            unlink(ear);
            --remaining;
            continue;
        }
        // No proper ear: the ring is not simple. Drop a flat corner (a spike or
        // a straight run), else clip any convex corner, else drop a corner:
        // each pass removes one vertex, so the loop always ends.
        int32_t pick = -1;
        k = start;
        for (int32_t i = 0; i < remaining && pick < 0; ++i, k = N(k)) {
            if (turn(k) == 0.0) pick = k;
        }
        if (pick >= 0) {
            start = N(pick);
            unlink(pick);
            --remaining;
            continue;
        }
        k = start;
        for (int32_t i = 0; i < remaining && pick < 0; ++i, k = N(k)) {
            if (turn(k) > 0.0) pick = k;
        }
        if (pick >= 0) emit(P(pick), pick, N(pick));
        else pick = start;
        start = N(pick);
        unlink(pick);
        --remaining;
    }
    if (remaining == 3 && turn(start) > 0.0) emit(P(start), start, N(start));
    return out;
}

} // namespace Engine
