/*
 * Implements the string, layer mask and callback operations that need no template. The two
 * WarningInvoke overloads behave alike for both callback types, and ContainsObject reduces to
 * ContainsLayer.
 */
#include "kelmo/helpers/KeExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Text.h"
#include "kelmo/helpers/ZeRereLiterals.h"

namespace Kelmo::KeExtensions {

Engine::String Yell(const Engine::String& text) {
    if (text.IsNull()) throw Engine::NullReferenceException();
    // Upper-casing runs first, so the gap literal is matched against the upper-case text and its
    // replacement is inserted unchanged.
    return Engine::Replace(Engine::ToUpper(text), Engine::String(ZeRere::Literals::gap),
                           Engine::String(ZeRere::Literals::shoutReplacement));
}

bool ContainsLayer(Engine::LayerMask mask, int32_t layer) {
    uint32_t bits = static_cast<uint32_t>(mask.value());
    // The & 31 keeps the shift defined in C++ for any layer: 33 tests bit 1 and -1 tests bit 31.
    uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
    return bits == (bits | bit);
}

bool ContainsObject(Engine::LayerMask mask, const Engine::GameObject* obj) {
    if (!obj) throw Engine::NullReferenceException();
    return ContainsLayer(mask, obj->layer());
}

void WarningInvoke(const Engine::Action<>& action) {
    if (!action) {
        Engine::Debug::LogWarning(Engine::String(ZeRere::Literals::missingActionWarning));
        return;
    }
    action.Invoke();
}

void WarningInvoke(const Engine::Delegate<void()>& action) {
    if (!action) {
        Engine::Debug::LogWarning(Engine::String(ZeRere::Literals::missingActionWarning));
        return;
    }
    action.Invoke();
}

} // namespace Kelmo::KeExtensions
