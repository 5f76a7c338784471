#pragma once
// BeastBarrier: an invulnerable blocker tile.
#include "game/battle/beast/BeastPart.h"

namespace DM {

class BeastBarrier : public BeastPart {
    ENGINE_TYPE(BeastBarrier, BeastPart)
public:
    BeastBarrier() = default;

    int32_t layer() const override { return 10; }
    Engine::String tag() const override { return "BeastBarrier"; }

    // Bone regeneration brings a barrier back in sight and in play.
    void Hide();
    void Show();

protected:
    void Awake() override;
};

} // namespace DM
