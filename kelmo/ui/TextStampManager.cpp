/*
 * Hands each text request to a pooled TextStamp and creates the stamps, and the manager itself, on
 * demand. Stamp checks its arguments, takes a free stamp, fills in the text and cameras and calls
 * Spawn, which marks the stamp busy. The stamp frees itself when its animation ends, so callers
 * hand nothing back.
 */
#include "kelmo/ui/TextStampManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextAlignmentOptions.h"
#include "engine/textmesh/TextMeshPro.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(TextStampManager, "Kelmo") {}

Engine::Ref<TextStampManager> TextStampManager::I() {
    if (!instance_) {
        auto go = Engine::GameObject::New(kManagerName);
        instance_ = go->AddComponent<TextStampManager>();
    }
    return instance_;
}

void TextStampManager::Awake() {
    // One placed in a scene is the service; a later one gives way to it.
    if (instance_ && instance_.get() != this) {
        Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    instance_ = Engine::Ref<TextStampManager>(this);
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));
    stamps.clear();
}

Engine::Ref<TextStamp> TextStampManager::TakeStamp() {
    // Entries whose object was destroyed are passed over but stay in the list. Taking a stamp does
    // not mark it: until Spawn sets inUse, another call would return the same one.
    for (const auto& stamp : stamps)
        if (stamp && !stamp->inUse) return stamp;
    auto go = Engine::GameObject::New(kStampName);
    Engine::Ref<TextStamp> stamp = go->AddComponent<TextStamp>();
    go->AddComponent<Engine::TextMeshPro>();
    stamps.push_back(stamp);
    Engine::Ref<Engine::TextMeshPro> label = stamp->text();
    label->alignment(Engine::TextAlignmentOptions::Center);
    label->enableWordWrapping(false);
    // The manager's object survives scene loads, and as its children the stamps do too.
    go->transform()->SetParent(transform());
    return stamp;
}

Engine::CoroutineHandle TextStampManager::Stamp(const Engine::String& text, std::shared_ptr<TextStampInfo> info,
                                                Engine::Ref<Engine::Camera> worldCamera,
                                                Engine::Ref<Engine::Camera> stampCamera, Engine::Color color,
                                                Engine::Vector3 position) {
    if (!info) throw Engine::ArgumentNullException("A text stamp needs its style and animation.");
    if (stampCamera && !worldCamera)
        throw Engine::ArgumentException("A text stamp drawn by its own camera needs the world camera too.");
    Engine::Ref<TextStamp> stamp = TakeStamp();
    stamp->text()->text(text);
    // The cameras go in before Spawn, which already translates the position through them.
    stamp->worldCamera = worldCamera;
    stamp->stampCamera = stampCamera;
    return stamp->Spawn(info, position, color);
}

} // namespace Kelmo
