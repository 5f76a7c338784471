/*
 * Draws a start button and, when it is pressed, builds the state a region visit needs before
 * handing it to the scene controller. Execute resets the game, fills the avatar from the
 * configured fields, creates the expedition and passes it on as scene data. The component destroys
 * itself after that hand-over, or as soon as scene data arrives from elsewhere.
 */
#include "game/expedition/TestSetup.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/ui/GUI.h"
#include "game/core/SceneData.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BeastData.h"
#include "game/data/ExpeditionData.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/TestSetupData.h"
#include "game/state/GlobalGameData.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(TestSetup, "DM.Expedition") {
    type.Field("regionViewController", &TestSetup::regionViewController);
    type.Field("companions", &TestSetup::companions);
    type.Field("equipment", &TestSetup::equipment);
    type.Field("beastIdentity", &TestSetup::beastIdentity);
    type.Field("beastLevel", &TestSetup::beastLevel);
    type.Field("biomeData", &TestSetup::biomeData);
    type.Receiver("OnGUI", &TestSetup::OnGUI);
}

void TestSetup::OnGUI() {
    // A 300 by 150 area centred horizontally: on a 1920 by 1080 screen x runs from 810 to 1110 and
    // y from 880 to 1030.
    const Engine::Rect area(static_cast<float>(Engine::Screen::width()) / 2.0f - 150.0f,
                            static_cast<float>(Engine::Screen::height()) - 200.0f, 300.0f, 150.0f);
    if (Engine::GUI::Button(area, ButtonCaption)) Execute();
}

void TestSetup::Execute() {
    // Both references are checked before NewGame, so a missing one throws without touching the
    // current game state.
    if (!regionViewController) throw Engine::NullReferenceException("The region test set-up has no scene controller.");
    Engine::Ref<GlobalGameData> game = GlobalGameData::I();
    if (!game) throw Engine::NullReferenceException("The region test set-up needs the global game state.");
    game->NewGame();
    // Fetched after NewGame so that the companions, weapons and biome go to the avatar of the new
    // game.
    std::shared_ptr<AvatarData> avatar = game->avatarData();
    for (const Engine::Ref<CompanionData>& companion : companions) avatar->selectedCompanions.Add(companion);
    for (const Engine::Ref<Weapon>& weapon : equipment) avatar->equipmentData->EquipWeapon(weapon, 0);
    avatar->unlockedBiomes.Add(biomeData);

    auto expedition = std::make_shared<ExpeditionData>();
    expedition->beast(std::make_shared<BeastData>(beastIdentity, beastLevel));
    expedition->biome(biomeData);
    // The global state and the scene data below share this one expedition object.
    game->selectedExpedition(expedition);

    regionViewController->OnReceivedData(std::make_shared<SceneData>(expedition, std::make_shared<TestSetupData>(true)));
    // Comes last, so an exception in the steps above leaves the component and its button in place.
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(this));
}

// The data itself is ignored; its arrival alone shows that the button is not needed.
void TestSetup::OnReceivedData(std::shared_ptr<SceneData>) { Engine::Object::Destroy(Engine::Ref<Engine::Object>(this)); }

} // namespace DM::Expedition
