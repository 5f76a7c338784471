#pragma once
// TileModifier: an effect placed on one breakable beast part. It holds no
// per-turn logic of its own: once attached (SetBeastPart) it subscribes to
// the events of its part, its beast or its neighbours (StartEvents) and
// unsubscribes when its object goes (OnDestroy runs StopEvents). A modifier
// never destroys itself: it asks its part to remove it, which destroys its
// object at the end of the frame; until then it still reacts.
//
// A modifier on a redirect part is a visual copy of its target's: it shows
// its overlay but subscribes to nothing.
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"

namespace DM {

class BeastBreakable;
class MeshGenerator;

class TileModifier : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileModifier, MonoBehaviour)
public:
    // Serialized, in this order.
    // The background of the modifier's HUD entry.
    Engine::Ref<Engine::Material> hudMaterial;
    Engine::String nameString;
    Engine::String descriptionString;

    // The part holding the modifier, once it was added to one.
    Engine::Ref<BeastBreakable> beastPart;

    // The part's object carries a redirect entity: this modifier is a copy.
    bool isRedirectEntity() const;

    // Stores the part, moves under it at its position, then starts the events.
    virtual void SetBeastPart(Engine::Ref<BeastBreakable> part);

    // Subscriptions of the kind; a kind without any keeps these empty ones.
    virtual void StartEvents() {}
    virtual void StopEvents() {}

protected:
    TileModifier() = default;
    void OnDestroy() override;

    // Asks the part to take this modifier off; false (and nothing done) when
    // the part no longer holds it.
    bool RemoveSelf();
    // The overlay in the shape of the part's tile face, drawn just above it.
    void SetupOverlay(const Engine::Ref<MeshGenerator>& overlay) const;
    // A fixed-style floating text at the modifier, kept inside the arena.
    void Stamp(const Engine::String& text, Engine::Color color) const;
};

} // namespace DM
