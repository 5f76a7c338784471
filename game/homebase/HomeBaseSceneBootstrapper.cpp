/*
 * Fills the avatar's list of expeditions when the home base is entered, then opens the scene.
 * OnReceivedData starts EnterScene, a coroutine that awaits the quest search, the autosave and the
 * scene report in turn, so the steps after each see its result. The avatar's expeditions list is
 * the state the steps share: GenerateExpedition reads it to see which pins are taken, and its
 * caller must add each result before asking for the next. SelectBeast supplies the species and, by
 * finding none, can end a generation early.
 */
#include "game/homebase/HomeBaseSceneBootstrapper.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/Random.h"
#include "engine/text/Number.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/core/SceneTransitioner.h"
#include "game/core/WeightedRandom.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastData.h"
#include "game/data/QuestData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/state/GlobalGameData.h"
#include "game/state/QuestManager.h"
#include "game/state/SaveSystem.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomeBaseSceneBootstrapper, "DM") {
    type.Field("homeBaseMenu", &HomeBaseSceneBootstrapper::homeBaseMenu);
    type.Field("beastLevelTable", &HomeBaseSceneBootstrapper::beastLevelTable);
    type.Field("renownRewardTable", &HomeBaseSceneBootstrapper::renownRewardTable);
}

namespace {

// Looks the avatar up anew for each caller and throws when there is none, so callers use the
// result without a check of their own.
std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The game state has no avatar data.");
    return avatar;
}

String BiomeName(const Ref<BiomeData>& biome) { return biome ? biome->name() : String("no biome"); }

// One line per offered expedition, so the offer shows in the log.
String Describe(ExpeditionData& expedition) {
    // The beast may be null; its level is then left out of the line.
    std::shared_ptr<BeastData> beast = expedition.beast();
    String text = "On offer: " + expedition.displayName() + " (" + BiomeName(expedition.biome());
    if (expedition.hasQuest()) text = text + ", quest " + expedition.quest->name();
    text = text + ", " + expedition.locationName;
    if (beast) text = text + ", beast level " + Engine::ToString(beast->level);
    text = text + ", pin " + Engine::ToString(expedition.pinIndex) + ", renown " + Engine::ToString(expedition.renownReward) + ")";
    return text;
}

} // namespace

const std::array<Color, 6>& HomeBaseSceneBootstrapper::PinColors() {
    // Built on the first call and shared afterwards; GenerateExpedition copies it into a vector
    // for its draw.
    static const std::array<Color, 6> colors{
        Color(1.0f, 0.0f, 0.0f, 1.0f),                          // red
        Color(0.0f, 1.0f, 0.0f, 1.0f),                          // green
        Color(0.0f, 0.0f, 1.0f, 1.0f),                          // blue
        Color(0.0f, 1.0f, 1.0f, 1.0f),                          // cyan
        Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f),      // yellow
        Color(1.0f, 0.0f, 1.0f, 1.0f),                          // magenta
    };
    return colors;
}

void HomeBaseSceneBootstrapper::OnReceivedData(std::shared_ptr<SceneData> data) {
    FireAndForget(EnterScene(std::move(data)));
}

