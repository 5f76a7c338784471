/*
 * Fills the soft outline with a Penrose tiling of thick and thin rhombs, built in its own units
 * and scaled to the generator's at the end. GenerateOutlines places a first rhomb, then takes
 * pending corners in turn; SolveCorner adds rhombs round a corner until its gap closes, and
 * AddShape places or refuses each one. Rhombs meet through shared Corner objects, whose two
 * pending lines bound the gap still open. Placed rhombs are not taken back: a corner that cannot
 * be closed ends the attempt, and the next one starts from nothing.
 */
#include "game/battle/beast/ScalePattern_PenroseP3.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "kelmo/helpers/ZeRereCollections.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

namespace {

using Engine::Vector2;

Engine::Vector3 ToWorld(Engine::Transform* transform, Vector2 point) {
    const Engine::Vector3 local(point);
    return transform != nullptr ? transform->TransformPoint(local) : local;
}

int32_t WholeDegrees(float degrees) { return Engine::Mathf::RoundToInt(degrees); }

// Two rhombs overlap when no side direction of either separates them. Sides
// that lie together, or corners that touch, overlap by float noise only.
bool Overlap(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b) {
    // Spans of 0 to 1 and 0.995 to 2 share only 0.005 and count as apart.
    constexpr float kTouch = 0.01f;
    for (const auto* rhomb : {&a, &b}) {
        // Opposite sides of a rhomb are parallel, so two sides give both of its normals. Four axes
        // in all are enough to decide for two convex shapes.
        for (std::size_t side = 0; side < 2; ++side) {
            const Vector2 along = (*rhomb)[side + 1] - (*rhomb)[side];
            const Vector2 normal = Vector2(-along.y, along.x).normalized();
            float minA = Vector2::Dot(a[0], normal), maxA = minA;
            float minB = Vector2::Dot(b[0], normal), maxB = minB;
            for (std::size_t k = 1; k < 4; ++k) {
                const float pa = Vector2::Dot(a[k], normal);
                const float pb = Vector2::Dot(b[k], normal);
                minA = std::min(minA, pa);
                maxA = std::max(maxA, pa);
                minB = std::min(minB, pb);
                maxB = std::max(maxB, pb);
            }
            if (std::min(maxA, maxB) - std::max(minA, minB) <= kTouch) return false;
        }
    }
    return true;
}

} // namespace

// --- side kinds and the two rhombs ---

ScalePattern_PenroseP3::SideId ScalePattern_PenroseP3::GetMatchingSide(SideId kind) {
    switch (kind) {
        case SideId::A1: return SideId::A2;
        case SideId::A2: return SideId::A1;
        case SideId::B1: return SideId::B2;
        case SideId::B2: return SideId::B1;
        default: return SideId::None;
    }
}

// Each side carries a single (A) or double (B) arrow; kind 1 points along the
// counter-clockwise walk and kind 2 against it, so two rhombs sharing a side
// (walked in opposite directions) agree only as 1 against 2. In the thick rhomb
// the single arrows leave one acute corner and the double arrows enter the
// other; in the thin rhomb the single arrows leave one obtuse corner and the
// double arrows enter the other. The turn after a side is 180 minus the
// interior angle of the corner it reaches.
const ScalePattern_PenroseP3::ShapeDef& ScalePattern_PenroseP3::ThickRhomb() {
    // ids[k] is the side from corner k to corner k + 1 and angles[k] the turn after it, so the two
    // lists must stay in step. The turns add up to 360, and AddShape uses them as whole steps of
    // 36 degrees: 2, 3, 2, 3.
    static const ShapeDef def{{SideId::A1, SideId::B1, SideId::B2, SideId::A2}, {72.0f, 108.0f, 72.0f, 108.0f}};
    return def;
}

const ScalePattern_PenroseP3::ShapeDef& ScalePattern_PenroseP3::ThinRhomb() {
    // These turns are 1, 4, 1 and 4 steps of 36 degrees. As in the thick rhomb, each side kind
    // occurs once, so a wanted kind names exactly one side.
    static const ShapeDef def{{SideId::A2, SideId::A1, SideId::B1, SideId::B2}, {36.0f, 144.0f, 36.0f, 144.0f}};
    return def;
}

// --- Line ---

float ScalePattern_PenroseP3::Line::angle() const {
    return Kelmo::ZeRere2D::GetAngle(end->position - start->position);
}

