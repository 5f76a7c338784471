#pragma once
// Camera: a view of the world, orthographic or perspective, over a part of
// the screen (or of its target texture). Nothing is rendered; the camera
// gives the conversions between world, viewport and screen points that the
// game relies on.
//
// Space: the camera looks along its transform's forward axis with its up
// axis up; the transform's position and rotation place it (its scale plays
// no part). A viewport point is (0, 0) at the bottom-left and (1, 1) at the
// top-right of the camera's rect, with z the distance in front of the
// camera along forward; a screen point is in pixels of the screen (or of
// the target texture), z likewise. Orthographic cameras show orthographicSize
// world units above and below the centre; perspective ones fieldOfView
// degrees vertically.
//
// aspect is pixelWidth / pixelHeight unless set (ResetAspect returns to
// that). Camera::main() is the first enabled camera, in the order cameras
// were enabled, whose object is tagged "MainCamera"; null when there is none.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture.h"

namespace Engine {

// Values as the engine numbers them.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Behaviour {
    ENGINE_TYPE(Camera, Behaviour)
public:
    Camera() = default;
    ~Camera() override;

    static Ref<Camera> main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Ref<Camera>> allCameras();
    static int32_t allCamerasCount();

    bool orthographic() const noexcept { return m_Orthographic; }
    void orthographic(bool value) { m_Orthographic = value; }
    float orthographicSize() const noexcept { return m_OrthographicSize; }
    void orthographicSize(float value) { m_OrthographicSize = value; }
    float fieldOfView() const noexcept { return m_FieldOfView; }
    void fieldOfView(float value) { m_FieldOfView = value; }
    float nearClipPlane() const noexcept { return m_NearClipPlane; }
    void nearClipPlane(float value) { m_NearClipPlane = value; }
    float farClipPlane() const noexcept { return m_FarClipPlane; }
    void farClipPlane(float value) { m_FarClipPlane = value; }
    float depth() const noexcept { return m_Depth; }
    void depth(float value) { m_Depth = value; }
    int32_t cullingMask() const noexcept { return m_CullingMask; }
    void cullingMask(int32_t value) { m_CullingMask = value; }
    Color backgroundColor() const noexcept { return m_BackgroundColor; }
    void backgroundColor(Color value) { m_BackgroundColor = value; }
    CameraClearFlags clearFlags() const noexcept { return m_ClearFlags; }
    void clearFlags(CameraClearFlags value) { m_ClearFlags = value; }

    // The normalised part of the target the camera covers (clamped to 0..1).
    Rect rect() const noexcept { return m_NormalizedViewPortRect; }
    void rect(const Rect& value);
    Rect pixelRect() const;
    void pixelRect(const Rect& value);
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;

    float aspect() const;
    void aspect(float value);
    void ResetAspect() { aspect_.reset(); }

    Ref<RenderTexture> targetTexture() const noexcept { return m_TargetTexture; }
    void targetTexture(const Ref<RenderTexture>& value);

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // The ray from the near plane through the point: along forward for an
    // orthographic camera, away from the camera's position for a perspective one.
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;

    // Renders nothing; creates the target texture when it was not yet.
    void Render();

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    void AfterFieldsRead();
    // Half the view's height at distance z in front of the camera.
    float HalfHeightAt(float z) const;

    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    float m_Depth = 0.0f;
    int32_t m_CullingMask = -1;
    Color m_BackgroundColor{0.192156866f, 0.301960796f, 0.474509805f, 0.0f};
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    Rect m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<RenderTexture> m_TargetTexture;
    std::shared_ptr<RenderTexture> targetHold_;
    std::optional<float> aspect_;
};

} // namespace Engine
