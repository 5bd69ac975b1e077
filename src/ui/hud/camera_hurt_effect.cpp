/*
 * Plays the red flash over the whole screen or, in co-op, on the hurt player's half, unless that
 * player's flash belongs to the other device.
 */
#include "ui/hud/camera_hurt_effect.h"

#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"

REGISTER_COMPONENT(CameraHurtEffect);

namespace {

// The host leaves out player 1 and the client player 0; a device that is neither flashes for both.
bool PlaysOnOtherDevice(int playerID) {
    return (BattleServerManager::IsHost() && playerID == 1) || (BattleServerManager::IsClient() && playerID == 0);
}

}  // namespace

void CameraHurtEffect::Awake() {
    singlePlayerAnim = Find<Animator>("RedBorderFull");
    P1HurtAnim = Find<Animator>("RedBorderP1");
    P2HurtAnim = Find<Animator>("RedBorderP2");
}

void CameraHurtEffect::FlashRed(int playerID, float normalizedTime) {
    if (PlaysOnOtherDevice(playerID)) return;
    const Ref<Animator> half = playerID == 0 ? P1HurtAnim : P2HurtAnim;
    (Roster::coopOn ? half : singlePlayerAnim)->Play("FlashRed", normalizedTime);
}
