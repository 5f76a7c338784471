/*
 * Forwards a component's tag, transform and message calls to its game object. They all pass
 * through gameObject(), so its check alone decides when a component that has lost its object
 * throws.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Component, "Engine") {}

Component::Component() { kind_ = Kind::Component; }

Component::~Component() = default;

GameObject* Component::gameObject() const {
    // Both tests are needed: a component can be destroyed while its pointer is still set. The
    // pointer also starts null, so asking before the component is attached throws the same
    // exception.
    if (!IsAlive() || !gameObject_) {
        throw MissingReferenceException("The " + GetType().Name() +
                                        " has been destroyed but you are still trying to access its game object.");
    }
    return gameObject_;
}

Transform* Component::transform() const { return gameObject()->transform(); }

const String& Component::tag() const { return gameObject()->tag(); }
void Component::tag(const String& value) { gameObject()->tag(value); }
bool Component::CompareTag(const String& value) const { return gameObject()->CompareTag(value); }

void Component::SendMessage(const String& methodName) { gameObject()->SendMessage(methodName); }
void Component::SendMessage(const String& methodName, SendMessageOptions options) {
    gameObject()->SendMessage(methodName, options);
}
void Component::SendMessage(const String& methodName, const MessageArg& arg, SendMessageOptions options) {
    gameObject()->SendMessage(methodName, arg, options);
}

} // namespace Engine
