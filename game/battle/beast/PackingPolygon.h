#pragma once
// PackingPolygon: marks a tile shape for packing; it only caches the shape.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/TileShape.h"

namespace DM {

class PackingPolygon : public Engine::MonoBehaviour {
    ENGINE_TYPE(PackingPolygon, MonoBehaviour)
public:
    PackingPolygon() = default;

    Engine::Ref<TileShape> shape() const { return shape_; }
    void shape(const Engine::Ref<TileShape>& value) { shape_ = value; }

protected:
    void Awake() override;

private:
    Engine::Ref<TileShape> shape_;
};

} // namespace DM
