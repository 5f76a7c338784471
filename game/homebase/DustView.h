#pragma once
// DustView: the avatar's dust total in the recycling menu.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"

namespace DM {

class DustView : public Engine::MonoBehaviour {
    ENGINE_TYPE(DustView, Engine::MonoBehaviour)
public:
    DustView() = default;

    // Serialized.
    Engine::Ref<Engine::TMP_Text> text;

    // The value in decimal.
    void Refresh(int32_t value);
};

} // namespace DM
