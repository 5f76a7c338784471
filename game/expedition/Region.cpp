#include "game/expedition/Region.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/Format.h"
#include "engine/text/Number.h"
#include "game/expedition/RegionObject.h"

namespace DM {

using Engine::Vector3Int;

namespace {
Engine::String Describe(Vector3Int c) {
    return Engine::Format("({0}, {1}, {2})", c.x, c.y, c.z);
}
} // namespace

Region::Region(int32_t size) : size_(size), stats_(std::make_shared<RegionStats>()) {
    if (size < 0) throw Engine::ArgumentOutOfRangeException("A region's size cannot be negative.");
    for (const Vector3Int& coords : GetCoordsInRange(Vector3Int::zero(), size)) {
        auto cell = std::make_shared<RegionCell>(this, coords);
        cell->index_ = static_cast<int32_t>(order_.size());
        cells_.Add(coords, cell);
        order_.push_back(std::move(cell));
    }
    neighborIndex_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        RegionCell& cell = *order_[i];
        for (std::size_t d = 0; d < directions.size(); ++d) {
            std::shared_ptr<RegionCell> neighbor = GetCell(cell.coords_ + directions[d]);
            neighborIndex_[i][d] = neighbor ? neighbor->index_ : -1;
            if (neighbor) cell.neighbors_.push_back(neighbor);
        }
    }
}

Region::~Region() {
    for (const auto& cell : order_) cell->region_ = nullptr;
}

std::shared_ptr<RegionCell> Region::GetCell(Vector3Int coords) const {
    std::shared_ptr<RegionCell> cell;
    cells_.TryGetValue(coords, cell);
    return cell;
}

const std::shared_ptr<RegionCell>& Region::CellAt(Vector3Int coords) const {
    if (cells_.ContainsKey(coords)) return cells_[coords];
    throw Engine::ArgumentException("The region has no cell at " + Describe(coords) + ".");
}

Region::CellList Region::allCells() const {
    return CellList(order_);
}

Engine::List<Vector3Int> Region::GetCoordsInRange(Vector3Int center, int32_t range) const {
    Engine::List<Vector3Int> coords;
    for (int32_t x = -range; x <= range; ++x) {
        for (int32_t y = -range; y <= range; ++y) {
            if (std::abs(x + y) > range) continue;
            Vector3Int p = center + Vector3Int(x, y, -x - y);
            if (IsValidCoords(p)) coords.Add(p);
        }
    }
    return coords;
}

Region::CellList Region::GetCellsInRange(Vector3Int center, int32_t range) const {
    CellList cells;
    for (const Vector3Int& p : GetCoordsInRange(center, range)) cells.Add(CellAt(p));
    return cells;
}

bool Region::IsObjectInRange(Vector3Int center, int32_t range, RegionObjectType type) const {
    for (const Vector3Int& p : GetCoordsInRange(center, range)) {
        const RegionObject* obj = CellAt(p)->regionObject().get();
        if (obj && obj->type == type) return true;
    }
    return false;
}

Engine::List<Engine::Ref<RegionObject>> Region::GetAllObjectsOfType(RegionObjectType type) const {
    Engine::List<Engine::Ref<RegionObject>> objects;
    for (const auto& cell : order_) {
        const Engine::Ref<RegionObject>& obj = cell->regionObject();
        if (obj && obj->type == type) objects.Add(obj);
    }
    return objects;
}

int32_t Region::GetObjectCount(RegionObjectType type) const {
    return GetAllObjectsOfType(type).Count();
}

Engine::Ref<RegionObject> Region::GetClosestObject(Vector3Int coords, const std::vector<RegionObjectType>& types) const {
    const RegionCell* best = nullptr;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (const auto& cell : order_) {
        const RegionObject* obj = cell->regionObject().get();
        if (!obj || std::find(types.begin(), types.end(), obj->type) == types.end()) continue;
        int32_t distance = GetDistance(cell->coords(), coords);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell.get();
        }
    }
    return best ? best->regionObject() : Engine::Ref<RegionObject>();
}

