/*
 * Builds the board once, then answers range, distance and route questions on it. The constructor
 * numbers the cells in creation order; denseIndex_ stores that number, and it indexes order_,
 * neighborIndex_ and the search arrays, so the set of cells and their order must stay fixed
 * afterwards. Objects enter, move and leave through SpawnObject, MoveObject and DestroyObject,
 * which all go through RegionCell::SetObject. Searches read the objects as they stand, so a route
 * holds only for the board at the time of the call.
 */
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
    // GetCoordsInRange tests positions against size_ alone, so it works before any cell exists.
    // Size 1 gives 7 cells, size 2 gives 19.
    for (const Vector3Int& coords : GetCoordsInRange(Vector3Int::zero(), size)) {
        auto cell = std::make_shared<RegionCell>(this, coords);
        cell->index_ = static_cast<int32_t>(order_.size());
        cells_.Add(coords, cell);
        order_.push_back(std::move(cell));
    }
    // A square table addressed by x and y; z follows from them. With size 2 the side is 5, and
    // cell (1, -1, 0) sits at (1 + 2) * 5 + (-1 + 2) = 16. Corners of the square outside the
    // hexagon keep -1.
    const std::size_t side = static_cast<std::size_t>(2 * size_ + 1);
    denseIndex_.assign(side * side, -1);
    for (const auto& cell : order_) {
        denseIndex_[static_cast<std::size_t>(cell->coords_.x + size_) * side +
                    static_cast<std::size_t>(cell->coords_.y + size_)] = cell->index_;
    }
    // Needs the finished denseIndex_, because GetCell looks positions up there. neighborIndex_
    // keeps a -1 for a missing direction so that the directions stay aligned, while the cell's own
    // neighbour list leaves it out.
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
    // Cells are shared and can outlive the region; clearing their raw back pointer makes
    // RegionCell::region() return null instead of a dangling region.
    for (const auto& cell : order_) cell->region_ = nullptr;
}

std::shared_ptr<RegionCell> Region::GetCell(Vector3Int coords) const {
    const int32_t at = IndexAt(coords);
    return at < 0 ? nullptr : order_[static_cast<std::size_t>(at)];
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
            // x + y is -z, so this bounds the third coordinate too. With range 1, (-1, -1) would
            // need z = 2 and is skipped, which leaves 7 of the 9 pairs. The offsets sum to zero,
            // so a center off the x + y + z = 0 plane yields an empty list.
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
    // The cells of GetCoordsInRange, read in place: the generator asks this
    // for every cell of the board and every rule of every copy it places.
    if (range < 0) return false;
    // 64-bit bounds, so that sums with a very large range or a far center do not overflow.
    const int64_t s = size_;
    const int64_t r = range;
    const int64_t xFrom = std::max(-r, -s - center.x), xTo = std::min(r, s - center.x);
    for (int64_t x = xFrom; x <= xTo; ++x) {
        // Clips y to the range, the board and the third offset at once. With size 2, center (1, 0,
        // -1) and range 2, x = 1 leaves y from -2 to 1; y = 1 gives (2, 1, -3), whose z only the
        // IndexAt test rejects.
        const int64_t yFrom = std::max({-r, -s - center.y, -r - x}), yTo = std::min({r, s - center.y, r - x});
        for (int64_t y = yFrom; y <= yTo; ++y) {
            const Vector3Int p(static_cast<int32_t>(center.x + x), static_cast<int32_t>(center.y + y),
                               static_cast<int32_t>(center.z - x - y));
            const int32_t at = IndexAt(p);
            if (at < 0) continue;  // z off the board
            const RegionObject* obj = order_[static_cast<std::size_t>(at)]->regionObject().get();
            if (obj && obj->type == type) return true;
        }
    }
    return false;
}

int32_t Region::IndexAt(Vector3Int c) const noexcept {
    // The check has to come first: it guarantees that both table coordinates lie between 0 and 2 *
    // size_.
    if (!IsValidCoords(c)) return -1;
    const std::size_t side = static_cast<std::size_t>(2 * size_ + 1);
    return denseIndex_[static_cast<std::size_t>(c.x + size_) * side + static_cast<std::size_t>(c.y + size_)];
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
        // Strictly smaller, so the first cell in creation order keeps a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell.get();
        }
    }
    return best ? best->regionObject() : Engine::Ref<RegionObject>();
}