Task<> HomeBaseSceneBootstrapper::EnterScene(std::shared_ptr<SceneData> data) {
    std::shared_ptr<SceneTransitionMetadata> metadata =
        data ? data->GetData<std::shared_ptr<SceneTransitionMetadata>>() : nullptr;
    // Without data the metadata is null, and null counts as not coming from the loading scene, so
    // the offer is rebuilt.
    const bool regenerate = !metadata || !metadata->fromLoadingScene;
    if (regenerate) {
        Logger::Log("Entering the home base: generating the expeditions on offer.", LogFilter::Scene, this);
        GenerateAvailableExpeditions();
    } else {
        Logger::Log("Entering the home base from the loading scene: keeping the saved expeditions.", LogFilter::Scene,
                    this);
    }

    std::shared_ptr<QuestManager> quests = GlobalGameData::I()->questManager();
    if (!quests) throw NullReferenceException("The game state has no quest manager.");
    // Comes after the generation, so expeditions for quests found here have no part in the pin
    // choice above; quest expeditions kept from before do.
    Task<List<Ref<QuestData>>> finding = quests->FindNewQuests();
    List<Ref<QuestData>> newQuests = co_await finding;
    // Fetched after the await rather than held across it, so the quests go to the avatar that is
    // current now.
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    for (const Ref<QuestData>& quest : newQuests) {
        // Nothing is drawn at random for a quest: the species, level, biome and location name all
        // come from its data.
        auto expedition = std::make_shared<ExpeditionData>();
        expedition->quest = quest;
        expedition->beast(std::make_shared<BeastData>(quest->beastIdentity, quest->beastLevel));
        expedition->biome(quest->biome);
        expedition->cluesFound = 0;
        expedition->locationName = quest->displayName;
        expedition->renownReward = 0;
        avatar->expeditions.Add(expedition);
    }
    for (const std::shared_ptr<ExpeditionData>& expedition : avatar->expeditions)
        if (expedition) Logger::Log(Describe(*expedition), LogFilter::Scene, this);

    if (regenerate) {
        // Both kinds of expeditions are on the list by now, and the entry waits for the save
        // before it shows the menu.
        Task<std::shared_ptr<DMSave>> autosave = SaveSystem::I()->AutosaveHomeBase();
        co_await autosave;
    } else {
        Logger::Log("Entered from the loading scene: no autosave.", LogFilter::Scene, this);
    }

    homeBaseMenu->Show();

    // Checked only here, so a missing transitioner throws with the menu already shown.
    Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    if (!transitioner) throw NullReferenceException("There is no scene transitioner to report the home base to.");
    Task<> setUp = transitioner->MarkSceneAsSetUp(true);
    co_await setUp;

    std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager();
    if (!dialogue) throw NullReferenceException("The game state has no dialogue manager.");
    // Last, once the scene has been reported set up, so a dialogue started by this trigger does
    // not precede that report.
    dialogue->Trigger(DialogueScriptTrigger::HomeBaseEntered);
}

void HomeBaseSceneBootstrapper::GenerateAvailableExpeditions() {
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    // Null entries go as well. This has to run before the loops below: it frees the pins of the
    // dropped expeditions, while those of the quest expeditions stay taken.
    avatar->expeditions.RemoveAll([](const std::shared_ptr<ExpeditionData>& e) { return !e || !e->hasQuest(); });

    // Walk copies: the lists belong to the avatar, and a generation never changes them.
    const std::vector<Ref<BiomeData>> open(avatar->unlockedBiomes.begin(), avatar->unlockedBiomes.end());
    for (const Ref<BiomeData>& biome : open) {
        if (!biome->generatesExpeditions) continue;
        // A null result means nothing could be offered; the loop then goes on with the harder one
        // and the other biomes.
        if (std::shared_ptr<ExpeditionData> normal = GenerateExpedition(biome, false, -1))
            avatar->expeditions.Add(normal);
        // After the normal one is on offer, so the harder one never takes its pin.
        if (std::shared_ptr<ExpeditionData> harder = GenerateExpedition(biome, true, -1))
            avatar->expeditions.Add(harder);
    }
    const std::vector<Ref<BiomeData>> beaten(avatar->beatenBiomes.begin(), avatar->beatenBiomes.end());
    for (const Ref<BiomeData>& biome : beaten) {
        if (!biome->generatesExpeditions) continue;
        // The biome's own cap is the base level here, so the avatar's renown level affects which
        // beasts can be drawn but not how strong they are.
        if (std::shared_ptr<ExpeditionData> expedition = GenerateExpedition(biome, false, biome->maxBeastLevel))
            avatar->expeditions.Add(expedition);
    }
}

