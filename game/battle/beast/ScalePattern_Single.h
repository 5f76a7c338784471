#pragma once
// ScalePattern_Single: the soft outline itself, as one scale.
#include "game/battle/beast/ScalePattern.h"

namespace DM {

class ScalePattern_Single : public ScalePattern {
public:
    Engine::List<Path> GenerateOutlines(ScalePatternGenerator& generator) override;
};

} // namespace DM
