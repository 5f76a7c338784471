/*
 * Runs a weapon whose abilities are partly fixed and partly drawn at random. EquipTo adds the two
 * fixed components and makes the first draw; ResolveTurn refills charge and draws again before the
 * base turn begins. ShuffleSpread picks among the pair starts that PartnerOf accepts, stores the
 * pick in spreadIndex and updates the two spread buttons.
 */
#include "game/battle/avatar/SpellbookViewController.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(SpellbookViewController, "DM") {
    type.Field("hiddenOnEquip", &SpellbookViewController::hiddenOnEquip);
    type.Field("shuffleComponent", &SpellbookViewController::shuffleComponent);
    type.Field("runComponent", &SpellbookViewController::runComponent);
}

Task<> SpellbookViewController::EquipTo(Ref<Avatar> avatar) {
    if (hiddenOnEquip) hiddenOnEquip->SetActive(false);
    // Both go in ahead of the existing equipment and before the base EquipTo runs, run component
    // first, to match the fixed order of the first two abilities.
    equipment.Insert(0, runComponent);
    equipment.Insert(1, shuffleComponent);
    Task<> equipping = WeaponViewController::EquipTo(avatar);
    co_await equipping;
    // The first draw is started but not awaited, so equipping can complete without it.
    Engine::FireAndForget(ShuffleSpread(false));
}

Task<> SpellbookViewController::ResolveTurn() {
    Task<> filling = RequireAvatar()->charge()->FillToMax();
    co_await filling;
    Task<> drawing = ShuffleSpread(false);
    co_await drawing;
    Task<> turn = WeaponViewController::ResolveTurn();
    co_await turn;
}

bool SpellbookViewController::CanAffordAbility(Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("CanAffordAbility needs an ability.");
    const Ref<Avatar>& avatar = RequireAvatar();
    // Actions only open the gate and charge is what gets compared: with 0 actions nothing is
    // affordable, even at full charge.
    if (avatar->actions()->amount() <= 0) return false;
    return avatar->charge()->amount() >= ability->chargeCost()->amount();
}

bool SpellbookViewController::IsAbilityInSpread(const Ref<PlayerAbility>& ability, int32_t index) const {
    const int32_t partner = PartnerOf(index);
    if (partner < 0) return false;
    return ability == playerAbilities()[index] || ability == playerAbilities()[partner];
}

int32_t SpellbookViewController::PartnerOf(int32_t index) const {
    const int32_t count = playerAbilities().Count();
    // Only the first page of a pair passes. With 6 abilities, index 2 gives 3 and 4 gives 5, while
    // 3 and 5 give -1. With 5 abilities, index 4 has no next page and wraps to 2; with 3
    // abilities, index 2 is alone and gives -1.
    if (index < kFixedAbilityCount || index >= count || (index - kFixedAbilityCount) % 2 != 0) return -1;
    if (index + 1 < count) return index + 1;
    // A book with an odd number of pages draws its last one with the first, so every page comes up.
    return index > kFixedAbilityCount ? kFixedAbilityCount : -1;
}

Task<> SpellbookViewController::ShuffleSpread(bool excludeCurrent) {
    const Engine::List<Ref<PlayerAbility>>& abilities = playerAbilities();
    std::vector<int32_t> pairs;
    for (int32_t i = kFixedAbilityCount; i < abilities.Count(); i += 2)
        if (PartnerOf(i) >= 0) pairs.push_back(i);

    if (pairs.empty()) {
        // Nothing to draw: the spread buttons stay hidden.
        for (int32_t b = kFirstSpreadButton; b < kFirstSpreadButton + 2; ++b)
            if (b < static_cast<int32_t>(abilityViews.size())) abilityViews[static_cast<size_t>(b)]->gameObject()->SetActive(false);
        co_return;
    }
    std::vector<int32_t> candidates;
    for (int32_t index : pairs)
        if (!excludeCurrent || index != spreadIndex) candidates.push_back(index);
    // The only pair is on offer already: it stays.
    if (candidates.empty()) co_return;

    const int32_t pick = Kelmo::ZeRere::PickRandom(candidates);
    // A selected ability from the outgoing pair is deselected while spreadIndex still points at
    // that pair. Drawing the same pair again keeps the selection, and before the first draw the
    // index of -1 matches no pair.
    if (pick != spreadIndex && IsAbilityInSpread(selectedAbility, spreadIndex)) {
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
    }
    spreadIndex = pick;
    for (int32_t offset = 0; offset < 2; ++offset) {
        const int32_t button = kFirstSpreadButton + offset;
        // A layout with fewer views shows as much of the pair as it has buttons for.
        if (button >= static_cast<int32_t>(abilityViews.size())) break;
        const Ref<PlayerAbilityView>& view = abilityViews[static_cast<size_t>(button)];
        view->gameObject()->SetActive(true);
        view->SetAbility(playerAbilities()[offset == 0 ? spreadIndex : PartnerOf(spreadIndex)]);
    }
}

} // namespace DM
