#pragma once
// PlayerAbilityDetailView: the hover panel explaining one player ability: its
// name and colour, a line per trigger, an optional steps line and kind icon,
// and keyword explanations. With the mouse a keyword shows while the pointer
// is over its link; with a gamepad every keyword of the lines shows, once,
// a frame after the panel is filled. The panel's HoverPopup keeps it beside
// the control its user attached it to.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityKeywordData.h"
#include "game/dialogue/HoverPopup.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class PlayerAbilityDetailView : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityDetailView, Engine::MonoBehaviour)
public:
    PlayerAbilityDetailView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> title;
    Engine::Ref<Engine::Graphic> tint;
    Engine::Ref<Engine::Image> kindIcon;
    Engine::Ref<Engine::Sprite> firstKindSprite;
    Engine::Ref<Engine::Sprite> secondKindSprite;
    Engine::Ref<Engine::TMP_Text> stepsText;
    // The steps line's text, with placeholders.
    Engine::String stepsTemplate;
    Engine::Ref<Kelmo::PrefabPool> triggerViewPool;
    // Popup
    std::vector<Engine::Ref<AbilityKeywordData>> keywordData;
    Engine::Ref<Kelmo::PrefabPool> keywordViewPool;

    const Engine::Ref<HoverPopup>& hoverPopup() const noexcept { return hoverPopup_; }
    const Engine::Ref<AbilityData>& ability() const noexcept { return ability_; }

    // Fire-and-forget by its callers. The battle passes the ability's steps
    // (only their presence matters) and its kind; the home base neither.
    Engine::Task<> SetData(Engine::Ref<AbilityData> ability, std::optional<int32_t> steps,
                           std::optional<int32_t> iconKind, bool upgraded);
    void ClearAbility();

    void OnPointerEnterLink(Engine::String linkId);
    void OnPointerExitLink();

    Engine::Coroutine ShowAllKeywordsDelayed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<HoverPopup> hoverPopup_;
    Engine::Ref<AbilityData> ability_;
};

} // namespace DM
