/*
 * Gives a carried item its use counter and its tooltip range line. Awake builds the counter from
 * the data asset, so uses() is null until the item has woken.
 */
#include "game/battle/avatar/Consumable.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "kelmo/localization/Localizer.h"
#include "game/battle/ability/PlayerAbility.h"

namespace DM {

ENGINE_DEFINE_TYPE(Consumable, "DM") {
    type.Field("data", &Consumable::data);
    type.Field("ability", &Consumable::ability);
    type.Field("noRangeString", &Consumable::noRangeString);
    type.Field("rangeString", &Consumable::rangeString);
}

void Consumable::Awake() {
    if (!data) {
        Engine::Debug::LogError("Consumable " + name() + " has no data: it has no use.", this);
        // A counter of 0 out of 0 instead of none, so readers of uses() still get a resource.
        uses_ = std::make_shared<Resource>(0, 0, false);
        return;
    }
    uses_ = std::make_shared<Resource>(data->uses, data->uses, false);
}

Engine::Task<Engine::String> Consumable::GetRangeTooltip() {
    if (!ability) throw Engine::NullReferenceException("Consumable " + name() + " has no ability to read a range from.");
    const int32_t steps = static_cast<int32_t>(ability->GetSteps());
    // Either condition is enough: an ability with 3 steps but movement type None still gets
    // noRangeString. That text is returned as it is; only the range line goes through the
    // Localizer.
    if (steps == 0 || ability->movementType == AbilityMovementType::None) co_return noRangeString;
    Engine::Task<Engine::String> formatting = Kelmo::Localizer::GetString(rangeString, steps);
    Engine::String text = co_await formatting;
    co_return text;
}

} // namespace DM
