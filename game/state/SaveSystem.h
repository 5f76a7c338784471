#pragma once
// SaveSystem: turns the global game state into a DMSave and keeps one rolling
// autosave on disk through the studio's save store. Every autosave writes a
// complete new save that succeeds `lastSave` (the previous autosave, or the
// save last loaded): it takes the predecessor's name, carries on its overwrite
// chain with a higher count, is written, and only then is the predecessor's
// file deleted. One persistent instance; placed in a scene with its switch
// set, it first sends the game to the loading scene.
//
// Loading is the counterpart: Load rebuilds the global game state from a save
// (every asset it names loaded into the global group, all loads started before
// any is awaited, their results applied in a fixed order) and hands back the
// scene to enter with its hand-over objects; the loaded save becomes lastSave.
//
// Index: fixed texts - the component - autosaves - writing the game state -
// loading a save - addresses of assets.
//
// Assets are stored by address. For the kinds below every address begins with
// the kind's prefix, which is left out of the save (and put back by the
// reader); weapons and upgraded equipment keep their full address.
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/BeastData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/ExpeditionData.h"
#include "game/state/BeastStats.h"
#include "game/state/DMSave.h"
#include "game/state/SaveException.h"
#include "game/state/TrackingData.h"
#include "kelmo/addressables/IAddressable.h"

namespace DM {

class SceneData;

class SaveSystem : public Engine::MonoBehaviour {
    ENGINE_TYPE(SaveSystem, Engine::MonoBehaviour)
public:
    // --- fixed texts ---

    // Address prefixes, shared with the save reader.
    static constexpr std::string_view CompanionPrefix = "Companions/";
    static constexpr std::string_view ArmorSetPrefix = "Equipment/Armor/";
    static constexpr std::string_view SnailCharmPrefix = "Equipment/Snails/";
    static constexpr std::string_view BiomePrefix = "Biomes/";
    static constexpr std::string_view QuestPrefix = "Quests/";
    static constexpr std::string_view SparkPrefix = "Sparks/";
    static constexpr std::string_view BeastIdentityPrefix = "Beasts/";
    static constexpr std::string_view EssencePrefix = "Essences/";
    static constexpr std::string_view ConsumablePrefix = "Consumables/";
    static constexpr std::string_view ScoringStatPrefix = "Scoring/";
    // The name of the first save of an autosave chain.
    static constexpr std::string_view DefaultAutosaveName = "Autosave";
    // The name of the game object I() makes.
    static constexpr const char* ObjectName = "SaveSystem";

    // --- the component ---

    SaveSystem() = default;

    // Serialized: the first instance's Awake sends the game to the loading scene.
    bool transitionToLoadingSceneOnAwake = false;

    // The save last written by an autosave or last handed to the load: the
    // predecessor of the next autosave. Outlives the component; never cleared.
    static inline std::shared_ptr<DMSave> lastSave;

    // The registered instance; when there is none (or it was destroyed) a new
    // one on a new game object that survives scene loads.
    static Engine::Ref<SaveSystem> I();

    // --- autosaves ---

    // On entering a battle: scene 3 with the fight's hand-over state.
    Engine::Task<std::shared_ptr<DMSave>> AutosaveBattle(std::shared_ptr<TrackingData> trackingData);
    // On entering the home base, and after crafting: scene 5.
    Engine::Task<std::shared_ptr<DMSave>> AutosaveHomeBase();
    // On entering the region map: scene 2.
    Engine::Task<std::shared_ptr<DMSave>> AutosaveTracking();
    // Names, stamps and writes the save, then deletes its predecessor's file.
    // A failure before or during the write leaves lastSave and the disk as
    // they were; once the file is written the autosave succeeds, and a
    // predecessor that cannot be deleted is only warned about.
    static Engine::Task<> Autosave(std::shared_ptr<DMSave> save);

    // --- writing the game state ---

