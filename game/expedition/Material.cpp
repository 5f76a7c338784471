/*
 * Turns the avatar's step onto a pickup into sound, stamp, gain and removal, in that order. The
 * promise it returns is already resolved, so whoever waits on it is not held up by the gain or by
 * the object's own removal hook.
 */
#include "game/expedition/Material.h"

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/core/SoundController.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Material, "DM.Expedition") {
    type.Field("materialValue", &Material::materialValue);
    type.Field("collectSound", &Material::collectSound);
}

RegionObject::PromisePtr Material::OnAvatarEnter(const std::shared_ptr<Region>& region) {
    RegionObject::OnAvatarEnter(region);
    SoundController::I().PlayOneShot(collectSound.Path);
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("A material was collected without a region scene controller.");
    controller->Stamp(Engine::Format(StampFormat, materialValue), coords(), controller->materialStampColor);
    Engine::Discard(region->stats()->materials()->Gain(materialValue));
    // Comes last, after the stamp has read coords() and the value is gained; it empties the cell.
    region->DestroyObject(Engine::Ref<RegionObject>(this));
    return Engine::IPromise<>::Resolved();
}

} // namespace DM::Expedition
