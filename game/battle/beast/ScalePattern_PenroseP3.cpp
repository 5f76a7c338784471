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
    static const ShapeDef def{{SideId::A1, SideId::B1, SideId::B2, SideId::A2}, {72.0f, 108.0f, 72.0f, 108.0f}};
    return def;
}

const ScalePattern_PenroseP3::ShapeDef& ScalePattern_PenroseP3::ThinRhomb() {
    static const ShapeDef def{{SideId::A2, SideId::A1, SideId::B1, SideId::B2}, {36.0f, 144.0f, 36.0f, 144.0f}};
    return def;
}

// --- Line ---

float ScalePattern_PenroseP3::Line::angle() const {
    return Kelmo::ZeRere2D::GetAngle(end->position - start->position);
}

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
    const Vector2 from = Vector2::Lerp(start->position, shapeCenter, 0.05f);
    const Vector2 to = Vector2::Lerp(end->position, shapeCenter, 0.05f);
    Engine::Gizmos::DrawLine(ToWorld(transform, from), ToWorld(transform, to));
}

// --- Shape ---

ScalePattern::Path ScalePattern_PenroseP3::Shape::GetOutline(float scale) const {
    Path outline;
    for (const auto& line : lines) outline.Add(line->start->position * scale);
    return outline;
}

void ScalePattern_PenroseP3::Shape::DrawGizmos(Engine::Transform* transform) const {
    Vector2 sum;
    for (const auto& line : lines) sum += line->start->position + line->end->position;
    const Vector2 center = sum / 8.0f;
    for (const auto& line : lines) line->DrawGizmos(transform, center);
}

// --- Corner ---

bool ScalePattern_PenroseP3::Corner::IsAcute() const {
    if (pendingLine1 == nullptr || pendingLine2 == nullptr) return false;
    float gap = pendingLine2->GetRelativeAngle(this) - pendingLine1->GetRelativeAngle(this);
    if (gap < 0.0f) gap += 360.0f;
    return gap < 90.0f;
}

bool ScalePattern_PenroseP3::Corner::IsValidNewAngle(float angle) const {
    if (isSolved) return false;
    if (pendingLine1 == nullptr || pendingLine2 == nullptr) return true;
    // The covered part runs counter-clockwise from pendingLine2 to pendingLine1.
    const int32_t lo = WholeDegrees(pendingLine2->GetRelativeAngle(this));
    int32_t hi = WholeDegrees(pendingLine1->GetRelativeAngle(this));
    if (hi < lo) hi += 360;
    const int32_t b = WholeDegrees(angle);
    const bool inside = (lo < b && b < hi) || (lo < b + 360 && b + 360 < hi);
    return !inside;
}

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
    return CornerKey{Engine::Mathf::RoundToInt(position.x * 1000.0f), Engine::Mathf::RoundToInt(position.y * 1000.0f)};
}

bool ScalePattern_PenroseP3::IsContained(Vector2 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(point * resultScale(), boundary);
}

ScalePattern_PenroseP3::Corner* ScalePattern_PenroseP3::CornerAt(Vector2 position) {
    const CornerKey key = KeyOf(position);
    auto found = corners.find(key);
    if (found != corners.end()) return found->second.get();
    auto corner = std::make_shared<Corner>(position);
    corners.emplace(key, corner);
    if (IsContained(position)) pendingCorners.push_back(corner);
    return corner.get();
}

ScalePattern_PenroseP3::Corner* ScalePattern_PenroseP3::GetNextPendingCorner() const {
    for (const auto& corner : pendingCorners) {
        if (corner->hasLines() && corner->IsAcute()) return corner.get();
    }
    return pendingCorners.empty() ? nullptr : pendingCorners.front().get();
}

void ScalePattern_PenroseP3::SolveCorner(Corner* corner, const ShapeDef& definition) {
    SolveCorner(corner, std::vector<const ShapeDef*>{&definition});
}

void ScalePattern_PenroseP3::SolveCorner(Corner* corner, const std::vector<const ShapeDef*>& definitions) {
    if (corner->isSolved) return;
    const Engine::List<const ShapeDef*> choices(definitions.begin(), definitions.end());
    for (int32_t placed = 0; placed < kMaxShapesPerCorner;) {
        const Engine::List<const ShapeDef*> shuffled = Kelmo::ZeRere::ShuffleList(choices);
        std::shared_ptr<Shape> shape = AddShape(corner->pendingLine1, *shuffled[0]);
        if (shape == nullptr && shuffled.Count() > 1) shape = AddShape(corner->pendingLine1, *shuffled[1]);
        if (shape == nullptr) return;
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
    return AddShape(definition, startSide, line->end->position, line->GetRelativeAngle(line->end));
}

std::shared_ptr<ScalePattern_PenroseP3::Shape> ScalePattern_PenroseP3::AddShape(const ShapeDef& definition,
                                                                               int32_t startSide, Vector2 position,
                                                                               float heading) {
    auto shape = std::make_shared<Shape>();
    shape->position = position;
    shape->angle = heading;
    std::array<Corner*, 4> made{};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t k = Kelmo::ZeRere::Wrap(startSide + i, 0, 4);
        made[static_cast<std::size_t>(k)] = CornerAt(position);
        position = position + Kelmo::ZeRere2D::GetVector(heading, kBaseSide);
        heading += definition.angles[static_cast<std::size_t>(k)];
    }
    bool acceptable = true;
    for (int32_t j = 0; j < 4; ++j) {
        const auto g = static_cast<std::size_t>(Kelmo::ZeRere::Wrap(startSide + j, 0, 4));
        auto line = std::make_unique<Line>();
        line->id = definition.ids[g];
        line->start = made[g];
        line->end = made[(g + 1) % 4];
        line->shape = shape.get();
        if (acceptable) {
            acceptable = line->start->IsValidNewAngle(line->GetRelativeAngle(line->start)) &&
                         line->end->IsValidNewAngle(line->GetRelativeAngle(line->end));
        }
        shape->lines[g] = std::move(line);
    }
    if (!acceptable) return nullptr;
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
        const Vector2 seed(Engine::Mathf::Floor(scaledOrigin.x), Engine::Mathf::Floor(scaledOrigin.y));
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
            if (!corner->hasLines()) {
                // Made by a shape that was then refused.
                corners.erase(KeyOf(corner->position));
            } else {
                if (step == 0) {
                    SolveCorner(corner.get(), startDef);
                } else {
                    SolveCorner(corner.get(), both);
                }
                if (!corner->isSolved) {
                    failed = true;
                    break;
                }
            }
            pendingCorners.erase(std::find(pendingCorners.begin(), pendingCorners.end(), corner));
            ++step;
        }
        if (!failed) {
            if (step >= kMaxSteps) {
                Engine::Debug::LogError("Penrose pattern: the tiling took too many steps; keeping it unfinished.");
            }
            done = true;
        }
    }
    if (!done) {
        shapes.clear();
        Engine::Debug::LogError("Penrose pattern: no tiling closed after " +
                                Engine::String(std::to_string(kMaxAttempts)) + " attempts.");
    }
    const float scale = resultScale();
    for (const auto& shape : shapes) outlines.Add(shape->GetOutline(scale));
    return outlines;
}

} // namespace DM
