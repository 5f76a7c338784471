#pragma once
// The stories by identifier, in the order of the JSON object they were read from.
#include <memory>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueStory.h"

namespace DM {

class StoryDatabase {
    ENGINE_TYPE(StoryDatabase, void)
public:
    using Stories = Engine::Dictionary<Engine::String, std::shared_ptr<DialogueStory>>;

    StoryDatabase() = default;

    // Reads the asset's text (JSON) into a new database.
    static std::shared_ptr<StoryDatabase> Load(const Engine::Ref<Engine::TextAsset>& asset);
    // The same from a text; `source` names it in errors.
    static std::shared_ptr<StoryDatabase> FromJson(const Engine::String& json, const Engine::String& source = {});
    // The database as JSON (shared events written once, referred to elsewhere).
    Engine::String ToJson() const;

    // The story under id; Engine::Exception when there is none.
    std::shared_ptr<DialogueStory> Get(const Engine::String& id) const;
    // Adds the story under its own id (a duplicate id is an ArgumentException).
    void Add(const std::shared_ptr<DialogueStory>& story);

    std::vector<Engine::String> keys() const;
    std::vector<std::shared_ptr<DialogueStory>> values() const;
    // The dictionary itself, for walking it without a copy.
    const Stories& stories() const noexcept { return stories_; }

private:
    Stories stories_;
};

} // namespace DM