    // Fills avatar, world, progression, inventory and materials from
    // GlobalGameData::I(), in a fixed order (which decides the first failure
    // reported); state and metadata are left alone.
    void WriteGlobalGameDataToSave(const std::shared_ptr<DMSave>& save);
    // SaveException for no list or a null expedition in it.
    std::vector<std::shared_ptr<DMSaveExpedition>> SerializeExpeditions(
        const Engine::List<std::shared_ptr<ExpeditionData>>* expeditions);
    // SaveException for no expedition. The quest's biome, beast and texts when
    // the expedition has a quest.
    std::shared_ptr<DMSaveExpedition> SerializeExpedition(const std::shared_ptr<ExpeditionData>& expedition);
    // SaveException for no record.
    std::shared_ptr<DMSaveBattleState> SerializeBattleState(const std::shared_ptr<TrackingData>& trackingData);
    // The expedition form: species and level only.
    static std::shared_ptr<DMSaveBeast> SerializeBeast(const std::shared_ptr<BeastData>& beast,
                                                       const Engine::String& context);
    // The fight form: every statistic, a missing modifier as (0, 99).
    static std::shared_ptr<DMSaveBeast> SerializeBeast(const Engine::Ref<BeastIdentity>& identity,
                                                       const std::shared_ptr<BeastStats>& stats,
                                                       const Engine::String& context);

    // --- loading a save (SaveSystemLoader.cpp) ---

    // The scene a save names and the hand-over objects built for it.
    using LoadResult = std::pair<SceneID, std::shared_ptr<SceneData>>;

    // Makes the save lastSave (also when the load then fails), resets the
    // global game state, rebuilds it from the save, adds the hand-over objects
    // of the save's scene, waits for the whole global asset group and returns
    // (state.scene, scene data). The save is only read. LoadException for a
    // broken record tree (before anything is reset) and for a battle save
    // without its battle state (after the game state was rebuilt); an asset
    // that cannot be loaded fails the load with its AssetLoadException, the
    // steps before it applied.
    Engine::Task<LoadResult> Load(std::shared_ptr<DMSave> save);
    // Fills the avatar data, equipment, quests and expeditions of
    // GlobalGameData::I() (fresh from Reset) from the save.
    Engine::Task<> LoadGlobalGameDataFromSave(std::shared_ptr<DMSave> save);
    // The hand-over of the save's scene: the selected expedition for the region
    // map, a rebuilt TrackingData for a battle, nothing for other scenes.
    Engine::Task<> LoadGameState(std::shared_ptr<SceneData> sceneData, std::shared_ptr<DMSave> save);
    // Adds GlobalGameData::I()->selectedExpedition().
    void LoadTrackingState(const std::shared_ptr<SceneData>& sceneData);
    // Adds the fight's TrackingData; LoadException when the save holds no battle state.
    static Engine::Task<> LoadBattleState(std::shared_ptr<SceneData> sceneData, std::shared_ptr<DMSave> save);
    // Every record's expedition, all started at once, in record order.
    Engine::Task<std::vector<std::shared_ptr<ExpeditionData>>> LoadExpeditions(
        std::vector<std::shared_ptr<DMSaveExpedition>> records, Engine::String context);
    // A new expedition with its own biome, beast, texts and clue count, and the
    // quest when the record names one. `context` words the requester texts.
    static Engine::Task<std::shared_ptr<ExpeditionData>> LoadExpedition(std::shared_ptr<DMSaveExpedition> record,
                                                                        Engine::String context);
    // LoadException naming the first member of the save that is missing or
    // names no asset (a null record, list entry or address).
    static void CheckSaveCanBeLoaded(const DMSave* save);

    // --- addresses of assets ---

    // The asset's address without the prefix (the whole address for a null
    // prefix); never null. SaveException for no asset (a destroyed one
    // included), an address that is null or white space, or one outside the
    // prefix. `assetKind` and `context` only word the messages.
    static Engine::String GetAddressFromAsset(const Kelmo::IAddressable* asset, const Engine::String& assetKind,
                                              const Engine::String& context, const Engine::String& addressPrefix);
    template <class T>
    static Engine::String GetAddressFromAsset(const Engine::Ref<T>& asset, const Engine::String& assetKind,
                                              const Engine::String& context, const Engine::String& addressPrefix) {
        return GetAddressFromAsset(static_cast<const Kelmo::IAddressable*>(asset.get()), assetKind, context,
                                   addressPrefix);
    }
    // Every element in sequence order; a null element fails the whole list.
    template <class Range>
    static std::vector<Engine::String> GetAddressesFromAssets(const Range& assets, const Engine::String& assetKind,
                                                              const Engine::String& context,
                                                              const Engine::String& addressPrefix) {
        std::vector<Engine::String> addresses;
        for (const auto& asset : assets) addresses.push_back(GetAddressFromAsset(asset, assetKind, context, addressPrefix));
        return addresses;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<std::shared_ptr<DMSave>> AutosaveScene(SceneID scene);

    static inline Engine::Ref<SaveSystem> instance_;
};

} // namespace DM
