#pragma once
// What the save-file targets share: the save folder, reading save "fuzz" through
// the studio save store with its failure checked, the listing check, and the
// write-back round trip.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonSerialization.h"
#include "kelmo/save/KeSaveSystem.h"
#include "support/FuzzSupport.h"

namespace Fuzz {

inline std::string SaveFolder() { return Kelmo::SaveSystem::KeSaveSystem::GetSaveDirectoryPath().str(); }

// Points the save folder into the scratch folder; for LLVMFuzzerInitialize.
inline void UseScratchSaveFolder() {
    Engine::Application::persistentDataPath(Engine::String(ScratchFolder() + "/data"));
    std::filesystem::create_directories(SaveFolder());
}

// The save "fuzz" (at `path`) as GetLocalSave gives it, or null once the failure
// is checked to be a MalformattedSaveException naming the file.
template <class T>
std::shared_ptr<T> ReadLocalSave(const std::string& path) {
    using Kelmo::SaveSystem::KeSaveSystem;
    auto task = KeSaveSystem::GetLocalSave<T>(Engine::String("fuzz"));
    Check(task.IsCompleted(), "the save store completes at the call");
    if (task.IsFaulted()) {
        std::string failure;
        try {
            std::rethrow_exception(task.Exception());
        } catch (const Kelmo::SaveSystem::MalformattedSaveException& e) {
            failure = e.what();
        }
        // Any other exception escapes and ends the run: it is a finding.
        Check(Mentions(failure, path), "the malformatted-save error names the file", failure);
        return nullptr;
    }
    std::shared_ptr<T> save = task.Result();
    Check(save != nullptr, "a save that reads is not null");
    Check(save->metadata != nullptr, "a save that reads has its metadata");
    return save;
}

// The listing returns the readable save, or skips the file with exactly one warning.
template <class T>
void CheckListing(bool readable) {
    const auto all = Kelmo::SaveSystem::KeSaveSystem::GetAllLocalSaves<T>().Result();
    Check(all.size() == (readable ? 1u : 0u), "the listing holds exactly the readable save");
    Check(LogCount(Engine::LogType::Warning) == (readable ? 0 : 1), "the listing warns once per unreadable file");
}

// A save that was read writes text that reads back to the same text.
template <class T>
void CheckWritesBack(const T& save) {
    const Engine::String written = Engine::JsonSerialization::ToJson(save);
    std::shared_ptr<T> back;
    try {
        back = Engine::JsonSerialization::FromJson<T>(written);
    } catch (const std::exception& e) {
        Broken("a save that was read writes text that reads back", e.what());
    }
    Check(back != nullptr, "the written save reads back");
    const Engine::String rewritten = Engine::JsonSerialization::ToJson(*back);
    Check(rewritten == written, "a save read back from its own text writes the same text",
          written.str() + "\n*** versus\n" + rewritten.str());
}

} // namespace Fuzz
