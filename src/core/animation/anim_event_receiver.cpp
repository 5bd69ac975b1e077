#include "core/animation/anim_event_receiver.h"

#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/sound/sound_manager.h"

REGISTER_COMPONENT(AnimEventReceiver);

void AnimEventReceiver::Bind(Fields& f) {
    f.Method("TurnOff", this, &AnimEventReceiver::TurnOff);
    f.Method("DestroySelf", this, &AnimEventReceiver::DestroySelf);
    f.Method("ShakeCamera", this, &AnimEventReceiver::ShakeCamera);
    f.Method("PlayAudio", this, &AnimEventReceiver::PlayAudio);
    f.Method("PlayAudioWithDistance", this, &AnimEventReceiver::PlayAudioWithDistance);
    f.Method("AddToAlliesList", this, &AnimEventReceiver::AddToAlliesList);
    f.Method("AddToEnemiesList", this, &AnimEventReceiver::AddToEnemiesList);
    f.Method("RemoveFromAlliesList", this, &AnimEventReceiver::RemoveFromAlliesList);
    f.Method("RemoveFromEnemiesList", this, &AnimEventReceiver::RemoveFromEnemiesList);
}

void AnimEventReceiver::TurnOff() { Object().SetActive(false); }

void AnimEventReceiver::DestroySelf() { DestroyObject(); }

void AnimEventReceiver::ShakeCamera(float shakeIntensity) { CameraController::ShakeCamera(shakeIntensity, false); }

void AnimEventReceiver::PlayAudio(const std::string& audioID) { SoundManager::PlayAudio(audioID); }

void AnimEventReceiver::PlayAudioWithDistance(const std::string& audioID) {
    SoundManager::PlayWithDistAndSPR(audioID, Object());
}

void AnimEventReceiver::AddToAlliesList() { AddUnique(GameController::allies, &Object()); }

void AnimEventReceiver::AddToEnemiesList() { Enemy::AddEnemy(&Object()); }

void AnimEventReceiver::RemoveFromAlliesList() { RemoveFirst(GameController::allies, &Object()); }

void AnimEventReceiver::RemoveFromEnemiesList() { RemoveFirst(GameController::enemies, &Object()); }
