/*
 * Fills and empties the hover panel for one ability. SetData first replaces the title, tint and
 * trigger lines, then awaits the steps text, settles the kind icon and, with a gamepad, starts the
 * coroutine that shows the keywords. Trigger lines and keyword views come from separate pools; the
 * lines' link events lead to OnPointerEnterLink and OnPointerExitLink, which spawn and despawn the
 * keyword views. The coroutine uses the same enter handler, so both inputs look keywords up alike.
 */
#include "game/dialogue/PlayerAbilityDetailView.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/dialogue/AbilityTextUtil.h"
#include "game/dialogue/PlayerAbilityKeywordView.h"
#include "game/dialogue/PlayerAbilityTriggerView.h"
#include "kelmo/platform/PlatformState.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(PlayerAbilityDetailView, "DM") {
    type.Field("title", &PlayerAbilityDetailView::title);
    type.Field("tint", &PlayerAbilityDetailView::tint);
    type.Field("kindIcon", &PlayerAbilityDetailView::kindIcon);
    type.Field("firstKindSprite", &PlayerAbilityDetailView::firstKindSprite);
    type.Field("secondKindSprite", &PlayerAbilityDetailView::secondKindSprite);
    type.Field("stepsText", &PlayerAbilityDetailView::stepsText);
    type.Field("stepsTemplate", &PlayerAbilityDetailView::stepsTemplate);
    type.Field("triggerViewPool", &PlayerAbilityDetailView::triggerViewPool);
    type.Field("keywordData", &PlayerAbilityDetailView::keywordData);
    type.Field("keywordViewPool", &PlayerAbilityDetailView::keywordViewPool);
}

void PlayerAbilityDetailView::Awake() { hoverPopup_ = GetComponent<HoverPopup>(); }

void PlayerAbilityDetailView::OnDestroy() { ClearAbility(); }

Task<> PlayerAbilityDetailView::SetData(Ref<AbilityData> ability, std::optional<int32_t> steps,
                                        std::optional<int32_t> iconKind, bool upgraded) {
    // Thrown before anything is touched, so a null ability leaves the panel's content as it was.
    if (!ability) throw NullReferenceException("The ability panel '" + name() + "' was given no ability.");
    ability_ = ability;
    title->SetString(ability->GetDisplayName(upgraded));
    tint->color(ability->bgColor);

    // The handlers come off before the lines return to the pool: a line spawned again with them
    // still on would call this panel twice for one link.
    for (const Ref<PlayerAbilityTriggerView>& line : triggerViewPool->GetAll<PlayerAbilityTriggerView>()) {
        if (!line || !line->hoverText()) continue;
        line->hoverText()->onPointerEnterLink -= {this, &PlayerAbilityDetailView::OnPointerEnterLink};
        line->hoverText()->onPointerExitLink -= {this, &PlayerAbilityDetailView::OnPointerExitLink};
    }
    triggerViewPool->DespawnAll();

    for (const TooltipData& tooltip : ability->tooltips) {
        Ref<PlayerAbilityTriggerView> line = triggerViewPool->Spawn<PlayerAbilityTriggerView>();
        if (!line) throw NullReferenceException("The ability panel's trigger pool gave no trigger line.");
        // A line without the look of its trigger fails alone; the others still fill.
        FireAndForget(line->Refresh(ability, tooltip, upgraded));
        line->hoverText()->onPointerEnterLink += {this, &PlayerAbilityDetailView::OnPointerEnterLink};
        line->hoverText()->onPointerExitLink += {this, &PlayerAbilityDetailView::OnPointerExitLink};
    }

    // Only the presence of steps counts: 0 and 5 build the same text from stepsTemplate, and
    // without a value stepsText is left alone.
    if (steps.has_value()) {
        Task<String> building = AbilityTextUtil::BuildTooltipString(ability, stepsTemplate, upgraded);
        String built = co_await building;
        stepsText->text(built);
    }

    // Kind 0 takes the first sprite and kind 1 the second; other kinds keep the sprite in place.
    // The holder below is hidden for kind 2 or no kind and shown otherwise.
    if (iconKind.has_value()) {
        if (*iconKind == 0) kindIcon->sprite(firstKindSprite);
        else if (*iconKind == 1) kindIcon->sprite(secondKindSprite);
    }
    // The icon's parent is switched rather than the icon, so whatever else sits under it goes
    // along; an icon without a parent is switched itself.
    Transform* parent = kindIcon->transform()->parent();
    GameObject* iconHolder = parent ? parent->gameObject() : kindIcon->gameObject();
    iconHolder->SetActive(iconKind.has_value() && *iconKind != 2);

    if (Kelmo::PlatformState::isUsingGamepad()) StartCoroutine(ShowAllKeywordsDelayed());
}

void PlayerAbilityDetailView::ClearAbility() {
    // The trigger lines are left to the next SetData; only the keyword views go.
    ability_ = nullptr;
    if (keywordViewPool) keywordViewPool->DespawnAll();
}

void PlayerAbilityDetailView::OnPointerEnterLink(String linkId) {
    Ref<AbilityKeywordData> keyword;
    for (const Ref<AbilityKeywordData>& entry : keywordData) {
        if (entry && entry->name() == linkId) {
            keyword = entry;
            break;
        }
    }
    // An unknown id is logged, not thrown, so ShowAllKeywordsDelayed still goes on to the
    // remaining ids.
    if (!keyword) {
        Logger::LogError("The ability panel knows no keyword '" + linkId + "'.", LogFilter::UI, this);
        return;
    }
    Ref<PlayerAbilityKeywordView> view = keywordViewPool->Spawn<PlayerAbilityKeywordView>();
    if (!view) throw NullReferenceException("The ability panel's keyword pool gave no keyword view.");
    view->SetData(keyword);
}

void PlayerAbilityDetailView::OnPointerExitLink() { keywordViewPool->DespawnAll(); }

Coroutine PlayerAbilityDetailView::ShowAllKeywordsDelayed() {
    // The lines' texts are laid out by the next frame.
    co_yield nullptr;
    // Ids are kept once each in the order first met: lines linking a, b and then b, c give a, b,
    // c, so a keyword linked twice is spawned once.
    std::vector<String> ids;
    for (const Ref<PlayerAbilityTriggerView>& line : triggerViewPool->GetAll<PlayerAbilityTriggerView>()) {
        if (!line || !line->descriptionText) continue;
        for (const TMP_LinkInfo& link : line->descriptionText->textInfo().linkInfo) {
            String id = link.GetLinkID();
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    for (const String& id : ids) OnPointerEnterLink(id);
}

} // namespace DM
