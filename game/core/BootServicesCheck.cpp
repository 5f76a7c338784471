/*
 * Gathers one line of text for each boot requirement that is not met and logs the lines as errors
 * in Start. Missing looks at the scene transitioner first, then at the services root and what
 * hangs from it, passing each menu reference to CheckMenu, which appends to the same list. The
 * order of the checks is the order of the messages.
 */
#include "game/core/BootServicesCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Debug.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/services/KelmoToolbox.h"

namespace DM {

ENGINE_DEFINE_TYPE(BootServicesCheck, "DM") {}

namespace {

// A menu reference that names a prefab the catalogue holds; else the line that says why not.
void CheckMenu(const Engine::AssetReference& reference, const char* owner, const char* field,
               std::vector<Engine::String>& missing) {
    // The tests run from cheapest to deepest and stop at the first that fails, so one reference
    // adds at most one line.
    const Engine::String key = reference.RuntimeKey();
    if (Engine::String::IsNullOrEmpty(key)) {
        missing.push_back(Engine::String(owner) + "'s " + field + " names no menu prefab.");
    } else if (const Engine::CatalogueEntry* entry = Engine::AssetDatabase::FindEntry(key); !entry) {
        missing.push_back(Engine::String(owner) + "'s " + field + " names '" + key +
                          "', which the content does not hold.");
    } else if (!entry->factory && !Engine::String::IsNullOrEmpty(entry->file) &&
               !Engine::File::Exists(Engine::Path::Combine(Engine::AssetDatabase::contentRoot(), entry->file))) {
        // Reached only by an entry with no factory and a non-empty file name that is not found
        // under the content root; an entry with a factory, or without a file name, passes with no
        // disk test.
        missing.push_back(Engine::String(owner) + "'s " + field + " names '" + key + "', whose file '" + entry->file +
                          "' is missing.");
    }
}

} // namespace

std::vector<Engine::String> BootServicesCheck::Missing() {
    std::vector<Engine::String> missing;
    const Engine::Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    if (!transitioner)
        missing.push_back("The boot scene has no scene transitioner.");
    else if (!transitioner->loadingOverlay)
        missing.push_back("The scene transitioner has no loading overlay.");

    const Engine::Ref<Kelmo::KelmoToolbox> toolbox = Kelmo::KelmoToolbox::I;
    if (!toolbox) {
        missing.push_back("The boot scene has no services root.");
        // All later checks read through the toolbox, so the list ends here. A scene with neither
        // singleton therefore gives two lines, not a further one for each manager and menu.
        return missing;
    }
    if (!toolbox->errorManager()) missing.push_back("The services root has no error controller.");
    if (!toolbox->platform()) missing.push_back("The services root has no platform controller.");
    if (!toolbox->input()) missing.push_back("The services root has no input service.");
    if (!toolbox->settings()) missing.push_back("The services root has no settings controller.");
    CheckMenu(toolbox->alertMenuReference, "The services root", "alert menu reference", missing);
    CheckMenu(toolbox->settingsMenuReference, "The services root", "settings menu reference", missing);
    CheckMenu(toolbox->pauseMenuReference, "The services root", "pause menu reference", missing);
    // The error menu's reference lives on the error controller. Without a controller there is
    // nothing to look at, and its absence is already in the list.
    if (const Engine::Ref<Kelmo::ErrorController>& errors = toolbox->errorManager())
        CheckMenu(errors->errorMenu, "The error controller", "error menu reference", missing);
    return missing;
}

void BootServicesCheck::Start() {
    for (const Engine::String& line : Missing()) Engine::Debug::LogError("Boot: " + line, this);
}

} // namespace DM
