#include "net/udp/udp_socket.h"

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "game/save/game_data_manager.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(UdpSocket);

void UdpSocket::Bind(Fields& f) { f("currentPlayer", currentPlayer)("mask", mask); }

void UdpSocket::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    // Rooms of this layer aim by hand.
    GameDataManager::gameSettings.ifAttack = AttackEnum::DontAutoAttack;
    ifP1Ok = ifP2Ok = true;
    if (mask) mask->Object().SetActive(false);
}