int32_t Region::GetDistance(Vector3Int a, Vector3Int b) {
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

bool Region::IsValidCoords(Vector3Int c) const {
    if (c.x + c.y + c.z != 0) return false;
    auto inside = [this](int32_t v) { return v >= -size_ && v <= size_; };
    return inside(c.x) && inside(c.y) && inside(c.z);
}

Engine::Ref<RegionObject> Region::SpawnObject(const Engine::Ref<RegionObject>& prefab, Vector3Int coords) {
    const std::shared_ptr<RegionCell>& cell = CellAt(coords);
    Engine::Ref<RegionObject> obj = Engine::Object::Instantiate(prefab);
    obj->gameObject()->SetActive(false);
    cell->SetObject(obj);
    return obj;
}

void Region::MoveObject(const Engine::Ref<RegionObject>& obj, Vector3Int coords) {
    if (!obj) throw Engine::ArgumentNullException("MoveObject needs an object.");
    const std::shared_ptr<RegionCell>& target = CellAt(coords);
    // Only the object itself leaves its cell: a cell it no longer holds keeps what stands there.
    std::shared_ptr<RegionCell> from = GetCell(obj->coords());
    if (from && from->regionObject() == obj) from->SetObject(nullptr);
    target->SetObject(obj);
}

std::shared_ptr<Engine::IPromise<>> Region::DestroyObject(const Engine::Ref<RegionObject>& obj) {
    if (!obj) throw Engine::ArgumentNullException("DestroyObject needs an object.");
    std::shared_ptr<RegionCell> cell = GetCell(obj->coords());
    if (cell && cell->regionObject() == obj) cell->SetObject(nullptr);
    return obj->OnDestroyed(Engine::SharedFrom(this));
}

float Region::GetHeuristicEstimate(const RegionCell& a, const RegionCell& b) {
    return (a.GetPixelPosition() - b.GetPixelPosition()).sqrMagnitude();
}

bool Region::IsPassable(const RegionCell& cell, const std::vector<const Engine::TypeInfo*>& avoidTypes) const {
    const RegionObject* obj = cell.regionObject().get();
    if (!obj) return true;
    if (obj->blocksPath) return false;
    const std::type_info& runtimeClass = typeid(*obj);
    for (const Engine::TypeInfo* avoided : avoidTypes) {
        if (avoided && runtimeClass == avoided->CppType()) return false;
    }
    return true;
}

std::shared_ptr<Region::CellList> Region::GetPath(const std::shared_ptr<RegionCell>& start,
                                                  const std::shared_ptr<RegionCell>& target,
                                                  const std::vector<const Engine::TypeInfo*>& avoidTypes) const {
    if (!start || !target) throw Engine::ArgumentNullException("GetPath needs a start and a target cell.");
    if (start->region_ != this || target->region_ != this)
        throw Engine::ArgumentException("GetPath was given a cell of another region.");

    enum : uint8_t { Unseen, Open, Closed };
    const std::size_t n = order_.size();
    std::vector<uint8_t> state(n, Unseen);
    std::vector<int32_t> parent(n, -1);
    std::vector<int32_t> g(n, 0);
    std::vector<float> f(n, 0.0f);
    // The open set: cells by slot (-1: free), and the freed slots, the most
    // recently freed on top.
    std::vector<int32_t> slots;
    std::vector<std::size_t> freed;
    int32_t openCount = 0;
    const RegionCell& goal = *target;

    auto record = [&](int32_t cell, int32_t from, int32_t score) {
        parent[static_cast<std::size_t>(cell)] = from;
        g[static_cast<std::size_t>(cell)] = score;
        f[static_cast<std::size_t>(cell)] =
            GetHeuristicEstimate(*order_[static_cast<std::size_t>(cell)], goal) + static_cast<float>(score);
    };

    const int32_t first = start->index_;
    slots.push_back(first);
    openCount = 1;
    state[static_cast<std::size_t>(first)] = Open;
    g[static_cast<std::size_t>(first)] = 0;
    f[static_cast<std::size_t>(first)] = GetHeuristicEstimate(*start, goal);

    while (openCount > 0) {
        std::size_t pickSlot = slots.size();
        float bestF = std::numeric_limits<float>::max();
        for (std::size_t s = 0; s < slots.size(); ++s) {
            int32_t cell = slots[s];
            if (cell >= 0 && f[static_cast<std::size_t>(cell)] < bestF) {
                bestF = f[static_cast<std::size_t>(cell)];
                pickSlot = s;
            }
        }
        if (pickSlot == slots.size()) break;  // no score below the largest float: nothing left to pick
        const int32_t current = slots[pickSlot];
        slots[pickSlot] = -1;
        freed.push_back(pickSlot);
        --openCount;
        state[static_cast<std::size_t>(current)] = Closed;

        const int32_t tentative = g[static_cast<std::size_t>(current)] - 1;
        for (int32_t next : neighborIndex_[static_cast<std::size_t>(current)]) {
            if (next < 0) continue;
            const std::size_t at = static_cast<std::size_t>(next);
            if (!IsPassable(*order_[at], avoidTypes)) continue;
            if (state[at] == Closed) continue;
            if (state[at] != Open) {
                if (!freed.empty()) {
                    slots[freed.back()] = next;
                    freed.pop_back();
                } else {
                    slots.push_back(next);
                }
                state[at] = Open;
                ++openCount;
                record(next, current, tentative);
            } else if (g[at] <= tentative) {
                record(next, current, tentative);
            }
        }
    }

    if (parent[static_cast<std::size_t>(target->index_)] < 0) return nullptr;
    std::vector<std::shared_ptr<RegionCell>> reversed;
    for (int32_t cell = target->index_; cell >= 0; cell = parent[static_cast<std::size_t>(cell)])
        reversed.push_back(order_[static_cast<std::size_t>(cell)]);
    std::reverse(reversed.begin(), reversed.end());
    return std::make_shared<CellList>(std::move(reversed));
}

} // namespace DM
