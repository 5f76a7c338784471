/*
 * Turns the generator's soft outline into a list holding one path, a copy of its points, so
 * softOutline must be set beforehand.
 */
#include "game/battle/beast/ScalePattern_Single.h"

#include "game/battle/beast/ScalePatternGenerator.h"

namespace DM {

Engine::List<ScalePattern::Path> ScalePattern_Single::GenerateOutlines(ScalePatternGenerator& generator) {
    Engine::List<Path> outlines;
    const std::vector<Engine::Vector2> points = generator.softOutline->points();
    outlines.Add(Path(points.begin(), points.end()));
    return outlines;
}

} // namespace DM
