#pragma once
// BeastHealthDisplay: the small overlay on a breakable beast tile that shows
// its health number (and, once its views are built, vital and glyph marks).
//
// Declared ahead with what the tiles use: the health text and the canvas
// whose sorting order places the overlay above its tile. The beast's HUD
// views complete it with their own issue.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Canvas.h"

namespace DM {

class Entity;

class BeastHealthDisplay : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastHealthDisplay, MonoBehaviour)
public:
    BeastHealthDisplay() = default;

    // Serialized.
    Engine::Ref<Engine::TMP_Text> healthText;
    Engine::Ref<Engine::Canvas> canvas;

    // The canvas's sorting order.
    int32_t orderInLayer() const;
    void orderInLayer(int32_t value);

    // The entity whose health the overlay follows, once watched.
    Engine::Ref<Entity> watchedEntity;
    void WatchEntity(Engine::Ref<Entity> entity) { watchedEntity = std::move(entity); }
    void StopWatchingEntity() { watchedEntity = nullptr; }
};

} // namespace DM
