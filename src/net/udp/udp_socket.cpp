/*
 * On waking, claims the single instance, turns automatic attacks off in the game settings, marks
 * both players ready and hides the mask.
 */
#include "net/udp/udp_socket.h"

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(UdpSocket);

void UdpSocket::Bind(Fields& f) { f("currentPlayer", currentPlayer)("mask", mask); }

void UdpSocket::Awake() {
    // A component that does not become the instance leaves before changing the shared settings.
    if (!Menus::BecomeInstance(instance, *this)) return;
    // Rooms of this layer aim by hand.
    GameDataManager::gameSettings.ifAttack = AttackEnum::DontAutoAttack;
    ifP1Ok = ifP2Ok = true;
    if (mask) mask->Object().SetActive(false);
}
