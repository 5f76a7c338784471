#pragma once
// BeastDamageDisplay: a signed number shown on a beast part, kept upright.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"

namespace DM {

class BeastDamageDisplay : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastDamageDisplay, MonoBehaviour)
public:
    // Below 1 the number is shown as a gain of its absolute value.
    static constexpr const char* GainFormat = "+{0}";
    static constexpr const char* DamageFormat = "-{0}";

    BeastDamageDisplay() = default;

    // Serialized.
    Engine::Ref<Engine::TMP_Text> damageText;

    void UpdateDisplay(int32_t amount);

protected:
    void Update() override;
};

} // namespace DM
