#pragma once
// TrackingBeastTraitView: one trait line of the beast traits panel. The line
// carries its trait text from the start; revealing it only switches between
// the unknown and the revealed string (the revealed one takes the trait as
// its format argument).
#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class TrackingBeastTraitView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingBeastTraitView, Engine::MonoBehaviour)
public:
    TrackingBeastTraitView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> label;
    // Switched on while revealed.
    Engine::Ref<Engine::Behaviour> revealedBg;
    Engine::String unknownString = "";
    Engine::String revealedString = "";

    // The trait's text argument.
    Engine::String data;
    bool isRevealed = false;

    // Stores the trait and shows the line in its current state.
    void SetData(const Engine::String& value);
    void SetRevealed(bool revealed);
};

} // namespace DM
