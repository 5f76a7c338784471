/*
 * Adapts the uniform event function signature, a handler plus BaseEventData, to the typed method
 * of each handler interface. Functions whose handler needs pointer or axis data narrow it through
 * As first; the others pass the base reference straight on.
 */
#include "engine/ui/ExecuteEvents.h"

#include <typeinfo>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// Checked downcast that also accepts types derived from D. The message names the dynamic type of
// the data and the type expected. The check runs only when a handler is actually called, so wrong
// data sent to an object without handlers goes unnoticed.
template <class D>
D& As(BaseEventData& data) {
    auto* d = dynamic_cast<D*>(&data);
    if (!d) {
        throw ArgumentException(String("Invalid type: ") + typeid(data).name() + " passed to event expecting " +
                                typeid(D).name());
    }
    return *d;
}

} // namespace

void ExecuteEvents::pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(As<PointerEventData>(d)); }
void ExecuteEvents::pointerExitHandler(IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(As<PointerEventData>(d)); }
void ExecuteEvents::pointerDownHandler(IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(As<PointerEventData>(d)); }
void ExecuteEvents::pointerUpHandler(IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(As<PointerEventData>(d)); }
void ExecuteEvents::pointerClickHandler(IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(As<PointerEventData>(d)); }
void ExecuteEvents::initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
    h.OnInitializePotentialDrag(As<PointerEventData>(d));
}
void ExecuteEvents::beginDragHandler(IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(As<PointerEventData>(d)); }
void ExecuteEvents::dragHandler(IDragHandler& h, BaseEventData& d) { h.OnDrag(As<PointerEventData>(d)); }
void ExecuteEvents::endDragHandler(IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(As<PointerEventData>(d)); }
void ExecuteEvents::dropHandler(IDropHandler& h, BaseEventData& d) { h.OnDrop(As<PointerEventData>(d)); }
void ExecuteEvents::scrollHandler(IScrollHandler& h, BaseEventData& d) { h.OnScroll(As<PointerEventData>(d)); }
// No cast is needed here: update-selected, select, deselect, submit and cancel accept any event
// data.
void ExecuteEvents::updateSelectedHandler(IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); }
void ExecuteEvents::selectHandler(ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }
void ExecuteEvents::deselectHandler(IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }
void ExecuteEvents::moveHandler(IMoveHandler& h, BaseEventData& d) { h.OnMove(As<AxisEventData>(d)); }
void ExecuteEvents::submitHandler(ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); }
void ExecuteEvents::cancelHandler(ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); }

} // namespace Engine
