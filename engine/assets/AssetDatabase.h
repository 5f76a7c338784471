#pragma once
// AssetDatabase: the content catalogue and the loads underneath Addressables,
// Resources and content documents.
//
// The catalogue comes from <content root>/catalogue.json or from code:
//   { "assets": [
//       { "address": "menus/alert", "guid": "5a1f...", "type": "Engine.GameObject",
//         "file": "prefabs/alert.json", "labels": ["menus"] },
//       { "address": "quests/first", "type": "DM.QuestData", "file": "data/first.json",
//         "labels": ["quest"], "resource": "Quests/First" },
//       { "address": "scenes/battle", "type": "Scene", "file": "scenes/battle.json",
//         "scene": "Battle", "buildIndex": 3 } ] }
// Keys (addresses and GUIDs) are unique across the catalogue. A `file` stays
// inside the content root: an absolute path, a '..' segment or a symbolic link
// that leads outside is refused (when the catalogue is read and again at each
// load). The catalogue, like every content file, is read strictly: a member
// it does not know is an error. Each asset has
// one shared instance while loaded: loads through any key, label, reference
// or document share it, each holding it once; the last release unloads it (the
// object is destroyed, so references to it read as null).
//
// Requests never complete inside the call: they complete at loop step 11 of
// the frame `loadLatency` frames after the one they were made in (1: the next
// frame). Requests made while an asset's load is in flight join that load.
// Test controls (latency, injected failures, counters) and everything loaded
// are reset when play stops.
#include <cstdint>

#include "engine/assets/CatalogueEntry.h"
#include "engine/core/String.h"

namespace Engine {

class AssetDatabase {
public:
    // Reads <folder>/catalogue.json in place of the current catalogue (which
    // must have nothing loaded) and registers its scenes with the scene manager.
    static void SetContentRoot(const String& folder);
    static const String& contentRoot();
    // Adds one asset (a file under the content root, or a factory); a key or
    // resource path already in use is an ArgumentException.
    static void AddAsset(CatalogueEntry entry);
    // Empties the catalogue, unloading everything (pending requests never complete).
    static void Clear();
    // Registers the catalogue's scenes with the scene manager (again, after its
    // registry was cleared).
    static void RegisterScenes();
    static const CatalogueEntry* FindEntry(const String& key);
    static int32_t assetCount();

    // Frames from a request to its completion (at least 1).
    static int32_t loadLatency();
    static void loadLatency(int32_t frames);
    // Loads of the asset with this key (or a scene load of this key) fail with
    // an exception carrying `message` until cleared.
    static void InjectFailure(const String& key, const String& message = {});
    static void ClearFailure(const String& key);
    static void ClearFailures();

    // Underlying loads (attempts, failed ones included) and unloads of the
    // asset with this key, and of all assets.
    static int32_t LoadCount(const String& key);
    static int32_t ReleaseCount(const String& key);
    static int32_t totalLoadCount();
    static int32_t totalReleaseCount();
    static bool IsLoaded(const String& key);
    // How many requests, references and documents hold the asset now.
    static int32_t HoldCount(const String& key);

    // Unloads everything, drops pending requests and resets the test controls
    // (play stopping does this).
    static void Reset();
};

} // namespace Engine
