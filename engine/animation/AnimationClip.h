#pragma once
// AnimationClip: curves bound to properties of the animated object and its
// children, and events at set times. An asset kind; its content file:
//   { "length": 1.5, "frameRate": 60, "loop": false,
//     "curves": [ { "path": "Body/Arm", "type": "Engine.Transform",
//                   "propertyName": "m_LocalPosition.x", "curve": { "keys": [ ... ] } } ],
//     "events": [ { "time": 0.5, "functionName": "Signal_TurnSetUp",
//                   "stringParameter": "bite", "intParameter": 0, "floatParameter": 0,
//                   "objectReferenceParameter": "" } ] }
// "path" is a '/'-separated path of child names from the animated object
// ("" is the object itself); "type" names a registered component type (or
// "Engine.GameObject"); the properties a curve can drive are listed in
// AnimationBinding.h. The clip's length is "length" when it is above 0,
// otherwise the time of its last key or event.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/AnimationEvent.h"
#include "engine/core/Object.h"

namespace Engine {

class AssetLoadContext;

// One curve of a clip and the property it drives.
struct AnimationCurveBinding {
    ENGINE_TYPE(AnimationCurveBinding, void)
    String path;
    String type;
    String propertyName;
    AnimationCurve curve;
};

// An event as a clip stores it (the engine's AnimationEvent without the
// state it fired in).
struct AnimationClipEvent {
    ENGINE_TYPE(AnimationClipEvent, void)
    float time = 0.0f;
    String functionName;
    String stringParameter;
    int32_t intParameter = 0;
    float floatParameter = 0.0f;
    Ref<Object> objectReferenceParameter;
};

class AnimationClip final : public Object {
    ENGINE_TYPE(AnimationClip, Object)
public:
    AnimationClip() = default;
    static std::shared_ptr<AnimationClip> New(const String& name = "");

    float length() const;
    // Seconds; 0 or less: the time of the last key or event.
    void length(float value) { m_Length = value; }
    float frameRate() const noexcept { return m_FrameRate; }
    void frameRate(float value) { m_FrameRate = value; }
    bool isLooping() const noexcept { return m_Loop; }
    void isLooping(bool value) { m_Loop = value; }
    bool empty() const noexcept { return m_Curves.empty(); }

    // Binds `curve` to `propertyName` of the `type` component (or the game
    // object) at `relativePath`; an existing binding of that property is replaced.
    void SetCurve(const String& relativePath, const TypeInfo& type, const String& propertyName, AnimationCurve curve);
    template <class T>
    void SetCurve(const String& relativePath, const String& propertyName, AnimationCurve curve) {
        SetCurve(relativePath, TypeOf<T>(), propertyName, std::move(curve));
    }
    void ClearCurves() { m_Curves.clear(); }
    const std::vector<AnimationCurveBinding>& curves() const noexcept { return m_Curves; }

    // Events in time order (equal times keep the order they were added in).
    std::vector<AnimationEvent> events() const;
    void events(const std::vector<AnimationEvent>& value);
    void AddEvent(const AnimationEvent& evt);
    const std::vector<AnimationClipEvent>& clipEvents() const noexcept { return m_Events; }

    // The asset-kind loader of clips.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);

private:
    void AfterFieldsRead();
    void SortEvents();
    void Validate(const String& source) const;

    float m_Length = 0.0f;
    float m_FrameRate = 60.0f;
    bool m_Loop = false;
    std::vector<AnimationCurveBinding> m_Curves;
    std::vector<AnimationClipEvent> m_Events;
};

} // namespace Engine
