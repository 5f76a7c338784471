/*
 * Brings a list item into view by moving the scroll rect's vertical normalised position just far
 * enough to show it. Update and ScrollTo start ScrollToCo, which repeats ScrollStep over several
 * frames, while SnapTo makes one ScrollStep that goes the whole way. ScrollStep takes its margins
 * from the kind GetSelectablePosition found and returns the signed distance left, from which
 * ScrollToCo sets its duration. Animations share scrollCounter, so starting one makes the older
 * ones give up. Awake has to run first, because the rest relies on the references it stores.
 */
#include "kelmo/scrolling/ScrollToSelected.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(ScrollToSelected, "Kelmo") {
    type.Requires<ScrollRect>();
    type.Field("scrollSpeed", &ScrollToSelected::scrollSpeed);
    type.Field("followSelection", &ScrollToSelected::followSelection);
    type.Field("topMargin", &ScrollToSelected::topMargin);
    type.Field("bottomMargin", &ScrollToSelected::bottomMargin);
    type.Field("offsetHack", &ScrollToSelected::offsetHack);
}

namespace {

constexpr float MinimumDuration = 0.25f;
// Normalised distance covered per second of an animation's length.
constexpr float DistancePerSecond = 0.33f;
constexpr float InstantFactor = 10000.0f;

bool IsActiveSelectable(const Transform* child) {
    Ref<Selectable> selectable = child->gameObject()->GetComponent<Selectable>();
    return selectable && selectable->IsActive();
}

} // namespace

void ScrollToSelected::Awake() {
    scrollRect = GetComponent<ScrollRect>();
    content = scrollRect ? scrollRect->content() : Ref<RectTransform>();
}

RectTransform* ScrollToSelected::viewport() const {
    if (RectTransform* view = scrollRect->viewport().get()) return view;
    return dynamic_cast<RectTransform*>(scrollRect->transform());
}

float ScrollToSelected::GetContentHeightDifference() const {
    return content->rect().height() - viewport()->rect().height();
}

// Walks the content's children in order and compares the item with the first and last active ones.
// A lone active child is both, hence Only. An item whose own selectable is inactive is skipped by
// the walk and comes out as Middle, so it gets no margins.
ScrollToSelected::SelectablePosition ScrollToSelected::GetSelectablePosition(const Ref<RectTransform>& item) const {
    if (!item->gameObject()->GetComponent<Selectable>()) return SelectablePosition::None;
    const Transform* first = nullptr;
    const Transform* last = nullptr;
    if (content) {
        const int32_t count = content->childCount();
        for (int32_t i = 0; i < count; ++i) {
            const Transform* child = content->GetChild(i);
            if (!IsActiveSelectable(child)) continue;
            if (!first) first = child;
            last = child;
        }
    }
    const bool isFirst = item.get() == first;
    const bool isLast = item.get() == last;
    if (isFirst && isLast) return SelectablePosition::Only;
    if (isFirst) return SelectablePosition::First;
    if (isLast) return SelectablePosition::Last;
    return SelectablePosition::Middle;
}

