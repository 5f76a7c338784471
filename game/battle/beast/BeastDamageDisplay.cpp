#include "game/battle/beast/BeastDamageDisplay.h"

#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastDamageDisplay, "DM") { type.Field("damageText", &BeastDamageDisplay::damageText); }

void BeastDamageDisplay::Update() { transform()->up(Engine::Vector3::up()); }

void BeastDamageDisplay::UpdateDisplay(int32_t amount) {
    // The absolute value in 64 bits: the most negative int has no 32-bit one.
    if (amount < 1)
        damageText->text(Engine::Format(GainFormat, std::llabs(static_cast<int64_t>(amount))));
    else
        damageText->text(Engine::Format(DamageFormat, amount));
}

} // namespace DM
