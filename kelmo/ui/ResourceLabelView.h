#pragma once
// ResourceLabelView: shows a studio Resource as text through a format with
// the placeholders {value}, {max} and {remaining}, optionally with group
// separators, coloured against the start amount, and optionally switching
// its own object on exactly while the amount is above 0.
//
// The label listens while bound and enabled; an auto-activating label
// listens from SetResource to ClearResource whether active or not, so that
// it can switch itself on again.
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "kelmo/ui/ResourceView.h"

namespace Kelmo {

// Only None is supported; other values are reported at every update.
enum class AnimationType : int32_t { None = 0, CountUp = 1 };

class ResourceLabelView : public ResourceView {
    ENGINE_TYPE(ResourceLabelView, ResourceView)
public:
    ResourceLabelView() = default;

    Engine::Ref<Engine::TMP_Text> label;
    // {value} = current value\n{max} = max value\n{remaining} = max-value
    Engine::String format = "{value}/{max}";
    AnimationType animationType = AnimationType::None;
    // Add commas to numbers larger than 999?
    bool addCommas = false;
    // Turn this on to have this GameObject automatically enable/disable if the value is >0
    bool autoActivate = false;
    bool changeColor = false;
    Engine::Color defaultColor = Engine::Color::white();
    Engine::Color aboveStartAmntColor = Engine::Color::green();
    Engine::Color belowStartAmntColor = Engine::Color::red();

    const std::shared_ptr<Resource>& resource() const noexcept { return resource_; }
    void resource(std::shared_ptr<Resource> value) { resource_ = std::move(value); }

    void SetResource(std::shared_ptr<Resource> resource) override;
    void ClearResource() override;
    // Unbinds and shows "?".
    void DisplayUnknown() override;
    void UpdateDisplay();

    // The text shown for the remaining amount of a resource without a maximum.
    static constexpr const char* kNoRemaining = "-";
    static constexpr const char* kUnknown = "?";

    // The editor's reset: the label is the text on this object.
    void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A destroyed label leaves its resource (the callbacks hold the label).
    void OnDestroy() override;

private:
    void StartListening();
    void StopListening();
    void OnResourceChange(std::shared_ptr<ResourceChangeRecord> record);
    void OnMaxChange(int32_t oldMax, int32_t newMax);

    std::shared_ptr<Resource> resource_;
    std::shared_ptr<Resource> listened_;
};

} // namespace Kelmo
