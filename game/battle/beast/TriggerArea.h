#pragma once
// TriggerArea: a region of the arena outlined by the TileShape of its object;
// beast brains ask it whether the avatar stands inside.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DM {

class TileShape;

class TriggerArea : public Engine::MonoBehaviour {
    ENGINE_TYPE(TriggerArea, MonoBehaviour)
public:
    TriggerArea() = default;

    // Set in Awake: the TileShape of this object.
    Engine::Ref<TileShape> shape() const { return shape_; }

    // The even-odd test of the point's x and y against the shape's world
    // outline at the time of the call; false for an empty outline.
    bool ContainsPoint(Engine::Vector3 point) const;

protected:
    void Awake() override;

private:
    Engine::Ref<TileShape> shape_;
};

} // namespace DM
