/*
 * Converts points between world, viewport and screen space and keeps the list of enabled cameras.
 * Viewport space is the middle step: pixelRect links it to pixels, while HalfHeightAt and aspect
 * link it to world units. EngineEnable and EngineDisable maintain the list that main and
 * allCameras walk.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Camera, "Engine") {
    type.Field("orthographic", &Camera::m_Orthographic, FieldAccess::Private);
    type.Field("orthographicSize", &Camera::m_OrthographicSize, FieldAccess::Private);
    type.Field("fieldOfView", &Camera::m_FieldOfView, FieldAccess::Private);
    type.Field("nearClipPlane", &Camera::m_NearClipPlane, FieldAccess::Private);
    type.Field("farClipPlane", &Camera::m_FarClipPlane, FieldAccess::Private);
    type.Field("depth", &Camera::m_Depth, FieldAccess::Private);
    type.Field("cullingMask", &Camera::m_CullingMask, FieldAccess::Private);
    type.Field("backgroundColor", &Camera::m_BackgroundColor, FieldAccess::Private);
    type.Field("clearFlags", &Camera::m_ClearFlags, FieldAccess::Private);
    type.Field("rect", &Camera::m_NormalizedViewPortRect, FieldAccess::Private);
    type.Field("targetTexture", &Camera::m_TargetTexture, FieldAccess::Private);
    // Reading writes straight into the members and passes by the setters, so AfterFieldsRead must
    // do the clamping and texture holding that the setters would have done.
    type.AfterRead(&Camera::AfterFieldsRead);
}

namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
    // A function-local static is built on first use, so the list is ready whenever it is first
    // asked for. It holds raw pointers, which own nothing.
    static std::vector<Camera*> cameras;
    return cameras;
}

// World-space UI seen through a camera uses this projection.
[[maybe_unused]] const bool kUiProjection = [] {
    // Runs during static initialisation, before any UI code can ask for a projection. The z of 0
    // in the ray callback has no effect, because ViewportPointToRay puts the near plane distance
    // in its place.
    RectTransformUtility::SetCameraProjection(
        [](Camera& camera, Vector2 screenPoint) { return camera.ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f)); },
        [](Camera& camera, Vector3 worldPoint) { return camera.WorldToScreenPoint(worldPoint); });
    return true;
}();

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

// The list would keep a dangling pointer if a camera were destroyed without EngineDisable having
// run.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::EngineEnable() {
    // Enabling twice must not list a camera twice; the repeated call leaves it at its earlier
    // place in the order.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::EngineDisable() { std::erase(Enabled(), this); }

Ref<Camera> Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->IsAlive() && c->gameObject()->CompareTag("MainCamera")) return Ref<Camera>(c);
    }
    return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (Camera* c : Enabled()) {
        if (c->IsAlive()) out.emplace_back(c);
    }
    return out;
}

int32_t Camera::allCamerasCount() { return static_cast<int32_t>(allCameras().size()); }

void Camera::AfterFieldsRead() {
    // The texture reference alone is not relied on to keep the texture alive; targetHold_ is the
    // shared owner and must change whenever m_TargetTexture does.
    targetHold_ = m_TargetTexture.lock();
    rect(m_NormalizedViewPortRect);
}

void Camera::rect(const Rect& value) {
    // Clamps the edges rather than the size: edges at -0.5 and 0.5 become 0 and 0.5, which leaves
    // a width of 0.5. The max calls below turn an inverted rect into one of zero size.
    float x0 = Clamp01(value.xMin());
    float y0 = Clamp01(value.yMin());
    float x1 = Clamp01(value.xMax());
    float y1 = Clamp01(value.yMax());
    m_NormalizedViewPortRect = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Camera::targetTexture(const Ref<RenderTexture>& value) {
    m_TargetTexture = value;
    targetHold_ = value.lock();
}

Rect Camera::pixelRect() const {
    float w = 0.0f;
    float h = 0.0f;
    if (RenderTexture* t = m_TargetTexture.get()) {
        w = static_cast<float>(t->width());
        h = static_cast<float>(t->height());
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    const Rect& r = m_NormalizedViewPortRect;
    return Rect(r.x() * w, r.y() * h, r.width() * w, r.height() * h);
}

void Camera::pixelRect(const Rect& value) {
    Rect full = pixelRect();
    const Rect& r = m_NormalizedViewPortRect;
    // Dividing the covered pixels by the covered share gives back the full target size: 960 pixels
    // at a share of 0.5 means 1920. A share of zero cannot be undone this way, so it ends in the
    // exception below, as a target without size does.
    float w = r.width() > 0.0f ? full.width() / r.width() : 0.0f;
    float h = r.height() > 0.0f ? full.height() / r.height() : 0.0f;
    if (w <= 0.0f || h <= 0.0f) throw InvalidOperationException("The camera's target has no size.");
    rect(Rect(value.x() / w, value.y() / h, value.width() / w, value.height() / h));
}

// The cast drops fractions, so a width of 682.5 pixels is reported as 682.
int32_t Camera::pixelWidth() const { return static_cast<int32_t>(pixelRect().width()); }
int32_t Camera::pixelHeight() const { return static_cast<int32_t>(pixelRect().height()); }

float Camera::aspect() const {
    // A set aspect wins over the target's shape, even after the rect or target changes, until
    // ResetAspect. Without one, a target of zero height gives 1 instead of a division by zero.
    if (aspect_) return *aspect_;
    Rect p = pixelRect();
    return p.height() > 0.0f ? p.width() / p.height() : 1.0f;
}

void Camera::aspect(float value) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(value > 0.0f) || !std::isfinite(value)) throw ArgumentException("A camera's aspect must be a positive number.");
    aspect_ = value;
}

float Camera::HalfHeightAt(float z) const {
    if (m_Orthographic) return m_OrthographicSize;
    // Half the vertical angle spans this height at distance z: 60 degrees at z = 10 gives 10 *
    // tan(30) = about 5.77. The result is negative for a point behind the camera.
    return z * Mathf::Tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Transform* t = transform();
    // Undoing the rotation expresses the offset in the camera's own axes, so local.z is the
    // distance along forward.
    Vector3 local = Quaternion::Inverse(t->rotation()) * (position - t->position());
    float halfH = HalfHeightAt(local.z);
    float halfW = halfH * aspect();
    // In perspective the view shrinks to nothing at z = 0, so the centre is returned to avoid
    // dividing by zero.
    if (halfH == 0.0f || halfW == 0.0f) return {0.5f, 0.5f, local.z};
    // Behind a perspective camera the half sizes are negative and x and y come out mirrored, so a
    // caller must look at the sign of z before trusting them.
    return {local.x / (2.0f * halfW) + 0.5f, local.y / (2.0f * halfH) + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const Transform* t = transform();
    float halfH = HalfHeightAt(position.z);
    float halfW = halfH * aspect();
    // Reverses WorldToViewportPoint. In perspective, z = 0 puts every viewport point at the
    // camera's own position, so a caller needs to pass a real distance.
    Vector3 local((position.x - 0.5f) * 2.0f * halfW, (position.y - 0.5f) * 2.0f * halfH, position.z);
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    Rect p = pixelRect();
    // Measured from the corner of the camera's rect: with the rect starting at 960 and 960 wide,
    // pixel 1440 gives 0.5. An empty rect gives 0.
    float x = p.width() != 0.0f ? (position.x - p.x()) / p.width() : 0.0f;
    float y = p.height() != 0.0f ? (position.y - p.y()) / p.height() : 0.0f;
    return {x, y, position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    Rect p = pixelRect();
    return {p.x() + position.x * p.width(), p.y() + position.y * p.height(), position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const { return ViewportToScreenPoint(WorldToViewportPoint(position)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const { return ViewportToWorldPoint(ScreenToViewportPoint(position)); }

Ray Camera::ViewportPointToRay(Vector3 position) const {
    // The incoming z is ignored; the ray starts on the near plane.
    Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, m_NearClipPlane));
    if (m_Orthographic) return Ray(origin, transform()->forward());
    return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

void Camera::Render() {
    if (RenderTexture* t = m_TargetTexture.get()) {
        if (!t->IsCreated()) t->Create();
    }
}

} // namespace Engine
