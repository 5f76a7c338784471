#pragma once
// ResourceLabelView: shows a resource's amount and maximum through a localized
// format ({0} the amount, {1} the maximum), can colour itself against the
// resource's start amount, and can switch its own object on exactly while the
// amount is above 0.
//
// An auto-activating label listens from SetResource to ClearResource whether
// its object is active or not, so that it can switch itself on again; other
// labels listen while enabled. The text is written twice per change: first the
// format as given, then the localized text fills it in when it refreshes.
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "game/core/ResourceView.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

// How a label would animate its changes; only None is supported, other values
// are reported at every display update.
enum class AnimationType : int32_t { None = 0, CountUp = 1 };

class ResourceLabelView : public ResourceView {
    ENGINE_TYPE(ResourceLabelView, ResourceView)
public:
    // "amount/max"; also what an empty format becomes once listening starts.
    static constexpr const char* defaultFormat = "{0}/{1}";
    // Shown by DisplayUnknown.
    static constexpr const char* unknownText = "?";

    ResourceLabelView() = default;

    Engine::Ref<Engine::TMP_Text> textComponent;
    // Found or added on this object by the editor reset.
    Engine::Ref<Kelmo::LocalizedText> localizedText;
    Engine::String format = defaultFormat;
    AnimationType animationType = AnimationType::None;
    // Turn this on to have this GameObject automatically enable/disable if the value is >0
    bool autoActivate = false;
    bool changeColor = false;
    Engine::Color defaultColor = Engine::Color::white();
    Engine::Color aboveStartAmntColor = Engine::Color::green();
    Engine::Color belowStartAmntColor = Engine::Color::red();

    // Stores the resource (none included, raising onResourceChanged), listens
    // to it and refreshes the string; a label left without a resource then
    // fails with NullReferenceException.
    void SetResource(std::shared_ptr<Resource> resource) override;
    void ClearResource() override;
    // Lets go of the resource and shows a placeholder.
    void DisplayUnknown() override;

    // Hands the format with (amount, max) to the localized text.
    void RefreshString();
    void OnStringChanged(Engine::String text);
    void UpdateDisplay(const Engine::String& text);

    // The editor's reset: the localized text on this object, added when missing.
    void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // An auto-activating label listens while inactive: it lets go when destroyed.
    void OnDestroy() override;

private:
    void StartListening();
    void StopListening();
    void OnChangeAmount(std::shared_ptr<ResourceChangeRecord> record);
    void OnChangeMax(int32_t oldMax, int32_t newMax);

    // What this view is subscribed to (never twice).
    std::shared_ptr<Resource> listened_;
    Engine::Ref<Kelmo::LocalizedText> listenedText_;
};

} // namespace DM
