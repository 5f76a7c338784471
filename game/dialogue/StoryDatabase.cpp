/*
 * Holds stories in a dictionary by id, read from and written to JSON. Load checks the asset and
 * labels it for errors, then hands its text to FromJson. The dictionary is a plain member, so a
 * new database is empty rather than absent and needs no null test before a lookup or an Add.
 */
#include "game/dialogue/StoryDatabase.h"

#include "engine/core/Exceptions.h"
#include "game/dialogue/DialogueJson.h"

namespace DM {

ENGINE_DEFINE_TYPE(StoryDatabase, "DM") {
    type.Field("stories", &StoryDatabase::stories_, Engine::FieldAccess::Private);
}

std::shared_ptr<StoryDatabase> StoryDatabase::Load(const Engine::Ref<Engine::TextAsset>& asset) {
    if (!asset) throw Engine::ArgumentNullException("The story database asset is missing.");
    const Engine::String name = asset->name();
    const Engine::String source =
        Engine::String::IsNullOrEmpty(name) ? Engine::String("story database") : "story database '" + name + "'";
    return FromJson(asset->text(), source);
}

std::shared_ptr<StoryDatabase> StoryDatabase::FromJson(const Engine::String& json, const Engine::String& source) {
    return DialogueJson::Read<StoryDatabase>(json, source, nullptr);
}

Engine::String StoryDatabase::ToJson() const { return DialogueJson::Write(*this, nullptr); }

std::shared_ptr<DialogueStory> StoryDatabase::Get(const Engine::String& id) const {
    std::shared_ptr<DialogueStory> story;
    // A null id is turned away before the lookup and gives the same exception as an unknown one.
    if (id.IsNull() || !stories_.TryGetValue(id, story)) {
        throw Engine::Exception("The story database has no story \"" + id + "\"; check the story id.");
    }
    return story;
}

void StoryDatabase::Add(const std::shared_ptr<DialogueStory>& story) {
    if (!story) throw Engine::ArgumentNullException("The story to add is null.");
    stories_.Add(story->id, story);
}

std::vector<Engine::String> StoryDatabase::keys() const {
    std::vector<Engine::String> out;
    out.reserve(static_cast<std::size_t>(stories_.Count()));
    for (const auto& pair : stories_) out.push_back(pair.Key);
    return out;
}

// Walks the dictionary as keys() does, so entry i of both lists belongs to the same story as long
// as the database is unchanged between the calls. The vector is new, but its stories are shared
// with the database.
std::vector<std::shared_ptr<DialogueStory>> StoryDatabase::values() const {
    std::vector<std::shared_ptr<DialogueStory>> out;
    out.reserve(static_cast<std::size_t>(stories_.Count()));
    for (const auto& pair : stories_) out.push_back(pair.Value);
    return out;
}

} // namespace DM