int32_t Region::GetDistance(Vector3Int a, Vector3Int b) {
    // In cube coordinates this is the number of hex steps: from (0, 0, 0) to (2, -1, -1) it is 2.
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

bool Region::IsValidCoords(Vector3Int c) const {
    if (c.x + c.y + c.z != 0) return false;
    auto inside = [this](int32_t v) { return v >= -size_ && v <= size_; };
    return inside(c.x) && inside(c.y) && inside(c.z);
}

Engine::Ref<RegionObject> Region::SpawnObject(const Engine::Ref<RegionObject>& prefab, Vector3Int coords) {
    // Looked up before the copy is made, so a position off the board throws without leaving a
    // stray object behind.
    const std::shared_ptr<RegionCell>& cell = CellAt(coords);
    Engine::Ref<RegionObject> obj = Engine::Object::Instantiate(prefab);
    obj->gameObject()->SetActive(false);
    cell->SetObject(obj);
    return obj;
}

void Region::MoveObject(const Engine::Ref<RegionObject>& obj, Vector3Int coords) {
    if (!obj) throw Engine::ArgumentNullException("MoveObject needs an object.");
    // Found before the old cell is emptied: a bad position throws while the object still stands
    // where it was. An object already on the target is replaced without its OnDestroyed hook.
    const std::shared_ptr<RegionCell>& target = CellAt(coords);
    // Only the object itself leaves its cell: a cell it no longer holds keeps what stands there.
    std::shared_ptr<RegionCell> from = GetCell(obj->coords());
    if (from && from->regionObject() == obj) from->SetObject(nullptr);
    target->SetObject(obj);
}

std::shared_ptr<Engine::IPromise<>> Region::DestroyObject(const Engine::Ref<RegionObject>& obj) {
    if (!obj) throw Engine::ArgumentNullException("DestroyObject needs an object.");
    std::shared_ptr<RegionCell> cell = GetCell(obj->coords());
    // The cell is emptied before the hook runs, so the hook already sees the board without the
    // object. An object that its cell no longer holds still gets the hook.
    if (cell && cell->regionObject() == obj) cell->SetObject(nullptr);
    return obj->OnDestroyed(Engine::SharedFrom(this));
}

float Region::GetHeuristicEstimate(const RegionCell& a, const RegionCell& b) {
    // Neighbours are about 1 apart, so two steps in a straight line estimate 4, not 2. The
    // estimate can exceed the step count and is no lower bound on it.
    return (a.GetPixelPosition() - b.GetPixelPosition()).sqrMagnitude();
}

bool Region::IsPassable(const RegionCell& cell, const std::vector<const Engine::TypeInfo*>& avoidTypes) const {
    const RegionObject* obj = cell.regionObject().get();
    if (!obj) return true;
    // Blocking wins whatever avoidTypes says; the class test below matters only for objects that
    // do not block.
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
    // The start never gets a parent, and a target nobody may enter never does either.
    if (start == target || !IsPassable(*target, avoidTypes)) return nullptr;

    enum : uint8_t { Unseen, Open, Closed };
    const std::size_t n = order_.size();
    std::vector<uint8_t> state(n, Unseen);
    std::vector<int32_t> parent(n, -1);
    std::vector<int32_t> g(n, 0);
    std::vector<float> f(n, 0.0f);
    // The open set keeps its cells in slots (an added cell takes the most
    // recently freed slot, else a new one) and picks the smallest f, the
    // earliest slot among equal ones: a heap ordered by (f, slot). A cell
    // whose f rises while open is pushed again; its older entry is skipped.
    std::vector<int32_t> slotOf(n, -1);
    std::vector<int32_t> freed;
    int32_t slotCount = 0;
    struct Entry {
        float f;
        int32_t slot;
        int32_t cell;
    };
    // std::push_heap keeps the largest on top: "larger" here means picked later.
    auto later = [](const Entry& a, const Entry& b) { return a.f > b.f || (a.f == b.f && a.slot > b.slot); };
    std::vector<Entry> heap;
    heap.reserve(n);
    const RegionCell& goal = *target;

    // The entry copies f and the slot, because changing the key of an entry already in the heap
    // would break the heap order.
    auto push = [&](int32_t cell) {
        heap.push_back(Entry{f[static_cast<std::size_t>(cell)], slotOf[static_cast<std::size_t>(cell)], cell});
        std::push_heap(heap.begin(), heap.end(), later);
    };
    // The score is minus the number of steps walked. Two straight steps from the target the start
    // has f = 4; the cell between gets 1 - 1 = 0, and the target 0 - 2 = -2.
    auto record = [&](int32_t cell, int32_t from, int32_t score) {
        parent[static_cast<std::size_t>(cell)] = from;
        g[static_cast<std::size_t>(cell)] = score;
        f[static_cast<std::size_t>(cell)] =
            GetHeuristicEstimate(*order_[static_cast<std::size_t>(cell)], goal) + static_cast<float>(score);
    };

    const int32_t first = start->index_;
    slotOf[static_cast<std::size_t>(first)] = slotCount++;
    state[static_cast<std::size_t>(first)] = Open;
    f[static_cast<std::size_t>(first)] = GetHeuristicEstimate(*start, goal);
    push(first);

    const int32_t goalIndex = target->index_;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Entry top = heap.back();
        heap.pop_back();
        const std::size_t at = static_cast<std::size_t>(top.cell);
        // Also drops duplicates with an equal f: the first one popped closes the cell, and a
        // closed cell does not reopen.
        if (state[at] != Open || top.f != f[at]) continue;  // an entry the cell has outgrown
        if (!(top.f < std::numeric_limits<float>::max())) break;  // nothing left below the largest float
        const int32_t current = top.cell;
        // Freed before the neighbours are added, so the first new one inherits this slot. After
        // the start leaves slot 0, its first three open neighbours take slots 0, 1 and 2, which
        // decides ties between equal f.
        freed.push_back(slotOf[at]);
        state[at] = Closed;
        // A closed cell's parent chain is final: once the target is picked its route cannot change.
        if (current == goalIndex) break;

        const int32_t tentative = g[at] - 1;
        for (int32_t next : neighborIndex_[at]) {
            if (next < 0) continue;
            const std::size_t to = static_cast<std::size_t>(next);
            if (state[to] == Closed) continue;
            if (!IsPassable(*order_[to], avoidTypes)) continue;
            if (state[to] != Open) {
                if (!freed.empty()) {
                    slotOf[to] = freed.back();
                    freed.pop_back();
                } else {
                    slotOf[to] = slotCount++;
                }
                state[to] = Open;
                record(next, current, tentative);
                push(next);
            } else if (g[to] <= tentative) {
                // Reached when the new score is equal or higher, that is, by as few steps or
                // fewer. A cell at -3 offered -2 takes the new parent and its f rises by 1; on an
                // equal score the later parent wins. The slot stays the same.
                record(next, current, tentative);
                push(next);
            }
        }
    }

    if (parent[static_cast<std::size_t>(goalIndex)] < 0) return nullptr;
    std::vector<std::shared_ptr<RegionCell>> reversed;
    // Ends at the start, whose parent stays -1: it is closed on the first pick, and closed cells
    // are not recorded again.
    for (int32_t cell = goalIndex; cell >= 0; cell = parent[static_cast<std::size_t>(cell)])
        reversed.push_back(order_[static_cast<std::size_t>(cell)]);
    std::reverse(reversed.begin(), reversed.end());
    return std::make_shared<CellList>(std::move(reversed));
}

std::vector<bool> Region::ReachableFrom(const RegionCell& source) const {
    if (source.region_ != this) throw Engine::ArgumentException("ReachableFrom was given a cell of another region.");
    std::vector<bool> reached(order_.size(), false);
    std::vector<int32_t> stack{source.index_};
    reached[static_cast<std::size_t>(source.index_)] = true;
    while (!stack.empty()) {
        const int32_t cell = stack.back();
        stack.pop_back();
        for (int32_t next : neighborIndex_[static_cast<std::size_t>(cell)]) {
            if (next < 0 || reached[static_cast<std::size_t>(next)]) continue;
            if (!IsPassable(*order_[static_cast<std::size_t>(next)], {})) continue;
            // Marked when pushed, not when popped, so a cell enters the stack at most once and the
            // walk ends.
            reached[static_cast<std::size_t>(next)] = true;
            stack.push_back(next);
        }
    }
    return reached;
}

} // namespace DM
