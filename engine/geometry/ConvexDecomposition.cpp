/*
 * Splits a simple outline into convex pieces with a limited number of corners. Decompose gets
 * triangles from EarClipping, records which triangles share an edge, and merges neighbours across
 * those edges while the result stays convex. During merging, pieces are lists of indices into the
 * ring, and a parent table tells which piece a triangle now belongs to. The surviving pieces are
 * turned into points and passed through CleanPiece; those it refuses are left out of the result.
 */
#include "engine/geometry/ConvexDecomposition.h"

#include <cmath>
#include <numeric>
#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/geometry/EarClipping.h"

namespace Engine {

namespace {

// Widens before subtracting, so the difference and squares are computed in double.
double DistanceSq(Vector2 a, Vector2 b) {
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Gives both directions of an edge the same key: (5, 2) and (2, 5) both put 5 in the high half and
// 2 in the low half. Decompose unpacks the ends from these halves.
uint64_t EdgeKey(int32_t a, int32_t b) {
    uint32_t lo = static_cast<uint32_t>(a < b ? a : b);
    uint32_t hi = static_cast<uint32_t>(a < b ? b : a);
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

// Returns piece.size() when v is absent, which callers must test before indexing.
std::size_t IndexOf(const std::vector<int32_t>& piece, int32_t v) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == v) return i;
    }
    return piece.size();
}

} // namespace

// Expects counter-clockwise corners. The piece is replaced only on success; on false it keeps its
// original points.
bool ConvexDecomposition::CleanPiece(std::vector<Vector2>& piece, const Options& options) {
    const double weld = options.weldDistance > 0.0f ? options.weldDistance : 0.0;
    const double weldSq = weld * weld;

    std::vector<Vector2> kept;
    kept.reserve(piece.size());
    for (Vector2 p : piece) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        // Measures from the last kept point, so small steps cannot add up unnoticed: with weld
        // 0.1, x = 0, 0.06, 0.12 keeps 0 and 0.12. Equals is needed for a weld of 0, where the
        // strict < matches nothing.
        if (!kept.empty() && (DistanceSq(kept.back(), p) < weldSq || kept.back().Equals(p))) continue;
        kept.push_back(p);
    }
    // The outline is closed, so the last point is also a neighbour of the first; the first one
    // stays.
    while (kept.size() > 1 && (DistanceSq(kept.front(), kept.back()) < weldSq || kept.front().Equals(kept.back())))
        kept.pop_back();

    // Straight corners (within half the weld distance of their chord) go; a
    // corner that turns the wrong way by more than that means the piece was
    // not convex, and it is refused rather than hulled.
    bool changed = true;
    // Removing a corner changes the turns of its neighbours, so the scan restarts after each
    // removal. Each repeat has one corner less, so the loop ends.
    while (changed && kept.size() >= 3) {
        changed = false;
        for (std::size_t k = 0; k < kept.size() && kept.size() >= 3; ++k) {
            Vector2 a = kept[(k + kept.size() - 1) % kept.size()];
            Vector2 b = kept[k];
            Vector2 c = kept[(k + 1) % kept.size()];
            double cross = EarClipping::Cross(a, b, c);
            double chord = std::sqrt(DistanceSq(a, c));
            // The cross product equals chord length times the corner's distance from the chord.
            // With weld 0.1 and chord 10 the slack is 0.5, which is a distance of 0.05.
            double slack = 0.5 * weld * chord;
            if (cross > slack) continue;
            if (cross < -slack) return false;
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
            changed = true;
            break;
        }
    }
    if (kept.size() < 3 || kept.size() > static_cast<std::size_t>(options.maxVertices)) return false;
    double area = EarClipping::SignedArea(kept);
    // The negated test also rejects a NaN area, besides zero and clockwise outlines.
    if (!(area > 0.0) || area < options.minArea) return false;
    piece = std::move(kept);
    return true;
}