// Gives the heading of the line as seen from one of its ends, pointing away from that corner. Ends
// are compared by pointer, which works because rhombs meeting at a place share one Corner.
float ScalePattern_PenroseP3::Line::GetRelativeAngle(const Corner* corner) const {
    if (corner == start) return angle();
    if (corner == end) return Kelmo::ZeRere::WrapAngle(angle() + 180.0f);
    Engine::Debug::LogError("Penrose pattern: the corner at " +
                            Describe(corner != nullptr ? corner->position : Vector2()) +
                            " is not an end of the line from " + Describe(start->position) + " to " +
                            Describe(end->position) + ".");
    return 0.0f;
}

bool ScalePattern_PenroseP3::Line::DoesMatch(const Line* other) const {
    if (other == nullptr) return false;
    // Two rhombs walk a shared side in opposite directions, so the crossed comparison is the one
    // that finds ordinary neighbours.
    return (start == other->start && end == other->end) || (start == other->end && end == other->start);
}

void ScalePattern_PenroseP3::Line::DrawGizmos(Engine::Transform* transform, Vector2 shapeCenter) const {
    Engine::Color color = Engine::Color::black();
    const Engine::Color faded = Engine::Color::white();
    switch (id) {
        case SideId::A1: color = Engine::Color::Lerp(Engine::Color::red(), faded, 0.75f); break;
        case SideId::A2: color = Engine::Color::red(); break;
        case SideId::B1: color = Engine::Color::Lerp(Engine::Color::green(), faded, 0.75f); break;
        case SideId::B2: color = Engine::Color::green(); break;
        default: break;
    }
    Engine::Gizmos::color(color);
    // Pulling both ends five percent towards the centre keeps the coinciding sides of two
    // neighbours visible as separate lines.
    const Vector2 from = Vector2::Lerp(start->position, shapeCenter, 0.05f);
    const Vector2 to = Vector2::Lerp(end->position, shapeCenter, 0.05f);
    Engine::Gizmos::DrawLine(ToWorld(transform, from), ToWorld(transform, to));
}

// --- Shape ---

ScalePattern::Path ScalePattern_PenroseP3::Shape::GetOutline(float scale) const {
    Path outline;
    // Each line starts where the one before it ends, so the start points alone give every corner
    // once.
    for (const auto& line : lines) outline.Add(line->start->position * scale);
    return outline;
}

void ScalePattern_PenroseP3::Shape::DrawGizmos(Engine::Transform* transform) const {
    Vector2 sum;
    for (const auto& line : lines) sum += line->start->position + line->end->position;
    // Each of the four corners was added twice, once as a start and once as an end, hence the 8.
    const Vector2 center = sum / 8.0f;
    for (const auto& line : lines) line->DrawGizmos(transform, center);
}

// --- Corner ---

bool ScalePattern_PenroseP3::Corner::IsAcute() const {
    // The open gap runs counter-clockwise from pendingLine1 to pendingLine2. With readings of 170
    // and -118 the difference is -288, which becomes 72 and counts as acute. Without both lines
    // there is no gap to measure.
    if (pendingLine1 == nullptr || pendingLine2 == nullptr) return false;
    float gap = pendingLine2->GetRelativeAngle(this) - pendingLine1->GetRelativeAngle(this);
    if (gap < 0.0f) gap += 360.0f;
    return gap < 90.0f;
}

bool ScalePattern_PenroseP3::Corner::IsValidNewAngle(float angle) const {
    if (isSolved) return false;
    if (pendingLine1 == nullptr || pendingLine2 == nullptr) return true;
    // The covered part runs counter-clockwise from pendingLine2 to pendingLine1.
    // Angles are compared in whole degrees, measured from pendingLine2: the
    // tiling's directions are its first heading plus multiples of 36, so the
    // differences are close to whole numbers whatever that heading is, where
    // the angles themselves may sit on a rounding edge (a heading of 0.5).
    const float lo = pendingLine2->GetRelativeAngle(this);
    int32_t hi = WholeDegrees(pendingLine1->GetRelativeAngle(this) - lo);
    if (hi < 0) hi += 360;
    const int32_t b = WholeDegrees(angle - lo);
    // With pendingLine2 at 10 degrees and pendingLine1 at 118, hi is 108. A side at 46 gives b =
    // 36 and falls in the covered part, while sides at 10 and 118 give 0 and 108 and pass, since a
    // new rhomb may share a boundary side. The second test catches the same directions when b came
    // out negative.
    const bool inside = (0 < b && b < hi) || (0 < b + 360 && b + 360 < hi);
    return !inside;
}

