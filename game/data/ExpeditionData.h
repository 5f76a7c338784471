#pragma once
// ExpeditionData: one expedition on offer or under way. Backed by a quest, it
// takes its biome, names, beast and clue rules from the quest; free, it
// carries its own.
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "game/data/BeastData.h"
#include "game/data/BiomeData.h"
#include "game/data/QuestData.h"

namespace DM {

class AvatarData;

class ExpeditionData {
public:
    ExpeditionData() = default;

    Engine::Ref<QuestData> quest;
    // The renown the results screen adds for the hunt.
    int32_t renownReward = 0;
    int32_t pinIndex = -1;
    Engine::Color pinColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::String locationName;
    int32_t cluesFound = 0;

    // With a quest: the quest's beast; the own beast is kept while it is that
    // identity at that level, else a new one replaces it. Without: the own beast.
    std::shared_ptr<BeastData> beast();
    // The setters store the own values, which a quest hides.
    void beast(std::shared_ptr<BeastData> value) { beast_ = std::move(value); }
    Engine::Ref<BiomeData> biome() const;
    void biome(Engine::Ref<BiomeData> value) { biome_ = std::move(value); }
    Engine::String displayName() const;
    void displayName(Engine::String value) { displayName_ = std::move(value); }
    Engine::String description() const;
    void description(Engine::String value) { description_ = std::move(value); }

    bool hasQuest() const { return static_cast<bool>(quest); }
    // The icon of the next clue to find (the last one once all are found);
    // none without a quest, clue data, clues or icons.
    Engine::Ref<Engine::Sprite> nextClueIcon() const;

    // True without a quest; else the avatar's renown level reaches the quest's requirement.
    bool HasEnoughRenown(const std::shared_ptr<AvatarData>& avatar) const;
    // True without a quest; else enough clues were found (NullReferenceException
    // for a quest without clue data).
    bool HasFoundEnoughClues() const;
    bool CanDepartOnExpedition(const std::shared_ptr<AvatarData>& avatar) const;

private:
    std::shared_ptr<BeastData> beast_;
    Engine::Ref<BiomeData> biome_;
    Engine::String displayName_;
    Engine::String description_;
};

} // namespace DM
