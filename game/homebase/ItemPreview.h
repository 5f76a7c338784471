#pragma once
// ItemPreview: what the crafting recipe matched by the slotted sparks makes.
// An item not owned yet shows only its kind (icon and category string); an
// owned one shows its name and the owned marker.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/Equipment.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class ItemPreview : public Engine::MonoBehaviour {
    ENGINE_TYPE(ItemPreview, Engine::MonoBehaviour)
public:
    ItemPreview() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Engine::GameObject> ownedText;
    // Preview icons.
    Engine::Ref<Engine::Sprite> unknownIcon;
    Engine::Ref<Engine::Sprite> armorIcon;
    Engine::Ref<Engine::Sprite> swordIcon;
    Engine::Ref<Engine::Sprite> bowIcon;
    Engine::Ref<Engine::Sprite> hammerIcon;
    Engine::Ref<Engine::Sprite> daggerIcon;
    Engine::Ref<Engine::Sprite> spellbookIcon;
    // Category strings (localisation keys).
    Engine::String unknownString;
    Engine::String armorString;
    Engine::String swordString;
    Engine::String bowString;
    Engine::String daggerString;
    Engine::String hammerString;
    Engine::String spellbookString;

    // None shows the unknown kind. A class without a preview, or a kind whose
    // icon or string was left empty, is an ArgumentException naming the class.
    void Refresh(const Engine::Ref<Equipment>& item, bool owned);
};

} // namespace DM
