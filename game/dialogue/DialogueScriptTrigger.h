/*
 * Gives each reported moment a fixed number, a text form and a place in one complete list. Code
 * that has to walk through them takes the list, as DialogueTest does to build its buttons.
 */
#pragma once
// The gameplay moments scene code reports to the dialogue manager.
#include <cstdint>
#include <span>

#include "engine/core/String.h"

namespace DM {

// The values have gaps, so counting up from the first to the last would produce numbers without a
// member, such as 1 or 35.
enum class DialogueScriptTrigger : int32_t {
    HomeBaseEntered = 0,
    RoomOneEntered = 10,
    RoomTwoEntered = 20,
    RoomThreeEntered = 30,
    ItemCrafted = 31,
    ItemUpgraded = 32,
    ItemRecycled = 33,
    ItemRecreated = 34,
    RoomFourEntered = 50,
    ExpeditionMenuOpened = 51,
    ExpeditionChosen = 52,
    WeaponSwapped = 53,
    CompanionsSwapped = 54,
    TrackingStarted = 60,
    BeastRevealed = 61,
    SettlementPurchase = 62,
    MaterialsGained = 63,
    CompanionUsedOnMap = 64,
    ClueCollected = 65,
    TrackingFailed = 66,
    BattleCoreDestroyed = 70,
    BattleAvatarAttacked = 71,
    BattleConditionGained = 72,
    ResultsShown = 80,
};

// Every member, in ascending order.
std::span<const DialogueScriptTrigger> AllDialogueScriptTriggers();

Engine::String ToString(DialogueScriptTrigger trigger);

} // namespace DM