// Takes the two lines of a new rhomb at this corner in two calls. The first call only remembers
// its line; the second updates the gap. AddShape sends the line ending here first, so pendingLine1
// stays a line that ends at this corner and pendingLine2 one that starts here. The pointers do not
// own the lines, which belong to their Shape.
void ScalePattern_PenroseP3::Corner::AddLine(Line* line) {
    if (isSolved) {
        Engine::Debug::LogError("Penrose pattern: a line from " + Describe(line->start->position) + " to " +
                                Describe(line->end->position) + " reached the closed corner at " +
                                Describe(position) + ".");
    }
    if (!pairStarted) {
        pairStarted = true;
        lines.push_back(line);
        return;
    }
    // The line and the one before it belong to the same new shape, which covers
    // the sweep between them.
    Line* last = lines.back();
    if (pendingLine1 == nullptr) {
        pendingLine1 = last;
        pendingLine2 = line;
    } else {
        // A shape lying against a gap boundary moves that boundary to its other side.
        if (pendingLine1->DoesMatch(line)) {
            pendingLine1 = last;
        } else if (pendingLine1->DoesMatch(last)) {
            pendingLine1 = line;
        }
        if (pendingLine2->DoesMatch(line)) {
            pendingLine2 = last;
        } else if (pendingLine2->DoesMatch(last)) {
            pendingLine2 = line;
        }
        // Both boundaries now belong to the rhomb just added, so it lay against both sides of the
        // gap and filled it.
        if ((pendingLine1 == line && pendingLine2 == last) || (pendingLine1 == last && pendingLine2 == line)) {
            isSolved = true;
        }
    }
    pairStarted = false;
    lines.push_back(line);
}

void ScalePattern_PenroseP3::Corner::DrawGizmos(Engine::Transform* transform) const {
    Engine::Gizmos::color(isSolved ? Engine::Color::blue() : Engine::Color::yellow());
    Engine::Gizmos::DrawWireSphere(ToWorld(transform, position), 10.0f);
}

// --- the pattern ---

ScalePattern_PenroseP3::CornerKey ScalePattern_PenroseP3::KeyOf(Vector2 position) {
    // Positions that differ by float noise get one key: 1.2341 and 1.2344 both become 1234.
    return CornerKey{Engine::Mathf::RoundToInt(position.x * 1000.0f), Engine::Mathf::RoundToInt(position.y * 1000.0f)};
}

// The point is in tiling units and boundary in the generator's, so the point is scaled before the
// test.
bool ScalePattern_PenroseP3::IsContained(Vector2 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(point * resultScale(), boundary);
}

// Moves the cell one side length in one of ten directions, 36 degrees apart. Direction 5 takes 1
// from steps[0]; direction 1 gives (1 - 5) / 2 = -2, wrapped to 3, and takes 1 from steps[3],
// since 216 degrees reversed is 36.
void ScalePattern_PenroseP3::Cell::Step(int32_t direction) {
    const int32_t d = Kelmo::ZeRere::WrapCount(direction, 10);
    // Even directions are the five steps, odd ones their reverses: direction
    // 2k + 5 points opposite to 2k.
    if (d % 2 == 0) {
        steps[static_cast<std::size_t>(d / 2)] += 1;
    } else {
        steps[static_cast<std::size_t>(Kelmo::ZeRere::WrapCount((d - 5) / 2, 5))] -= 1;
    }
    // The five steps add up to zero, so taking the same count from each leaves the position
    // unchanged. It fixes the last count at 0: one step in direction 8 from the origin is stored
    // as -1, -1, -1, -1, 0.
    const int32_t last = steps[4];
    for (int32_t& count : steps) count -= last;
}

ScalePattern_PenroseP3::CornerKey ScalePattern_PenroseP3::SquareOf(const Quad& rhomb) {
    const Vector2 center = (rhomb[0] + rhomb[1] + rhomb[2] + rhomb[3]) / 4.0f;
    // Rounding down keeps the squares equal in size across zero: a centre at -0.2 sides falls in
    // square -1, not 0.
    return CornerKey{Engine::Mathf::FloorToInt(center.x / kBaseSide), Engine::Mathf::FloorToInt(center.y / kBaseSide)};
}

bool ScalePattern_PenroseP3::CoversPlacedShape(const Quad& rhomb) const {
    // Overlapping rhombs have centres less than a thin rhomb's long diagonal
    // (under two sides) apart.
    const CornerKey square = SquareOf(rhomb);
    // Centres less than two sides apart are at most two squares apart on either axis, so these 25
    // squares hold every candidate.
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            const auto found = placed_.find(CornerKey{square.x + dx, square.y + dy});
            if (found == placed_.end()) continue;
            for (const Quad& other : found->second) {
                if (Overlap(rhomb, other)) return true;
            }
        }
    }
    return false;
}

