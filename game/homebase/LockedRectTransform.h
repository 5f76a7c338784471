#pragma once
// LockedRectTransform: keeps its element at the world position it woke at,
// whatever its parent's layout does to it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace DM {

class LockedRectTransform : public Engine::MonoBehaviour {
    ENGINE_TYPE(LockedRectTransform, Engine::MonoBehaviour)
public:
    LockedRectTransform() = default;

    const Engine::Ref<Engine::RectTransform>& rectTransform() const noexcept { return rectTransform_; }
    const Engine::Vector3& lockedPosition() const noexcept { return lockedPosition_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::RectTransform> rectTransform_;
    Engine::Vector3 lockedPosition_;
};

} // namespace DM
