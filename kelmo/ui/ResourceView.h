#pragma once
// ResourceView: the base of the views that show a studio Resource.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "kelmo/ui/Resource.h"

namespace Kelmo {

class ResourceView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ResourceView, Engine::MonoBehaviour)
public:
    virtual void SetResource(std::shared_ptr<Resource> resource) = 0;
    virtual void ClearResource() = 0;
    virtual void Flash() {}
    // Logs a warning: this view cannot show an unknown amount.
    virtual void DisplayUnknown();

protected:
    ResourceView() = default;
};

} // namespace Kelmo
