/*
 * Fills and queries the catalogue of sound events and buses; both adders reject a null or empty
 * path and return the project itself, so declarations can be chained.
 */
#include "engine/audio/SoundProject.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

SoundProject& SoundProject::AddEvent(const String& path, std::vector<String> parameters) {
    if (String::IsNullOrEmpty(path)) throw ArgumentException("A sound event needs a path.");
    // Declaring a path again replaces its parameter list; the two lists are not merged.
    events_[path] = std::move(parameters);
    return *this;
}

SoundProject& SoundProject::AddBus(const String& path) {
    if (String::IsNullOrEmpty(path)) throw ArgumentException("A sound bus needs a path.");
    buses_.insert(path);
    return *this;
}

bool SoundProject::HasParameter(const String& path, const String& name) const {
    auto it = events_.find(path);
    return it != events_.end() && std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

} // namespace Engine
