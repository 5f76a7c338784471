#pragma once
// SpellbookViewController: the spellbook's turn. Two fixed abilities (the run
// component's, then the shuffle component's) sit on buttons 1 and 2; the
// spellbook's other abilities come in pairs, and one pair at a time is drawn
// onto buttons 3 and 4. Charge is filled at every turn start, which draws a
// new pair (possibly the same one); abilities cost charge only, while actions
// remain.
//
// Only complete pairs are drawn. A shuffle that must change the pair keeps
// the current one when no other complete pair exists; with no complete pair
// at all, buttons 3 and 4 are hidden.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/WeaponViewController.h"

namespace Engine {
class GameObject;
}

namespace DM {

class SpellbookViewController : public WeaponViewController {
    ENGINE_TYPE(SpellbookViewController, WeaponViewController)
public:
    // The buttons showing the drawn pair (from 0).
    static constexpr int32_t kFirstSpreadButton = 2;
    static constexpr int32_t kFixedAbilityCount = 2;

    SpellbookViewController() = default;

    // Deactivated when the spellbook is equipped.
    Engine::Ref<Engine::GameObject> hiddenOnEquip;
    // The component giving the second fixed ability.
    Engine::Ref<Weapon> shuffleComponent;
    // The component giving the first fixed ability.
    Engine::Ref<Weapon> runComponent;
    // Index in playerAbilities of the drawn pair's first ability; -1 until the first draw.
    int32_t spreadIndex = -1;

    Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar) override;
    Engine::Task<> ResolveTurn() override;
    bool CanAffordAbility(Engine::Ref<PlayerAbility> ability) override;

    // Draws a pair; with excludeCurrent, one other than the current pair.
    Engine::Task<> ShuffleSpread(bool excludeCurrent);
    // Whether the ability is one of the pair drawn from index (the page there and its partner).
    bool IsAbilityInSpread(const Engine::Ref<PlayerAbility>& ability, int32_t index) const;
    // The index of the page drawn beside the one at `index`: the next one, or for a
    // lone last page the first drawable one; -1 when the page has no partner.
    int32_t PartnerOf(int32_t index) const;
};

} // namespace DM
