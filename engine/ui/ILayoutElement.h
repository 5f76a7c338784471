#pragma once
// The layout system's interfaces, implemented by components on rectangles:
//   ILayoutElement        reports minimum, preferred and flexible sizes (a
//                         negative value means "no opinion"); the layout
//                         asks CalculateLayoutInput* first, children before parents;
//   ILayoutController     sets sizes and positions, parents before children;
//   ILayoutGroup          a controller that places the children of its rectangle;
//   ILayoutSelfController a controller that sizes its own rectangle (runs
//                         before the other controllers of the same rectangle);
//   ILayoutIgnorer        a child whose ignorers all say so takes no part in
//                         its parent's layout.
#include <cstdint>

namespace Engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int32_t layoutPriority() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};

class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

} // namespace Engine
