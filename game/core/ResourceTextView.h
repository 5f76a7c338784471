#pragma once
// ResourceTextView: shows a resource through one of three localized formats
// chosen by the amount: zeroFormat at 0, singularFormat at 1 and pluralFormat
// otherwise (negative amounts included); each is given ({0} the amount, {1}
// the maximum). Without a resource the text stays as it was.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ResourceView.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class ResourceTextView : public ResourceView {
    ENGINE_TYPE(ResourceTextView, ResourceView)
public:
    ResourceTextView() = default;

    Engine::Ref<Kelmo::LocalizedText> label;
    Engine::String zeroFormat = "";
    Engine::String singularFormat = "";
    Engine::String pluralFormat = "";

    // Accepts none: the view then shows nothing new.
    void SetResource(std::shared_ptr<Resource> resource) override;
    void ClearResource() override;

    // The format for the current amount, handed to the label with (amount, max).
    void UpdateDisplay();
    // The format chosen for an amount.
    const Engine::String& FormatFor(int32_t amount) const;

    // The editor's reset; nothing to find.
    void Reset() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A view handed a resource while disabled listens anyway: it lets go when destroyed.
    void OnDestroy() override;

private:
    void StartListening();
    void StopListening();
    void OnChangeAmount(std::shared_ptr<ResourceChangeRecord> record);
    void OnChangeMax(int32_t oldMax, int32_t newMax);

    std::shared_ptr<Resource> listened_;
};

} // namespace DM
