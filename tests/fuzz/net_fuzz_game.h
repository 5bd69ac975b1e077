#pragma once

// The real game, booted once for a fuzzer that plays the other device.

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/net/wire.h"
#include "engine/platform/platform.h"
#include "engine/scene/frame.h"
#include "engine/scene/template.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/room_discovery.h"

namespace net_fuzz {

inline void Boot() {
    Log::SetThreshold(Log::Level::Error);
    if (const auto missing = Assets::MountAll()) {
        std::fprintf(stderr, "the archive %s is missing; bake first\n", missing->c_str());
        std::abort();
    }
    std::string folder = std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    Platform::SetPersistentDataPath(folder);
    Instantiate("GameController");
    GameDataManager::gameData.tutorialCleared = true;
    LoadLevel("DevHub");
    for (int frame = 0; frame < 600 && IsChangingScene(); ++frame) Engine::RunFrame();
}

inline Ref<BattleServerManager> BootWithManager() {
    if (!GameController::Instance()) Boot();
    const Ref<BattleServerManager> manager = Instantiate<BattleServerManager>("Network/SocketManager");
    // Nothing may leave this machine.
    manager->port = 0;
    manager->networkAddress = "127.0.0.1";
    manager->networkDiscovery->port = 0;
    manager->networkDiscovery->broadcastAddress = "127.0.0.1";
    return manager;
}

// One message inside a packet, after its 32-bit length.
inline std::string Framed(std::string_view message) {
    NetWriter packet;
    packet(static_cast<uint32_t>(message.size())).Append(message);
    return packet.Bytes();
}

}  // namespace net_fuzz
