#pragma once
// LineRenderer: a polyline through its positions with a width and colour
// from start to end. Positions are world points (useWorldSpace, the default)
// or points in the object's space. positionCount resizes the list (new
// points at the origin); an index outside it is an ArgumentOutOfRangeException.
// A new line has the engine's two points, (0, 0, 0) and (0, 0, 1).
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer final : public Renderer {
    ENGINE_TYPE(LineRenderer, Renderer)
public:
    LineRenderer() = default;

    int32_t positionCount() const noexcept { return static_cast<int32_t>(m_Positions.size()); }
    void positionCount(int32_t value);
    void SetPosition(int32_t index, Vector3 position);
    Vector3 GetPosition(int32_t index) const;
    // Replaces every position (positionCount becomes the list's size).
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& GetPositions() const noexcept { return m_Positions; }

    bool useWorldSpace() const noexcept { return m_UseWorldSpace; }
    void useWorldSpace(bool value) { m_UseWorldSpace = value; }
    bool loop() const noexcept { return m_Loop; }
    void loop(bool value) { m_Loop = value; }
    float startWidth() const noexcept { return m_StartWidth; }
    void startWidth(float value) { m_StartWidth = value; }
    float endWidth() const noexcept { return m_EndWidth; }
    void endWidth(float value) { m_EndWidth = value; }
    float widthMultiplier() const noexcept { return m_WidthMultiplier; }
    void widthMultiplier(float value) { m_WidthMultiplier = value; }
    Color startColor() const noexcept { return m_StartColor; }
    void startColor(Color value) { m_StartColor = value; }
    Color endColor() const noexcept { return m_EndColor; }
    void endColor(Color value) { m_EndColor = value; }

    // The box around the positions in world space (local positions placed by
    // the transform), widened by half the larger width.
    Bounds bounds() const override;

private:
    void CheckIndex(int32_t index) const;

    std::vector<Vector3> m_Positions{Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)};
    bool m_UseWorldSpace = true;
    bool m_Loop = false;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    float m_WidthMultiplier = 1.0f;
    Color m_StartColor = Color::white();
    Color m_EndColor = Color::white();
};

} // namespace Engine