std::shared_ptr<ExpeditionData> HomeBaseSceneBootstrapper::GenerateExpedition(Ref<BiomeData> biome, bool harder,
                                                                              int32_t level) {
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    if (!biome) throw ArgumentNullException("An expedition needs a biome. (Parameter 'biome')");

    // 1. The species; nothing more is drawn without one.
    Ref<BeastIdentity> species = SelectBeast(biome);
    if (!species) return nullptr;

    // 2, 3. The level.
    int32_t base = level;
    // Any value but -1 is taken as it stands, and harder then adds nothing.
    if (level == -1) {
        // The cap applies before the bonus: with a table value of 12 and a cap of 10 the base is
        // 10, or 12 when harder.
        base = std::min(beastLevelTable->GetValue(avatar->renownLevel), biome->maxBeastLevel);
        if (harder) base += 2;
    }
    // The offset is added after the cap, so maxBeastLevel limits the base and not the final level.
    const int32_t beastLevel = base + Random::Range(-1, 2);

    // 4, 5. The reward and the pin colour.
    const int32_t renownReward = renownRewardTable->GetValue(beastLevel);
    // Drawn before the pin and location checks, so an expedition that fails one of them has still
    // used up this draw. Moving it would change what later draws give.
    const Color pinColor = Kelmo::ZeRere::PickRandomFromArray(std::vector<Color>(PinColors().begin(), PinColors().end()));

    // 6. A pin no expedition on offer holds, whatever its biome.
    List<int32_t> freePins;
    // With a pinCount of 4 and pins 0 and 2 held, 1 and 3 are left to draw from. A pinCount of 0
    // leaves none and ends in the warning below.
    for (int32_t pin = 0; pin < biome->pinCount; ++pin) {
        const bool taken = std::any_of(avatar->expeditions.begin(), avatar->expeditions.end(),
                                       [pin](const std::shared_ptr<ExpeditionData>& e) { return e && e->pinIndex == pin; });
        if (!taken) freePins.Add(pin);
    }
    if (freePins.Count() == 0) {
        Logger::LogWarning("The biome " + biome->name() + " has no free map pin left (" + Engine::ToString(biome->pinCount) +
                               " pins); one of its expeditions is not offered.",
                           LogFilter::Scene, this);
        return nullptr;
    }
    const int32_t pinIndex = Kelmo::ZeRere::PickRandom(freePins);

    // 7. The location.
    if (biome->locationNames.empty()) {
        Logger::LogWarning("The biome " + biome->name() + " has no location names; one of its expeditions is not offered.",
                           LogFilter::Scene, this);
        return nullptr;
    }
    const String locationName = Kelmo::ZeRere::PickRandomFromArray(biome->locationNames);

    // 8. The expedition.
    auto expedition = std::make_shared<ExpeditionData>();
    expedition->biome(biome);
    expedition->beast(std::make_shared<BeastData>(species, beastLevel));
    expedition->renownReward = renownReward;
    expedition->pinIndex = pinIndex;
    expedition->pinColor = pinColor;
    expedition->locationName = locationName;
    expedition->description(locationName + DescriptionSuffix);
    expedition->displayName(species->displayName + DisplayNameSuffix);
    // Not on the avatar's list yet: until the caller adds it, its pin still counts as free for the
    // next generation.
    return expedition;
}

Ref<BeastIdentity> HomeBaseSceneBootstrapper::SelectBeast(const Ref<BiomeData>& biome) {
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    // The choices are pointers into biome->beasts, so that list must not change until the drawn
    // entry has been used.
    WeightedRandom<const BiomeBeastData*> entries;
    for (const BiomeBeastData& entry : biome->beasts)
        if (entry.minRenownLevel <= avatar->renownLevel) entries.AddChoice(&entry, entry.weight);
    const BiomeBeastData* entry = entries.Select();
    // No entry could be drawn. The empty species makes GenerateExpedition return before it draws
    // anything else.
    if (!entry) return {};

    // The second draw is among this entry's four identities; their weights matter only to each
    // other and do not change how likely the entry itself was. If the identity drawn is null, the
    // caller treats it as no species.
    WeightedRandom<Ref<BeastIdentity>> identities;
    identities.AddChoice(entry->shardIdentity, entry->shardWeight);
    identities.AddChoice(entry->secondIdentity, entry->secondWeight);
    identities.AddChoice(entry->thirdIdentity, entry->thirdWeight);
    identities.AddChoice(entry->arcaneIdentity, entry->arcaneWeight);
    return identities.Select();
}

} // namespace DM
