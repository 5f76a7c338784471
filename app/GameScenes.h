#pragma once
// The runner's scenes are the content's scene documents, which the catalogue
// registers with the scene manager: the boot scene (build index 0, where a
// run begins, holding the persistent services), the main menu and the five
// game scenes.
#include <string>
#include <vector>

namespace Runner {

// The boot scene's name.
inline constexpr const char* BootSceneName = "Boot";

// What the content lacks of the scenes a run needs, one line each (the boot
// scene and the scenes of SceneID 1 to 6); empty when it has them all.
std::vector<std::string> MissingGameScenes();

// Adds the persistent scene transitioner with its loading overlay (closed),
// made from the content's prefab, to a scene opened by itself (the battle
// test); the boot scene brings its own.
void AddSceneTransitioner();

} // namespace Runner
