#pragma once
// BaseRaycaster: a component the event system asks which objects lie under a
// pointer. Enabled raycasters are listed in the order they were enabled.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Camera;

class BaseRaycaster : public UIBehaviour {
    ENGINE_TYPE(BaseRaycaster, UIBehaviour)
public:
    // Appends the hits at eventData's position, front first.
    virtual void Raycast(PointerEventData& eventData, List<RaycastResult>& resultAppendList) = 0;
    virtual Camera* eventCamera() const = 0;
    // Ordering between raycasters (higher first).
    virtual int32_t sortOrderPriority() const { return std::numeric_limits<int32_t>::min(); }
    virtual int32_t renderOrderPriority() const { return std::numeric_limits<int32_t>::min(); }
    // The outermost raycaster at or above this one.
    BaseRaycaster* rootRaycaster() const;

    static std::vector<Ref<BaseRaycaster>> GetRaycasters();

protected:
    BaseRaycaster() = default;
    void OnEnable() override;
    void OnDisable() override;
};

class GraphicRaycaster : public BaseRaycaster {
    ENGINE_TYPE(GraphicRaycaster, BaseRaycaster)
public:
    // Values as the engine numbers them.
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    GraphicRaycaster() = default;

    // Hits every raycast-target graphic of this object's canvas whose
    // rectangle contains the point and whose raycast filters let it through,
    // in depth order (topmost first). A point off the screen hits nothing.
    void Raycast(PointerEventData& eventData, List<RaycastResult>& resultAppendList) override;
    // Null for overlay canvases, else the canvas's camera.
    Camera* eventCamera() const override;
    int32_t sortOrderPriority() const override;
    int32_t renderOrderPriority() const override;

    // Graphics facing away from the camera are skipped (screen-space UI always faces it).
    bool ignoreReversedGraphics() const noexcept { return m_IgnoreReversedGraphics; }
    void ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    // Kept for content; there is no 2D/3D physics blocking of UI hits here.
    BlockingObjects blockingObjects() const noexcept { return m_BlockingObjects; }
    void blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }

protected:
    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
};

} // namespace Engine
