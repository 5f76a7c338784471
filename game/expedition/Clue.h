#pragma once
// Clue: the one clue of a region, placed by the scene controller for an
// expedition whose quest still needs clues; entering it counts the clue and
// removes it.
#include <memory>

#include "engine/audio/EventReference.h"
#include "engine/core/Delegate.h"
#include "game/data/ExpeditionData.h"
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Clue : public RegionObject {
    ENGINE_TYPE(Clue, RegionObject)
public:
    Clue() = default;

    // Raised with the expedition after the clue has left its cell.
    Engine::Action<std::shared_ptr<ExpeditionData>> onCollected;
    // Clue
    Engine::EventReference collectSound;
    // The expedition the clue belongs to.
    std::shared_ptr<ExpeditionData> expedition;

    // Takes the quest's clue description as the name and the expedition's
    // next clue icon as both sprites. An expedition without a quest or clue
    // data is a NullReferenceException.
    void SetData(const std::shared_ptr<ExpeditionData>& data);

    PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region) override;
};

} // namespace DM::Expedition
