#pragma once
// A map object that records its hooks: how often each ran, and what stood on
// its cell when the exit hook ran. Its exit hook can hand back a promise of
// the test's choosing.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/promise/Promise.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/Settlement.h"

namespace ExpeditionTests {

class ProbeObject : public DM::RegionObject {
    ENGINE_TYPE(ProbeObject, RegionObject)
public:
    int enters = 0;
    int exits = 0;
    int sightings = 0;
    bool cellEmptyAtExit = false;
    std::shared_ptr<Engine::IPromise<>> exitPromise;

    PromisePtr OnAvatarEnter(const std::shared_ptr<DM::Region>& region) override {
        ++enters;
        return RegionObject::OnAvatarEnter(region);
    }
    PromisePtr OnAvatarExit(const std::shared_ptr<DM::Region>& region) override {
        ++exits;
        auto cell = region->GetCell(coords());
        cellEmptyAtExit = cell && !cell->regionObject();
        RegionObject::OnAvatarExit(region);
        return exitPromise ? exitPromise : Engine::IPromise<>::Resolved();
    }
    PromisePtr OnBecomeVisible(const std::shared_ptr<DM::Region>& region) override {
        ++sightings;
        return RegionObject::OnBecomeVisible(region);
    }
};

// A settlement of a class of its own: avoiding settlements by class does not avoid it.
class FortifiedSettlement : public DM::Expedition::Settlement {
    ENGINE_TYPE(FortifiedSettlement, Settlement)
};

} // namespace ExpeditionTests
