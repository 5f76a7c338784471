#pragma once
// TrackingCorruptionPoolView: one line of the corruption pools list: the
// pool's buff by name and icon once discovered (the undiscovered text and
// icon before), on the absorbed background with the absorbed marker once the
// map beast has consumed the pool. Selecting or hovering the line explains
// the buff in its tooltip panel. The line follows its region's buff changes,
// reacting only to its own buff.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Image.h"
#include "game/dialogue/GenericTooltipView.h"
#include "game/expedition/BuffStringData.h"
#include "game/state/BeastBuff.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class Region;

class TrackingCorruptionPoolView : public Engine::MonoBehaviour,
                                   public Engine::IPointerEnterHandler,
                                   public Engine::IPointerExitHandler {
    ENGINE_TYPE(TrackingCorruptionPoolView, Engine::MonoBehaviour)
public:
    TrackingCorruptionPoolView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> label;
    // Shown through its alpha once the pool is absorbed.
    Engine::Ref<Engine::TMP_Text> absorbedLabel;
    Engine::Ref<Engine::Image> iconBg;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<GenericTooltipView> tooltipView;
    Engine::Ref<Kelmo::ToggleButton> toggleButton;
    // Assets
    Engine::String undiscoveredBuffString = "";
    Engine::String undiscoveredBuffDescriptionString = "";
    std::vector<BuffStringData> buffStringData;
    Engine::Ref<Engine::Sprite> iconBgSpriteDefault;
    Engine::Ref<Engine::Sprite> iconBgSpriteAbsorbed;
    Engine::Ref<Engine::Sprite> iconSpriteUnknown;
    Engine::Color textColorNormal = Engine::Color::white();
    Engine::Color textColorAbsorbed = Engine::Color::white();

    // The bound region (held weakly: the region's event holds this line).
    std::shared_ptr<Region> region() const noexcept { return region_.lock(); }
    const std::shared_ptr<BeastBuff>& buff() const noexcept { return buff_; }

    // Binds the line to the buff of the region (leaving the region bound
    // before) and shows it.
    void Init(std::shared_ptr<Region> region, std::shared_ptr<BeastBuff> buff);
    // Shows the bound buff; a change of another buff is ignored.
    void UpdateDisplay(std::shared_ptr<BeastBuff> changed);
    // The first entry for the type, or null.
    const BuffStringData* GetBuffStringData(BeastBuffType type) const;

    void OnSelect();
    void OnDeselect();
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The entry of a revealed buff; an error of the data when there is none.
    const BuffStringData& RevealedStrings() const;

    std::weak_ptr<Region> region_;
    std::shared_ptr<BeastBuff> buff_;
};

} // namespace DM
