// The member tables of the brains that only carry designer data.
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TriggerArea.h"
#include "game/battle/beast/brains/BeetleBrain.h"
#include "game/battle/beast/brains/DiamondBrain.h"
#include "game/battle/beast/brains/GunTurtleBrain.h"
#include "game/battle/beast/brains/MiniBeastBrain.h"
#include "game/battle/beast/brains/RoughDraftBrain.h"

namespace DM {

// Each entry pairs a text name with a member pointer. The compiler checks the pointer but not the
// text, so renaming a member leaves its registered name as it was. Until a field is written it
// keeps its declared default: both spawn switches off, a test count of 3.
ENGINE_DEFINE_TYPE(BeetleBrain, "DM") {
    type.Field("frontArea", &BeetleBrain::frontArea);
    type.Field("backArea", &BeetleBrain::backArea);
    type.Field("sideArea", &BeetleBrain::sideArea);
    type.Field("torsoCore", &BeetleBrain::torsoCore);
    type.Field("hornCore", &BeetleBrain::hornCore);
    type.Field("doSpawnBeast", &BeetleBrain::doSpawnBeast);
    type.Field("miniBeastPrefab", &BeetleBrain::miniBeastPrefab);
    type.Field("doSpawnTest", &BeetleBrain::doSpawnTest);
    type.Field("spawnTestCount", &BeetleBrain::spawnTestCount);
}

// The core list starts empty and the rounds between bursts start at 3.
ENGINE_DEFINE_TYPE(DiamondBrain, "DM") {
    type.Field("facetCores", &DiamondBrain::facetCores);
    type.Field("roundsBetweenBursts", &DiamondBrain::roundsBetweenBursts);
}

// The brain overrides no turn method, so these values do not change its turns by themselves.
ENGINE_DEFINE_TYPE(GunTurtleBrain, "DM") {
    type.Field("gunCore", &GunTurtleBrain::gunCore);
    type.Field("shotsPerVolley", &GunTurtleBrain::shotsPerVolley);
}

// Empty because the class declares no fields of its own.
ENGINE_DEFINE_TYPE(MiniBeastBrain, "DM") {}

ENGINE_DEFINE_TYPE(RoughDraftBrain, "DM") {
    type.Field("draftNotes", &RoughDraftBrain::draftNotes);
    type.Field("mainCore", &RoughDraftBrain::mainCore);
    type.Field("nearArea", &RoughDraftBrain::nearArea);
    type.Field("farArea", &RoughDraftBrain::farArea);
    type.Field("roundsPerCycle", &RoughDraftBrain::roundsPerCycle);
}

} // namespace DM