// Fixes the lattice for one attempt and forgets the rhombs of the one before. The five steps lie
// 72 degrees apart, and with their reverses they give the ten directions that Cell::Step counts.
void ScalePattern_PenroseP3::SetLattice(Vector2 origin, float heading) {
    placed_.clear();
    latticeOrigin_ = origin;
    latticeAngle_ = heading;
    for (std::size_t k = 0; k < latticeSteps_.size(); ++k) {
        latticeSteps_[k] = Kelmo::ZeRere2D::GetVector(heading + 72.0f * static_cast<float>(k), kBaseSide);
    }
}

// The position is worked out from whole counts each time, so errors do not pile up from rhomb to
// rhomb and corners reached by different routes agree.
Vector2 ScalePattern_PenroseP3::PositionOf(const Cell& cell) const {
    Vector2 position = latticeOrigin_;
    for (std::size_t k = 0; k < latticeSteps_.size(); ++k) {
        position += latticeSteps_[k] * static_cast<float>(cell.steps[k]);
    }
    return position;
}

int32_t ScalePattern_PenroseP3::DirectionOf(float heading) const {
    // With a lattice angle of 10, a heading of 82.1 is 2.003 turns, 0.1 degrees off, and gives
    // direction 2. A heading of 100 is 2.5 turns, 18 degrees off, and gives -1.
    const float turns = (heading - latticeAngle_) / 36.0f;
    const int32_t whole = Engine::Mathf::RoundToInt(turns);
    // Headings come from corner positions, a small fraction of a degree off.
    if (std::fabs(turns - static_cast<float>(whole)) * 36.0f > 0.5f) return -1;
    return Kelmo::ZeRere::WrapCount(whole, 10);
}

// Returns the corner shared by all rhombs at this place, making it on first use. Only corners
// inside the soft outline become pending, which is what stops the growth at its edge; the others
// stay in the map so that neighbours still meet there. The returned pointer does not own the
// corner.
ScalePattern_PenroseP3::Corner* ScalePattern_PenroseP3::CornerAt(const Cell& cell) {
    const Vector2 position = PositionOf(cell);
    const CornerKey key = KeyOf(position);
    auto found = corners.find(key);
    if (found != corners.end()) return found->second.get();
    auto corner = std::make_shared<Corner>(position);
    corner->cell = cell;
    corners.emplace(key, corner);
    if (IsContained(position)) pendingCorners.push_back(corner);
    return corner.get();
}

// Narrow gaps go first because the fewest rhombs fit them. Otherwise the oldest pending corner is
// taken, which may be one without lines, so the caller has to check for that.
ScalePattern_PenroseP3::Corner* ScalePattern_PenroseP3::GetNextPendingCorner() const {
    for (const auto& corner : pendingCorners) {
        if (corner->hasLines() && corner->IsAcute()) return corner.get();
    }
    return pendingCorners.empty() ? nullptr : pendingCorners.front().get();
}

void ScalePattern_PenroseP3::SolveCorner(Corner* corner, const ShapeDef& definition) {
    SolveCorner(corner, std::vector<const ShapeDef*>{&definition});
}

// Adds rhombs against pendingLine1 until the gap closes, so the corner must already have a first
// rhomb. Nothing is returned: the caller reads isSolved to learn whether it worked.
void ScalePattern_PenroseP3::SolveCorner(Corner* corner, const std::vector<const ShapeDef*>& definitions) {
    if (corner->isSolved) return;
    const Engine::List<const ShapeDef*> choices(definitions.begin(), definitions.end());
    for (int32_t placed = 0; placed < kMaxShapesPerCorner;) {
        const Engine::List<const ShapeDef*> shuffled = Kelmo::ZeRere::ShuffleList(choices);
        // pendingLine1 is read again each round, because an accepted rhomb moves it to its own far
        // side. The second definition is tried only when the first is refused; when both are, the
        // corner stays open.
        std::shared_ptr<Shape> shape = AddShape(corner->pendingLine1, *shuffled[0]);
        if (shape == nullptr && shuffled.Count() > 1) shape = AddShape(corner->pendingLine1, *shuffled[1]);
        if (shape == nullptr) return;
        // From here the shapes list keeps alive the lines that the corners point at.
        shapes.push_back(shape);
        ++placed;
        if (placed == kMaxShapesPerCorner) {
            Engine::Debug::LogWarning("Penrose pattern: the corner at " + Describe(corner->position) + " took " +
                                      Engine::String(std::to_string(kMaxShapesPerCorner)) + " shapes.");
            return;
        }
        if (corner->isSolved) return;
    }
}

