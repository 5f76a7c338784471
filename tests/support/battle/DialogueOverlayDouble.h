#pragma once
// A conversation overlay whose conversation lasts until the test ends it:
// PlayConversation records the key it was given and completes when `Finish`
// (or `Fail`) is called for it. The played keys and the live overlays are
// kept in statics, since each conversation gets a fresh overlay.
//
// Header-only (the type registers itself implicitly).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/dialogue/DialogueOverlayController.h"

namespace Testing {

class DialogueOverlayDouble : public DM::DialogueOverlayController {
public:
    struct Log {
        std::vector<std::string> played;
        std::vector<std::shared_ptr<Engine::TaskCompletionSource<>>> running;
    };
    static Log& log() {
        static Log l;
        return l;
    }

    Engine::Task<> PlayConversation(Engine::AssetReference reference) override {
        log().played.push_back(reference.RuntimeKey().str());
        auto done = std::make_shared<Engine::TaskCompletionSource<>>();
        log().running.push_back(done);
        return done->task();
    }

    // Ends the oldest running conversation.
    static void Finish() {
        if (log().running.empty()) throw Engine::InvalidOperationException("No conversation is running.");
        auto done = log().running.front();
        log().running.erase(log().running.begin());
        done->TrySetResult();
    }
    static void Fail() {
        if (log().running.empty()) throw Engine::InvalidOperationException("No conversation is running.");
        auto done = log().running.front();
        log().running.erase(log().running.begin());
        done->TrySetException(Engine::InvalidOperationException("The conversation broke."));
    }

    // Registers an overlay prefab carrying this double under `address`.
    static void Register(const char* address) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        entry.factory = [] {
            std::shared_ptr<Engine::GameObject> prefab = Engine::GameObject::NewAsset<DialogueOverlayDouble>("Overlay");
            return std::shared_ptr<Engine::Object>(prefab);
        };
        Engine::AssetDatabase::AddAsset(entry);
    }
};

} // namespace Testing
