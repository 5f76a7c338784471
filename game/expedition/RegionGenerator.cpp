/*
 * Generates a region by trial and error. BuildOnce fills an empty region rule by rule with objects
 * on random valid cells, and Generate accepts the first result whose settlement can reach every
 * passable cell. A refused region has its objects destroyed before the next try. The order of the
 * rules matters, because the region given to IsValidCell already holds what earlier rules placed.
 */
#include "game/expedition/RegionGenerator.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/text/Format.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionViewController.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(GenerateObject, "DM") {
    type.Field("type", &GenerateObject::type);
    type.Field("min", &GenerateObject::min);
    type.Field("max", &GenerateObject::max);
}

ENGINE_DEFINE_TYPE(RegionGenerator, "DM") {
    type.Field("size", &RegionGenerator::size);
    type.Field("objects", &RegionGenerator::objects);
}

std::shared_ptr<Region> RegionGenerator::Generate() {
    for (int32_t attempt = 1;; ++attempt) {
        std::shared_ptr<Region> region = BuildOnce();
        if (CanSettlementReachAllCells(region)) return region;
        // Attempts count from 1, so at most MaxAttempts regions are built. The last one is
        // returned before DestroyObjects and keeps its objects, which means a caller can receive a
        // region that failed the check.
        if (attempt >= MaxAttempts) {
            Engine::Debug::LogWarning(
                Engine::Format("RegionGenerator: no region passed the reachability check in {0} attempts; the last one "
                               "is kept.",
                               MaxAttempts),
                this);
            return region;
        }
        Engine::Debug::LogWarning("RegionGenerator: some cells cannot be reached from the settlement; the region is "
                                  "generated again.",
                                  this);
        DestroyObjects(*region);
    }
}

std::shared_ptr<Region> RegionGenerator::BuildOnce() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller)
        throw Engine::NullReferenceException("RegionGenerator: no region scene controller holds the object prefabs.");
    auto region = std::make_shared<Region>(size);
    for (const GenerateObject& rule : objects) {
        const int32_t count = Engine::Random::Range(rule.min, rule.max);
        for (int32_t i = 0; i < count; ++i) {
            Engine::Ref<RegionObject> prefab = controller->GetObjectPrefab(rule.type);
            // The prefab itself judges the cells, before a copy exists. They are judged again for
            // each copy, since the one just spawned may have changed which cells are valid.
            std::shared_ptr<RegionCell> cell = Kelmo::ZeRere::PickRandom(
                region->allCells(), [&](const std::shared_ptr<RegionCell>& c) { return prefab->IsValidCell(c, region); });
            if (!cell) {
                Engine::Debug::LogWarning("RegionGenerator: no cell is left for '" + prefab->name() +
                                              "'; no more copies of it are placed.",
                                          this);
                // Ends this rule only; the rules after it still get their turn.
                break;
            }
            region->SpawnObject(prefab, cell->coords());
        }
    }
    return region;
}

bool RegionGenerator::CanSettlementReachAllCells(const std::shared_ptr<Region>& region) {
    if (!region) throw Engine::ArgumentNullException("CanSettlementReachAllCells needs a region.");
    // With several settlements, only the one closest to the origin is the start of the walk.
    Engine::Ref<RegionObject> settlement =
        region->GetClosestObject(Engine::Vector3Int::zero(), {RegionObjectType::Settlement});
    if (!settlement) {
        Engine::Debug::LogWarning("RegionGenerator: the region has no settlement; its cells are not checked.");
        // Passing here keeps Generate from building again for want of a settlement.
        return true;
    }
    // A route from the settlement to every passable cell exists exactly when
    // one walk from the settlement over passable cells reaches them all.
    std::shared_ptr<RegionCell> source = region->GetCell(settlement->coords());
    const std::vector<bool> reached = region->ReachableFrom(*source);
    for (const std::shared_ptr<RegionCell>& cell : region->allCells()) {
        const RegionObject* obj = cell->regionObject().get();
        // Blocked cells need not be reached, but they can cut others off. In a strip of three with
        // the settlement at one end and a blocker in the middle, the middle is skipped, the far
        // cell is not reached and the region is refused.
        if (obj && obj->blocksPath) continue;
        if (!reached[static_cast<std::size_t>(Region::IndexOf(*cell))]) return false;
    }
    return true;
}

void RegionGenerator::DestroyObjects(const Region& region) {
    // A rejected region's objects belong to no region: they must never be shown.
    for (const std::shared_ptr<RegionCell>& cell : region.allCells()) {
        // Destroys the whole game object, not just its RegionObject. The cells are not cleared, so
        // the region must not be used afterwards; Generate drops it at once.
        if (RegionObject* obj = cell->regionObject().get()) Engine::Object::Destroy(Engine::Ref<Engine::Object>(obj->gameObject()));
    }
}

} // namespace DM
