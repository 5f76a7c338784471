#pragma once
// ResourceView: the base of components that show one Resource and follow its
// changes. A screen hands any view its resource with SetResource. Views
// subscribe synchronous handlers to the resource's events, so showing a change
// never delays the game flow that raised it.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "game/core/Resource.h"

namespace DM {

class ResourceView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ResourceView, Engine::MonoBehaviour)
public:
    // Raised whenever the view's resource is set or cleared.
    Engine::Action<> onResourceChanged;

    const std::shared_ptr<Resource>& resource() const noexcept { return resource_; }
    // Stores the resource and raises onResourceChanged.
    void resource(std::shared_ptr<Resource> value);

    virtual void SetResource(std::shared_ptr<Resource> resource) = 0;
    virtual void ClearResource() = 0;
    virtual void Flash() {}
    // Logs a warning: this view cannot show an unknown amount.
    virtual void DisplayUnknown();

protected:
    ResourceView() = default;

private:
    std::shared_ptr<Resource> resource_;
};

} // namespace DM