std::shared_ptr<ScalePattern_PenroseP3::Shape> ScalePattern_PenroseP3::AddShape(const Line* line,
                                                                               const ShapeDef& definition) {
    const SideId wanted = GetMatchingSide(line->id);
    const auto found = std::find(definition.ids.begin(), definition.ids.end(), wanted);
    const int32_t startSide = found == definition.ids.end() ? -1 : static_cast<int32_t>(found - definition.ids.begin());
    // The new rhomb starts at the line's end and walks back along it, which puts it on the other
    // side of the shared line.
    return AddShape(definition, startSide, line->end->position, line->GetRelativeAngle(line->end));
}

// Places one rhomb whose side startSide leaves position along heading, or returns null. Corners
// and lines are built and tested first; only an accepted rhomb is recorded and reported to its
// corners, so a refusal leaves every gap as it was. Corners newly made for a refused rhomb do stay
// in the map, without lines.
std::shared_ptr<ScalePattern_PenroseP3::Shape> ScalePattern_PenroseP3::AddShape(const ShapeDef& definition,
                                                                               int32_t startSide, Vector2 position,
                                                                               float heading) {
    if (corners.empty()) SetLattice(position, heading);
    Cell cell;
    // An existing corner supplies its exact cell. The first rhomb of an attempt finds none and
    // starts from the zero cell, which is the lattice origin just set.
    if (const auto start = corners.find(KeyOf(position)); start != corners.end()) {
        cell = start->second->cell;
    } else if (KeyOf(position) != KeyOf(latticeOrigin_)) {
        Engine::Debug::LogError("Penrose pattern: a shape cannot start at " + Describe(position) +
                                ", which is not a corner of the tiling.");
        return nullptr;
    }
    int32_t direction = DirectionOf(heading);
    if (direction < 0) {
        Engine::Debug::LogError("Penrose pattern: a shape cannot start along " +
                                Engine::String(std::to_string(heading)) + " degrees, which is off the tiling.");
        return nullptr;
    }
    auto shape = std::make_shared<Shape>();
    shape->position = position;
    shape->angle = heading;
    std::array<Corner*, 4> made{};
    // For a thick rhomb from side 0 in direction 0, the walk takes directions 0, 2, 5 and 7. These
    // add to steps[0] and steps[1] and then take the same away, so it closes exactly.
    for (int32_t i = 0; i < 4; ++i) {
        // A startSide of 2 visits 2, 3, 0, 1, while made stays indexed by the definition's own
        // corner numbers.
        const int32_t k = Kelmo::ZeRere::Wrap(startSide + i, 0, 4);
        made[static_cast<std::size_t>(k)] = CornerAt(cell);
        // Stepping whole cells keeps every corner on the lattice; the turns are
        // whole multiples of 36 degrees.
        cell.Step(direction);
        direction += Engine::Mathf::RoundToInt(definition.angles[static_cast<std::size_t>(k)] / 36.0f);
    }
    bool acceptable = true;
    for (int32_t j = 0; j < 4; ++j) {
        const auto g = static_cast<std::size_t>(Kelmo::ZeRere::Wrap(startSide + j, 0, 4));
        auto line = std::make_unique<Line>();
        line->id = definition.ids[g];
        line->start = made[g];
        line->end = made[(g + 1) % 4];
        line->shape = shape.get();
        // Both ends are tested, since a side may leave one corner freely and still run into the
        // covered part of the other. After a refusal the remaining lines are built but no longer
        // tested.
        if (acceptable) {
            acceptable = line->start->IsValidNewAngle(line->GetRelativeAngle(line->start)) &&
                         line->end->IsValidNewAngle(line->GetRelativeAngle(line->end));
        }
        shape->lines[g] = std::move(line);
    }
    const Quad rhomb{made[0]->position, made[1]->position, made[2]->position, made[3]->position};
    // The angle tests only look at the corners the rhomb touches; this catches bodies that cross
    // without sharing a corner.
    if (acceptable && CoversPlacedShape(rhomb)) acceptable = false;
    if (!acceptable) return nullptr;
    placed_[SquareOf(rhomb)].push_back(rhomb);
    // All ending lines are added before any starting line, which gives each corner its pair in the
    // order AddLine relies on. A single loop doing both would hand the first corner its starting
    // line first and swap its gap boundaries.
    for (int32_t j = 0; j < 4; ++j) {
        Line* line = shape->lines[static_cast<std::size_t>(Kelmo::ZeRere::Wrap(startSide + j, 0, 4))].get();
        line->end->AddLine(line);
    }
    for (int32_t j = 0; j < 4; ++j) {
        Line* line = shape->lines[static_cast<std::size_t>(Kelmo::ZeRere::Wrap(startSide + j, 0, 4))].get();
        line->start->AddLine(line);
    }
    return shape;
}

