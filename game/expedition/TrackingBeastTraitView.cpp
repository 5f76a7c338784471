/*
 * Switches one label between an unknown and a revealed text, both formatted with the same stored
 * trait; either setter ends in SetRevealed, which does all the drawing.
 */
#include "game/expedition/TrackingBeastTraitView.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingBeastTraitView, "DM") {
    type.Field("label", &TrackingBeastTraitView::label);
    type.Field("revealedBg", &TrackingBeastTraitView::revealedBg);
    type.Field("unknownString", &TrackingBeastTraitView::unknownString);
    type.Field("revealedString", &TrackingBeastTraitView::revealedString);
}

void TrackingBeastTraitView::SetData(const Engine::String& value) {
    data = value;
    // Passing the stored flag back in redraws the line with the new text without changing whether
    // it is revealed.
    SetRevealed(isRevealed);
}

void TrackingBeastTraitView::SetRevealed(bool revealed) {
    isRevealed = revealed;
    if (Engine::Behaviour* bg = revealedBg.get()) bg->enabled(revealed);
    if (!label) throw Engine::NullReferenceException("The trait line '" + name() + "' has no label.");
    label->SetString(revealed ? revealedString : unknownString, std::vector<Engine::FormatArg>{Engine::FormatArg(data)});
}

} // namespace DM