float ScrollToSelected::ScrollStep(const Ref<RectTransform>& item, SelectablePosition kind, bool instant) {
    // The second test matters when content is null: an item without a parent would then pass the
    // first one.
    if (item->parent() != content.get() || !content) {
        Debug::LogWarning("ScrollToSelected: '" + item->name() + "' is not a child of the scroll view's content.",
                          this);
        return 0.0f;
    }
    const bool first = kind == SelectablePosition::First || kind == SelectablePosition::Only;
    const bool last = kind == SelectablePosition::Last || kind == SelectablePosition::Only;
    const float top = first ? topMargin : 0.0f;
    const float bottom = last ? bottomMargin : 0.0f;

    float distance = 0.0f;
    const float difference = GetContentHeightDifference();
    // A content no taller than its viewport has nowhere to scroll: the view stays.
    if (difference > 0.0f) {
        const float itemTop = top + item->anchoredPosition().y + offsetHack;
        const float current = scrollRect->verticalNormalizedPosition();
        // With a content of 1000 and a viewport of 400, difference is 600, and at normalised 1 the
        // view spans 0 to -400. An item with top -700 and height 50 ends at -750, 350 below the
        // view, so targetTop becomes -350 and target about 0.417.
        const float viewTop = NormalizedToPosition(current, difference);
        const float viewBottom = viewTop - viewport()->rect().height();
        const float itemBottom = itemTop - item->rect().height() - bottom;

        bool move = false;
        float targetTop = 0.0f;
        if (itemTop > viewTop) {
            targetTop = itemTop;
            move = true;
        } else if (itemBottom < viewBottom && !Mathf::Approximately(itemTop, viewTop)) {
            // An item taller than the view whose top is aligned stays top-aligned.
            targetTop = viewTop + (itemBottom - viewBottom);
            move = true;
        }
        if (move) {
            const float target = PositionToNormalized(targetTop, difference);
            // InstantFactor clamps to 1, so Lerp lands on the target and the distance left is 0. A
            // 0.02 s frame at scrollSpeed 10 gives 0.2 instead.
            const float factor =
                Mathf::Clamp01(instant ? InstantFactor : Time::unscaledDeltaTime() * scrollSpeed);
            const float next = Mathf::Lerp(current, target, factor);
            scrollRect->verticalNormalizedPosition(next);
            distance = target - next;
        }
    }
    // Set here even when the view did not move, so the bar does not depend on the scroll rect,
    // which ScrollToCo keeps disabled.
    if (const Ref<Scrollbar>& bar = scrollRect->verticalScrollbar())
        bar->value(scrollRect->verticalNormalizedPosition());
    return distance;
}

float ScrollToSelected::SnapTo(const Ref<RectTransform>& item) {
    if (item->parent() != content.get() || !content)
        Debug::LogError("ScrollToSelected: cannot snap to '" + item->name() +
                            "': items must be direct children of the scroll view's content.",
                        this);
    // Still called after the error above: ScrollStep repeats the test and returns 0 without
    // scrolling.
    return ScrollStep(item, GetSelectablePosition(item), true);
}

CoroutineHandle ScrollToSelected::ScrollTo(Ref<RectTransform> item) { return StartCoroutine(ScrollToCo(item)); }

Coroutine ScrollToSelected::ScrollToCo(Ref<RectTransform> item) {
    // Taking a new number claims the scroll rect; an older animation sees the mismatch when it
    // next resumes.
    const int32_t number = ++scrollCounter;
    scrollRect->enabled(false);

    // Gives the scroll rect back when this animation ends without a newer one
    // to do so (its object deactivated, or the coroutine stopped).
    struct Release {
        ScrollToSelected* owner;
        int32_t number;
        bool done = false;
        ~Release() {
            // Both normal exits set done, so this acts only when the coroutine frame is destroyed
            // early, and a newer number leaves the rect to its owner.
            if (done || owner->scrollCounter != number) return;
            if (owner->scrollRect) owner->scrollRect->enabled(true);
        }
    } release{this, number};

    const SelectablePosition kind = GetSelectablePosition(item);
    const float firstDistance = ScrollStep(item, kind, false);
    // The sign only tells the direction, so Abs drops it. A remaining distance of 0.66 gives 2 s;
    // below 0.0825 the minimum applies.
    const float duration = Mathf::Max(Mathf::Abs(firstDistance) / DistancePerSecond, MinimumDuration);
    float elapsed = 0.0f;
    while (true) {
        elapsed += Time::unscaledDeltaTime();
        ScrollStep(item, kind, false);
        co_yield nullptr;
        if (scrollCounter != number) {
            release.done = true;
            co_return;
        }
        if (elapsed >= duration) {
            scrollRect->enabled(true);
            release.done = true;
            co_return;
        }
    }
}

void ScrollToSelected::Update() {
    if (!followSelection) return;
    EventSystem* events = EventSystem::current();
    Ref<GameObject> selected = events ? events->currentSelectedGameObject() : Ref<GameObject>();
    if (!selected) {
        lastFollowed = {};
        return;
    }
    if (selected->transform()->parent() != content.get() || !content) {
        lastFollowed = {};
        return;
    }
    // Starts one animation per selection instead of one per frame. Clearing lastFollowed above
    // lets the same object be followed again after the selection has left the list.
    if (selected == lastFollowed) return;
    StartCoroutine(ScrollToCo(selected->GetComponent<RectTransform>()));
    lastFollowed = selected;
}

} // namespace Kelmo
