/*
 * Draws one beast buff of a region and explains it in a tooltip. Init binds the line to a region
 * and a buff and subscribes UpdateDisplay to the region's buff event, so later changes redraw the
 * line without polling. Two flags of the buff drive the drawing: discovery picks the text and the
 * icon, absorption picks the colours and the background. The button's selection and the pointer
 * both lead to OnSelect and OnDeselect, which open and hide the tooltip.
 */
#include "game/expedition/TrackingCorruptionPoolView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/text/Number.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingCorruptionPoolView, "DM") {
    type.Field("label", &TrackingCorruptionPoolView::label);
    type.Field("absorbedLabel", &TrackingCorruptionPoolView::absorbedLabel);
    type.Field("iconBg", &TrackingCorruptionPoolView::iconBg);
    type.Field("icon", &TrackingCorruptionPoolView::icon);
    type.Field("tooltipView", &TrackingCorruptionPoolView::tooltipView);
    type.Field("toggleButton", &TrackingCorruptionPoolView::toggleButton);
    type.Field("undiscoveredBuffString", &TrackingCorruptionPoolView::undiscoveredBuffString);
    type.Field("undiscoveredBuffDescriptionString", &TrackingCorruptionPoolView::undiscoveredBuffDescriptionString);
    type.Field("buffStringData", &TrackingCorruptionPoolView::buffStringData);
    type.Field("iconBgSpriteDefault", &TrackingCorruptionPoolView::iconBgSpriteDefault);
    type.Field("iconBgSpriteAbsorbed", &TrackingCorruptionPoolView::iconBgSpriteAbsorbed);
    type.Field("iconSpriteUnknown", &TrackingCorruptionPoolView::iconSpriteUnknown);
    type.Field("textColorNormal", &TrackingCorruptionPoolView::textColorNormal);
    type.Field("textColorAbsorbed", &TrackingCorruptionPoolView::textColorAbsorbed);
}

namespace {
using BuffHandler = Engine::Delegate<void(std::shared_ptr<BeastBuff>)>;
}

// The tooltip and the button are both optional here; a line without a button can still be
// explained by hovering.
void TrackingCorruptionPoolView::Awake() {
    if (GenericTooltipView* panel = tooltipView.get()) panel->Hide();
    if (Kelmo::ToggleButton* button = toggleButton.get()) {
        button->onSelected += {this, &TrackingCorruptionPoolView::OnSelect};
        button->onDeselected += {this, &TrackingCorruptionPoolView::OnDeselect};
    }
}

void TrackingCorruptionPoolView::OnDestroy() {
    if (Kelmo::ToggleButton* button = toggleButton.unchecked()) {
        button->onSelected -= {this, &TrackingCorruptionPoolView::OnSelect};
        button->onDeselected -= {this, &TrackingCorruptionPoolView::OnDeselect};
    }
}

void TrackingCorruptionPoolView::Init(std::shared_ptr<Region> region, std::shared_ptr<BeastBuff> buff) {
    if (!region) throw Engine::ArgumentNullException("A corruption pool line needs its region.");
    if (!buff) throw Engine::ArgumentNullException("A corruption pool line needs its buff.");
    // A line can be bound again, so the old subscription goes first. Otherwise it would still be
    // called for the earlier region, or twice per change when the region is the same. If that
    // region no longer exists, lock gives null and there is nothing to remove.
    if (std::shared_ptr<Region> previous = region_.lock())
        previous->stats()->onBeastBuffChanged -= BuffHandler(this, &TrackingCorruptionPoolView::UpdateDisplay);
    region_ = region;
    buff_ = std::move(buff);
    region->stats()->onBeastBuffChanged += BuffHandler(this, &TrackingCorruptionPoolView::UpdateDisplay);
    // Passing the line's own buff gets past the filter in UpdateDisplay, so the first drawing
    // takes the same path as later changes.
    UpdateDisplay(buff_);
}

// Returns a pointer into buffStringData, so it holds only as long as that vector is not changed.
const BuffStringData* TrackingCorruptionPoolView::GetBuffStringData(BeastBuffType type) const {
    for (const BuffStringData& entry : buffStringData)
        if (entry.buffType == type) return &entry;
    return nullptr;
}

// Reads buff_ without a check, so callers must first make sure that a buff is bound.
const BuffStringData& TrackingCorruptionPoolView::RevealedStrings() const {
    const BuffStringData* entry = GetBuffStringData(buff_->type);
    if (!entry)
        throw Engine::KeyNotFoundException("The corruption pool line '" + name() + "' has no strings for the buff type " +
                                           Engine::ToString(static_cast<int32_t>(buff_->type)) + ".");
    return *entry;
}

void TrackingCorruptionPoolView::UpdateDisplay(std::shared_ptr<BeastBuff> changed) {
    // The region raises one event for all its buffs, so each line compares pointers and skips
    // changes that belong to other lines.
    if (!buff_ || changed != buff_) return;
    // The two flags are read independently: a buff that is absorbed but not discovered shows the
    // unknown text and icon on the absorbed background.
    const bool revealed = buff_->isDiscovered;
    const bool absorbed = buff_->isAbsorbed;

    label->SetString(revealed ? RevealedStrings().displayName : undiscoveredBuffString);
    const Engine::Color color = absorbed ? textColorAbsorbed : textColorNormal;
    if (Engine::TMP_Text* text = label->text.get()) text->color(color);
    // The marker takes the text's red, green and blue, but its own alpha of 1 or 0, so it
    // disappears without its object being deactivated.
    if (Engine::TMP_Text* marker = absorbedLabel.get())
        marker->color(Engine::Color(color.r, color.g, color.b, absorbed ? 1.0f : 0.0f));
    iconBg->sprite(absorbed ? iconBgSpriteAbsorbed : iconBgSpriteDefault);
    if (revealed) {
        Engine::Ref<RegionViewController> controller = RegionViewController::I();
        if (!controller)
            throw Engine::NullReferenceException("A corruption pool line needs the region scene controller for its icon.");
        icon->sprite(controller->GetBeastBuffSprite(buff_->type));
    } else {
        icon->sprite(iconSpriteUnknown);
    }
}

void TrackingCorruptionPoolView::OnSelect() {
    if (!tooltipView) throw Engine::NullReferenceException("The corruption pool line '" + name() + "' has no tooltip panel.");
    // The text is chosen when the tooltip opens. A line with no buff bound yet is treated like an
    // undiscovered one.
    if (buff_ && buff_->isDiscovered) {
        const BuffStringData& strings = RevealedStrings();
        tooltipView->Show(strings.displayName, strings.description);
    } else {
        tooltipView->Show(undiscoveredBuffString, undiscoveredBuffDescriptionString);
    }
}

// Selection and hover share one panel and nothing counts who opened it, so whichever ends first
// hides it.
void TrackingCorruptionPoolView::OnDeselect() {
    if (GenericTooltipView* panel = tooltipView.get()) panel->Hide();
}

void TrackingCorruptionPoolView::OnPointerEnter(Engine::PointerEventData&) { OnSelect(); }

void TrackingCorruptionPoolView::OnPointerExit(Engine::PointerEventData&) { OnDeselect(); }

} // namespace DM
