#pragma once
// MailCarrier: has no map ability: selecting it warns and deselects it at
// once, unused.
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class MailCarrier : public Companion {
    ENGINE_TYPE(MailCarrier, Companion)
public:

    MailCarrier() = default;

    void Select(Engine::Ref<RegionViewController> controller) override;
};

} // namespace DM
