#pragma once
// RegionObjectView: holds the map object a cell view shows. An object is
// active exactly while a view holds it as its child: showing one parents it
// here and activates it; letting it go detaches and deactivates it. An object
// another view has since taken (a beast that left a fogged cell) is that
// view's, and letting go of it leaves it alone.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class RegionObject;

class RegionObjectView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionObjectView, Engine::MonoBehaviour)
public:
    RegionObjectView() = default;

    // The object shown, or null.
    Engine::Ref<RegionObject> currentObject;

    void SetObject(const Engine::Ref<RegionObject>& obj);
};

} // namespace DM
