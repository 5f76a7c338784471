/*
 * Turns JSON text into the list of game-state events and back. Load only checks the asset and
 * picks a label for it, then hands over to FromJson, so both ways in share one parser.
 */
#include "game/dialogue/GameStateEventDatabase.h"

#include "engine/core/Exceptions.h"
#include "game/dialogue/DialogueJson.h"

namespace DM {

ENGINE_DEFINE_TYPE(GameStateEventDatabase, "DM") { type.Field("events", &GameStateEventDatabase::events); }

std::shared_ptr<GameStateEventDatabase> GameStateEventDatabase::Load(const Engine::Ref<Engine::TextAsset>& asset) {
    if (!asset) throw Engine::ArgumentNullException("The game-state event database asset is missing.");
    const Engine::String name = asset->name();
    // The label tells the reader where the text came from: an asset named "intro" gives
    // "game-state event database 'intro'", an unnamed one just the plain words.
    const Engine::String source =
        Engine::String::IsNullOrEmpty(name) ? Engine::String("game-state event database") : "game-state event database '" + name + "'";
    return FromJson(asset->text(), source);
}

std::shared_ptr<GameStateEventDatabase> GameStateEventDatabase::FromJson(const Engine::String& json,
                                                                         const Engine::String& source) {
    return DialogueJson::Read<GameStateEventDatabase>(json, source, nullptr);
}

Engine::String GameStateEventDatabase::ToJson() const { return DialogueJson::Write(*this, nullptr); }

} // namespace DM
