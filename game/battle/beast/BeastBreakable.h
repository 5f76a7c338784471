#pragma once
// BeastBreakable: a part with health from its tile data, a floating damage
// number, tile modifiers (at most one per type) and a regrowth veto. Also the
// base of scales and cores.
#include <memory>
#include <typeindex>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/List.h"
#include "game/battle/beast/BeastPart.h"

namespace DM {

class BeastHealthDisplay;
class TileModifier;
class DamageRecord;

class BeastBreakable : public BeastPart {
    ENGINE_TYPE(BeastBreakable, BeastPart)
public:
    using RegrowVeto = Engine::Delegate<Engine::Task<bool>()>;

    BeastBreakable() = default;

    // Regrowth vetoes: any handler answering false refuses.
    Engine::List<RegrowVeto> onTryRegrow;
    Engine::Action<Engine::Ref<TileModifier>> onTileModifierAdded;
    Engine::Action<Engine::Ref<TileModifier>> onTileModifierRemoved;
    // Serialized.
    Engine::Ref<BeastHealthDisplay> healthDisplay;
    int32_t baseHealth = 1;
    Engine::Dictionary<std::type_index, Engine::Ref<TileModifier>> tileModifiers;

    int32_t layer() const override { return 17; }
    Engine::String tag() const override { return "BeastBreakable"; }

    // Health from the tile data plus the game's added difficulty, filled.
    virtual void Setup();
    // Starts every veto in subscription order, then awaits them all: true only
    // when none answered false; a failing veto faults the task.
    virtual Engine::Task<bool> TryRegrow();

    int32_t tileModifierCount() const { return tileModifiers.Count(); }
    bool HasTileModifier(const Engine::Ref<TileModifier>& modifier) const;
    bool HasTileModifier(std::type_index type) const { return tileModifiers.ContainsKey(type); }
    template <class T>
    bool HasTileModifier() const {
        return HasTileModifier(std::type_index(typeid(T)));
    }
    void AddTileModifier(Engine::Ref<TileModifier> modifier);
    void RemoveTileModifier(const Engine::Ref<TileModifier>& modifier);
    void RemoveTileModifier(std::type_index type);

    void OnShow();
    void OnHide();
    // The floating damage number.
    Engine::Task<> OnDamaged(std::shared_ptr<DamageRecord> record);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
