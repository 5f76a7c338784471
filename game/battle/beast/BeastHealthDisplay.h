#pragma once
// BeastHealthDisplay: the small overlay on a breakable beast tile: its health
// number, a marker when the tile is one of the beast's vital cores, and the
// arcane glyph that protects it (in its own colour while it protects, else
// grey). The overlay is kept upright and unmirrored whatever its tile does.
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace DM {

class Entity;
class GlyphTile;
class Resource;
class ResourceChangeRecord;

class BeastHealthDisplay : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastHealthDisplay, MonoBehaviour)
public:
    BeastHealthDisplay() = default;

    // Serialized.
    Engine::Ref<Engine::TMP_Text> healthText;
    Engine::Ref<Engine::Image> glyphImage;
    Engine::Ref<Engine::GameObject> vitalMarker;
    Engine::Ref<Engine::Canvas> canvas;

    // The watched entity and the glyph tile on its object (or null).
    Engine::Ref<Entity> entity;
    Engine::Ref<GlyphTile> glyphTile;
    // The glyph image's authored colour, saved when watching starts.
    Engine::Color glyphColor = Engine::Color::white();

    // The canvas's sorting order.
    int32_t orderInLayer() const;
    void orderInLayer(int32_t value);

    // Follows the entity's health (after leaving any entity watched before).
    void WatchEntity(Engine::Ref<Entity> watched);
    void StopWatchingEntity();
    // Redraws glyph, vital marker and number; nothing while no entity is watched.
    void UpdateDisplay();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnHealthChange(std::shared_ptr<ResourceChangeRecord> change);

    Engine::Ref<Engine::Transform> transform_;
    Engine::Ref<Engine::Transform> parent_;
    // The health pool subscribed to (kept so a replaced pool is left cleanly).
    std::shared_ptr<Resource> health_;
};

} // namespace DM
