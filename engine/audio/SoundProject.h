#pragma once
// SoundProject: the sound events (with their parameters) and buses that
// exist. Loaded into the RuntimeManager, it makes unknown paths errors, as a
// real sound project does; with none loaded every path exists.
#include <map>
#include <set>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

class SoundProject {
public:
    // Declares an event and the names of its parameters.
    SoundProject& AddEvent(const String& path, std::vector<String> parameters = {});
    SoundProject& AddBus(const String& path);

    bool HasEvent(const String& path) const { return events_.count(path) != 0; }
    bool HasBus(const String& path) const { return buses_.count(path) != 0; }
    bool HasParameter(const String& path, const String& name) const;

private:
    std::map<String, std::vector<String>> events_;
    std::set<String> buses_;
};

} // namespace Engine