std::vector<std::vector<Vector2>> ConvexDecomposition::Decompose(std::span<const Vector2> ring, const Options& options) {
    if (options.maxVertices < 3) throw ArgumentException("A convex piece needs at least 3 vertices.");
    std::vector<int32_t> tris = EarClipping::Triangulate(ring);
    const std::size_t count = tris.size() / 3;

    // Each triangle starts as its own piece and its own parent.
    std::vector<std::vector<int32_t>> pieces(count);
    std::vector<int32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    // Each undirected edge with the triangles on its sides; an edge with two is a diagonal.
    std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> sides;
    std::vector<uint64_t> diagonals;
    for (std::size_t t = 0; t < count; ++t) {
        pieces[t] = {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]};
        for (int e = 0; e < 3; ++e) {
            uint64_t key = EdgeKey(tris[3 * t + e], tris[3 * t + (e + 1) % 3]);
            auto [it, inserted] = sides.try_emplace(key, static_cast<int32_t>(t), -1);
            // Only the second triangle on an edge fills the empty slot (-1), so a diagonal is
            // listed once. The list also fixes the merge order independently of the hash map.
            if (!inserted && it->second.second < 0) {
                it->second.second = static_cast<int32_t>(t);
                diagonals.push_back(key);
            }
        }
    }
    // Follows parents to the piece that now holds triangle x, shortening the path on the way so
    // later lookups are quicker.
    auto find = [&](int32_t x) {
        while (parent[static_cast<std::size_t>(x)] != x) {
            parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
            x = parent[static_cast<std::size_t>(x)];
        }
        return x;
    };
    auto pt = [&](int32_t i) { return ring[static_cast<std::size_t>(i)]; };

    // Hertel-Mehlhorn: drop every diagonal whose removal keeps the union convex
    // and within the vertex limit.
    for (uint64_t key : diagonals) {
        // These are the original triangles; either may have been merged since, so find supplies
        // the current pieces.
        auto [t1, t2] = sides[key];
        int32_t pi = find(t1), qi = find(t2);
        if (pi == qi) continue;
        std::vector<int32_t>& P = pieces[static_cast<std::size_t>(pi)];
        std::vector<int32_t>& Q = pieces[static_cast<std::size_t>(qi)];
        int32_t u = static_cast<int32_t>(key & 0xffffffffu);
        int32_t w = static_cast<int32_t>(key >> 32);
        // Orient the shared edge as a -> b in P (so b -> a in Q).
        std::size_t iu = IndexOf(P, u);
        if (iu == P.size()) continue;
        int32_t a = u, b = w;
        if (P[(iu + 1) % P.size()] != w) std::swap(a, b);
        std::size_t ia = IndexOf(P, a);
        std::size_t jb = IndexOf(Q, b);
        // Earlier merges can drop a straight corner, so the shared edge may no longer be intact in
        // both pieces. The diagonal is then kept.
        if (ia == P.size() || jb == Q.size() || P[(ia + 1) % P.size()] != b || Q[(jb + 1) % Q.size()] != a) continue;

        const std::size_t np = P.size(), nq = Q.size();
        Vector2 A = pt(a), B = pt(b);
        // Removing the edge changes the corners only at a and b, so checking the turn at these two
        // is enough to keep the union convex.
        int32_t beforeA = P[(ia + np - 1) % np];
        int32_t afterA = Q[(jb + 2) % nq];
        int32_t beforeB = Q[(jb + nq - 1) % nq];
        int32_t afterB = P[(ia + 2) % np];
        double turnA = EarClipping::Cross(pt(beforeA), A, pt(afterA));
        double turnB = EarClipping::Cross(pt(beforeB), B, pt(afterB));
        if (turnA < 0.0 || turnB < 0.0) continue;
        // Both pieces contain a and b, hence minus 2: two triangles give 3 + 3 - 2 = 4. An end
        // that becomes exactly straight is dropped as well.
        std::size_t merged = np + nq - 2 - (turnA == 0.0 ? 1 : 0) - (turnB == 0.0 ? 1 : 0);
        if (merged > static_cast<std::size_t>(options.maxVertices)) continue;

        // b, P's corners after b around to a, then Q's corners after a up to b.
        std::vector<int32_t> out;
        out.reserve(merged);
        // With P = {0, 1, 2}, Q = {0, 2, 3}, a = 2 and b = 0, this loop adds 0, 1, 2 and the next
        // adds 3.
        for (std::size_t k = 1; k <= np; ++k) {
            int32_t v = P[(ia + k) % np];
            if ((v == a && turnA == 0.0) || (v == b && turnB == 0.0)) continue;
            out.push_back(v);
        }
        for (std::size_t k = 2; k < nq; ++k) out.push_back(Q[(jb + k) % nq]);
        // P is still read while out is built, so it is replaced only now. Q is emptied and its
        // parent set to P's, which sends later lookups of its triangles there.
        P = std::move(out);
        Q.clear();
        parent[static_cast<std::size_t>(qi)] = pi;
    }

    std::vector<std::vector<Vector2>> result;
    for (std::size_t t = 0; t < count; ++t) {
        // Only a triangle that is its own parent still owns a piece; the others were absorbed.
        if (find(static_cast<int32_t>(t)) != static_cast<int32_t>(t) || pieces[t].empty()) continue;
        std::vector<Vector2> piece;
        piece.reserve(pieces[t].size());
        for (int32_t i : pieces[t]) piece.push_back(pt(i));
        if (CleanPiece(piece, options)) result.push_back(std::move(piece));
    }
    return result;
}

} // namespace Engine
