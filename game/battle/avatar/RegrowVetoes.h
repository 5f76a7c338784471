#pragma once
// RegrowVetoes: what a modifier that stops its neighbours from regrowing
// keeps: one veto per adjacent breakable part, each registered on that
// part's regrowth veto list and remembered with its tile so that exactly it
// can be taken away again. Also the pooled burst both such modifiers play.
#include <functional>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/BeastBreakable.h"

namespace Kelmo {
class PrefabPool;
}

namespace DM {

class Tile;

struct RegrowVetoEntry {
    Engine::Ref<Tile> tile;
    BeastBreakable::RegrowVeto handler;
};

namespace RegrowVetoes {

// Called with the centre of the neighbour tile at the moment it asks to regrow.
using Answer = std::function<Engine::Task<bool>(Engine::Vector2 centre)>;

// A veto on every breakable tile the beast lists next to `part`'s tile, in list order.
void AddAround(const Engine::Ref<BeastBreakable>& part, const Answer& answer,
               Engine::List<RegrowVetoEntry>& into);
// Each veto off its tile's part (tiles whose part is gone are skipped); the list is cleared.
void RemoveAll(Engine::List<RegrowVetoEntry>& vetoes);

// A pooled particle effect at the point, played, returned to the pool once it finishes.
void SpawnBurst(const Engine::Ref<Kelmo::PrefabPool>& pool, Engine::Vector3 position);

} // namespace RegrowVetoes
} // namespace DM
