/*
 * Shows floating texts by reusing stamps from a growing list. Stamp takes a free one, gives it its
 * text and cameras, and lets Spawn run it; from then on the stamp's own inUse flag tells the pool
 * whether it is free.
 */
#include "game/core/KeStampManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextAlignmentOptions.h"
#include "engine/textmesh/TextMeshPro.h"
#include "engine/ui/RectTransform.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(KeStampManager, "DM") {}

namespace {
constexpr const char* kStampName = "Stamp";
} // namespace

void KeStampManager::Stamp(const Engine::String& text, std::shared_ptr<StampInfo> info, Engine::Color color,
                           Engine::Vector3 position, const Ref<Engine::Camera>& sourceCamera,
                           const Ref<Engine::Camera>& targetCamera, std::optional<Engine::Rect> clampArea) {
    Ref<KeStamp> stamp = GetNextStamp();
    // Text and cameras go in before Spawn, which uses the cameras at once. Empty cameras are
    // assigned too, which clears those of the previous use.
    stamp->text()->text(text);
    stamp->sourceCamera = sourceCamera;
    stamp->targetCamera = targetCamera;
    stamp->Spawn(std::move(info), position, color, clampArea);
}

Ref<KeStamp> KeStampManager::GetNextStamp() {
    // A stamp destroyed from outside is dropped rather than handed out.
    std::erase_if(stamps, [](const Ref<KeStamp>& s) { return !s; });
    for (const Ref<KeStamp>& stamp : stamps) {
        // The stamp is not reserved here: until Spawn sets inUse, a second call returns the same
        // one.
        if (!stamp->inUse) return stamp;
    }
    // The text component needs a rectangle transform.
    Ref<Engine::GameObject> go = Engine::GameObject::New<Engine::RectTransform, KeStamp, Engine::TextMeshPro>(kStampName);
    Ref<KeStamp> stamp = go->GetComponent<KeStamp>();
    stamps.push_back(stamp);
    Ref<Engine::TextMeshPro> label = stamp->text();
    // Set once at creation, since Spawn leaves these settings alone.
    label->isOrthographic(true);
    label->alignment(Engine::TextAlignmentOptions::Center);
    label->enableWordWrapping(false);
    go->transform()->SetParent(transform());
    return stamp;
}

} // namespace DM
