/*
 * Holds the game-state events and converts them from and to JSON. An instance comes from Load, for
 * a text asset, or from FromJson, for a plain string; ToJson writes the current list back out.
 */
#pragma once
// The game-state events, in JSON order.
#include <memory>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueGameStateEvent.h"

namespace DM {

class GameStateEventDatabase {
    ENGINE_TYPE(GameStateEventDatabase, void)
public:
    std::vector<std::shared_ptr<DialogueGameStateEvent>> events;

    static std::shared_ptr<GameStateEventDatabase> Load(const Engine::Ref<Engine::TextAsset>& asset);
    static std::shared_ptr<GameStateEventDatabase> FromJson(const Engine::String& json,
                                                            const Engine::String& source = {});
    Engine::String ToJson() const;
};

} // namespace DM
