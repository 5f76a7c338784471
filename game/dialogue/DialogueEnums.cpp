// Names of the dialogue enumerations (for logs, the test panel and composite
// formats) and the ordered member lists the test panel walks.
#include <array>

#include "engine/text/Number.h"
#include "game/dialogue/DialogueConditionType.h"
#include "game/dialogue/DialogueEventType.h"
#include "game/dialogue/DialogueScriptCharacter.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/dialogue/DialogueScriptType.h"

namespace DM {

namespace {

// Holds the 24 triggers that ToString(DialogueScriptTrigger) names, in the same order as its
// cases. The array size is deduced from the list, so a trigger added to the enum but not here
// still compiles and is simply missing from what AllDialogueScriptTriggers returns. The order here
// is the order callers walk.
constexpr std::array kTriggers = {
    DialogueScriptTrigger::HomeBaseEntered,      DialogueScriptTrigger::RoomOneEntered,
    DialogueScriptTrigger::RoomTwoEntered,       DialogueScriptTrigger::RoomThreeEntered,
    DialogueScriptTrigger::ItemCrafted,          DialogueScriptTrigger::ItemUpgraded,
    DialogueScriptTrigger::ItemRecycled,         DialogueScriptTrigger::ItemRecreated,
    DialogueScriptTrigger::RoomFourEntered,      DialogueScriptTrigger::ExpeditionMenuOpened,
    DialogueScriptTrigger::ExpeditionChosen,     DialogueScriptTrigger::WeaponSwapped,
    DialogueScriptTrigger::CompanionsSwapped,    DialogueScriptTrigger::TrackingStarted,
    DialogueScriptTrigger::BeastRevealed,        DialogueScriptTrigger::SettlementPurchase,
    DialogueScriptTrigger::MaterialsGained,      DialogueScriptTrigger::CompanionUsedOnMap,
    DialogueScriptTrigger::ClueCollected,        DialogueScriptTrigger::TrackingFailed,
    DialogueScriptTrigger::BattleCoreDestroyed,  DialogueScriptTrigger::BattleAvatarAttacked,
    DialogueScriptTrigger::BattleConditionGained, DialogueScriptTrigger::ResultsShown,
};

// Same rule as kTriggers: a new character has to be added by hand, here and in
// ToString(DialogueScriptCharacter).
constexpr std::array kCharacters = {
    DialogueScriptCharacter::Narrator, DialogueScriptCharacter::Elder, DialogueScriptCharacter::Smith,
    DialogueScriptCharacter::Cook,     DialogueScriptCharacter::Scout,
};

// Fallback text for a value that has no enumerator, shared by the ToString overloads below.
template <class E>
Engine::String Number(E value) {
    // The Engine:: qualifier is needed: inside DM the enum overloads of ToString hide the
    // engine's, and none of them accepts an int32_t.
    return Engine::ToString(static_cast<int32_t>(value));
}

} // namespace

// The span views the constant array without copying it. The array has static storage, so callers
// may keep the span for as long as the program runs.
std::span<const DialogueScriptTrigger> AllDialogueScriptTriggers() { return kTriggers; }
std::span<const DialogueScriptCharacter> AllDialogueScriptCharacters() { return kCharacters; }

Engine::String ToString(DialogueConditionType type) {
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // enumerator has no name here. Unnamed values leave the switch and reach the line after it.
    switch (type) {
    case DialogueConditionType::StoryProgress: return "StoryProgress";
    case DialogueConditionType::BiomeUnlocked: return "BiomeUnlocked";
    case DialogueConditionType::ExpeditionClues: return "ExpeditionClues";
    }
    // Reached in practice, because a database may hold a type without a name. The value 2 lies in
    // the gap between BiomeUnlocked (1) and ExpeditionClues (3) and comes out as its number.
    return Number(type);
}

Engine::String ToString(DialogueEventType type) {
    switch (type) {
    case DialogueEventType::Script: return "Script";
    case DialogueEventType::NoAction: return "NoAction";
    case DialogueEventType::ShowCompanion: return "ShowCompanion";
    case DialogueEventType::HideCompanion: return "HideCompanion";
    }
    // The named values run from 0 to 3 without a gap, so a 4 would be the first to be written as a
    // number.
    return Number(type);
}

Engine::String ToString(DialogueScriptTrigger trigger) {
    // The strings repeat the enumerator names exactly; renaming an enumerator does not change its
    // string, so both must be edited together.
    switch (trigger) {
    case DialogueScriptTrigger::HomeBaseEntered: return "HomeBaseEntered";
    case DialogueScriptTrigger::RoomOneEntered: return "RoomOneEntered";
    case DialogueScriptTrigger::RoomTwoEntered: return "RoomTwoEntered";
    case DialogueScriptTrigger::RoomThreeEntered: return "RoomThreeEntered";
    case DialogueScriptTrigger::ItemCrafted: return "ItemCrafted";
    case DialogueScriptTrigger::ItemUpgraded: return "ItemUpgraded";
    case DialogueScriptTrigger::ItemRecycled: return "ItemRecycled";
    case DialogueScriptTrigger::ItemRecreated: return "ItemRecreated";
    case DialogueScriptTrigger::RoomFourEntered: return "RoomFourEntered";
    case DialogueScriptTrigger::ExpeditionMenuOpened: return "ExpeditionMenuOpened";
    case DialogueScriptTrigger::ExpeditionChosen: return "ExpeditionChosen";
    case DialogueScriptTrigger::WeaponSwapped: return "WeaponSwapped";
    case DialogueScriptTrigger::CompanionsSwapped: return "CompanionsSwapped";
    case DialogueScriptTrigger::TrackingStarted: return "TrackingStarted";
    case DialogueScriptTrigger::BeastRevealed: return "BeastRevealed";
    case DialogueScriptTrigger::SettlementPurchase: return "SettlementPurchase";
    case DialogueScriptTrigger::MaterialsGained: return "MaterialsGained";
    case DialogueScriptTrigger::CompanionUsedOnMap: return "CompanionUsedOnMap";
    case DialogueScriptTrigger::ClueCollected: return "ClueCollected";
    case DialogueScriptTrigger::TrackingFailed: return "TrackingFailed";
    case DialogueScriptTrigger::BattleCoreDestroyed: return "BattleCoreDestroyed";
    case DialogueScriptTrigger::BattleAvatarAttacked: return "BattleAvatarAttacked";
    case DialogueScriptTrigger::BattleConditionGained: return "BattleConditionGained";
    case DialogueScriptTrigger::ResultsShown: return "ResultsShown";
    }
    return Number(trigger);
}

Engine::String ToString(DialogueScriptType type) {
    switch (type) {
    case DialogueScriptType::Conversation: return "Conversation";
    case DialogueScriptType::Bark: return "Bark";
    case DialogueScriptType::Tutorial: return "Tutorial";
    }
    // A script type outside the three cases is shown by number instead of failing, which keeps
    // logging usable for odd data.
    return Number(type);
}

Engine::String ToString(DialogueScriptCharacter character) {
    switch (character) {
    case DialogueScriptCharacter::Narrator: return "Narrator";
    case DialogueScriptCharacter::Elder: return "Elder";
    case DialogueScriptCharacter::Smith: return "Smith";
    case DialogueScriptCharacter::Cook: return "Cook";
    case DialogueScriptCharacter::Scout: return "Scout";
    }
    // As above, an unnamed character yields its number, not an empty string.
    return Number(character);
}

} // namespace DM