// Makes up to kMaxAttempts random tilings and returns the first that does not get stuck, in the
// generator's coordinates. An origin outside the outline or a failure of every attempt gives an
// empty list.
Engine::List<ScalePattern::Path> ScalePattern_PenroseP3::GenerateOutlines(ScalePatternGenerator& generator) {
    sideScale = generator.p3SideScale;
    scaledOrigin = generator.origin / resultScale();
    const std::vector<Vector2> points = generator.softOutline->points();
    boundary = Path(points.begin(), points.end());
    Engine::List<Path> outlines;
    if (!IsContained(scaledOrigin)) {
        Engine::Debug::LogError("Penrose pattern: the origin " + Describe(scaledOrigin) +
                                " is outside the soft outline.");
        return outlines;
    }
    const std::vector<const ShapeDef*> both{&ThickRhomb(), &ThinRhomb()};
    bool done = false;
    for (int32_t attempt = 0; attempt < kMaxAttempts && !done; ++attempt) {
        shapes.clear();
        pendingCorners.clear();
        corners.clear();
        const ShapeDef& startDef = Engine::Random::value() < 0.5f ? *both[0] : *both[1];
        // The seed is rounded down in tiling units, so an origin of (3.7, -1.2) starts the tiling
        // at (3, -2).
        const Vector2 seed(Engine::Mathf::Floor(scaledOrigin.x), Engine::Mathf::Floor(scaledOrigin.y));
        // The first rhomb cannot be refused: the corner map is empty, so the lattice is set from
        // this same position and heading and there is nothing to collide with.
        shapes.push_back(AddShape(startDef, 0, seed, generator.angle));
        bool failed = false;
        int32_t step = 0;
        while (step <= kMaxSteps - 1 && !pendingCorners.empty()) {
            // Held so the corner outlives its removal from the map.
            std::shared_ptr<Corner> corner;
            Corner* next = GetNextPendingCorner();
            for (const auto& pending : pendingCorners) {
                if (pending.get() == next) corner = pending;
            }
            // The corner leaves the map as well, so a later rhomb reaching this place makes it and
            // queues it again. Left in the map it would be found there but never become pending.
            if (!corner->hasLines()) {
                // Made by a shape that was then refused.
                corners.erase(KeyOf(corner->position));
            } else {
                // The first corner is closed with the starting kind alone. At a 72 degree corner
                // of the thick rhomb that takes five of them, 5 x 72 = 360.
                if (step == 0) {
                    SolveCorner(corner.get(), startDef);
                } else {
                    SolveCorner(corner.get(), both);
                }
                // Later rhombs could not repair this corner, since nothing placed is removed, so
                // the whole attempt is given up.
                if (!corner->isSolved) {
                    failed = true;
                    break;
                }
            }
            // The corner is searched for anew because SolveCorner may have added pending corners,
            // which can invalidate earlier iterators.
            pendingCorners.erase(std::find(pendingCorners.begin(), pendingCorners.end(), corner));
            ++step;
        }
        if (!failed) {
            // Running out of steps is not a failed attempt: the rhombs placed so far are kept and
            // no new attempt follows.
            if (step >= kMaxSteps) {
                Engine::Debug::LogError("Penrose pattern: the tiling took too many steps; keeping it unfinished.");
            }
            done = true;
        }
    }
    if (!done) {
        // The last attempt's partial tiling is dropped, so the loop below adds no outlines.
        shapes.clear();
        Engine::Debug::LogError("Penrose pattern: no tiling closed after " +
                                Engine::String(std::to_string(kMaxAttempts)) +
                                " attempts; the more rhombs an outline needs, the likelier an attempt gets stuck "
                                "(a larger side length needs fewer).");
    }
    const float scale = resultScale();
    for (const auto& shape : shapes) outlines.Add(shape->GetOutline(scale));
    return outlines;
}

} // namespace DM
