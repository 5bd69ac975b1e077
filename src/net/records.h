#pragma once

#include <optional>
#include <string>

#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"

// The records that travel between two devices in binary. `Wire` names their members in the order on the wire. The
// larger ones travel as JSON text, and belong to the classes that fill them.

// The kind of a DataInfo message.
// clang-format off
NAMED_ENUM(CMD_type,
    mes, start, vector, position, face, skillExe, skillChange, itemChange, wardrobeChange, pause, heart, loadScene,
    pvpDropSkill, healthP1, healthP2, ready, gameProgress, layoutGenerator, gameData, itemStore, cursedItemStore,
    skillStore, outfitStore, enemyInfo, maxSkill, damage, id, none, room, dead, miniBossSelectedIndex, survival,
    spawnItem, pickupItem, GhostInteract, GhostSkill0, GhostSkill5, GhostSkill1, GhostSkill2, GhostSkill3, GhostSkill4,
    P1OK, P2OK, WalletCost, WalletDis, TreasureChestChance, TreasureChestDes, TailorNpc, RelicDrop);
// clang-format on

// A room's mode: versus or co-operative.
NAMED_ENUM(Model_Type, pvp, pve);
// A room's aim assist: none, or one of the two modes.
NAMED_ENUM(AutomaticAim, close, open, open2);
// A room's password switch; `open` means that it has one.
NAMED_ENUM(Encrypt, open, close);

// The pickup pools; ItemSpawner::PoolType.
NAMED_ENUM(PickupPool, Gold, HealthPowerup, ManaPowerup, SkillDrop, SoulPowerup, ItemDrop, Platinum);
// What a player's run is counted in; PlayerEndStats::Stat.
NAMED_ENUM(EndStat, Basic, Spell, Taken, Enemies, Spent);

// One cast of a skill; Player::SkillState::SocketSkillInfo.
struct SocketSkillInfo {
    using CurrentPos = Vec3;

    int index = 0;
    std::string skillId;
    CurrentPos currentPos;
    // Set by the host as it relays the cast, and cleared by the device that then performs it.
    bool isNetSend = false;
    // Seeds what the cast draws on both devices alike (Player::SkillState::CastDraws).
    uint32_t drawSeed = 0;

    void Wire(auto& io) { io(index, skillId, currentPos, isNetSend, drawSeed); }
};

// A general message. A change of scene fills only `info`, with the scene's name.
struct DataInfo {
    int id = 0;
    std::string info;
    bool ifNeedRec = false;
    CMD_type cMD_Type = CMD_type::mes;
    std::string roomInfo;
    int timer = 0;

    void Wire(auto& io) { io(id, info, ifNeedRec, cMD_Type, roomInfo, timer); }
    std::string ToString() const { return Format("{}   {}  {}  {}   {}", id, info, cMD_Type, roomInfo, timer); }
};

// A position truncated to whole numbers; GameController::IntVect3.
struct IntVect3 {
    int x = 0, y = 0, z = 0;

    static IntVect3 From(Vec3 v) { return {Math::ToInt(v.x), Math::ToInt(v.y), Math::ToInt(v.z)}; }
    void Wire(auto& io) { io(x, y, z); }
};

// One pickup that was taken; PickupItem::PoolInfo.
struct PoolInfo {
    PickupPool poolType = PickupPool::Gold;
    std::string id;
    int spawnId = 0;
    int givePlayerID = 0;

    void Wire(auto& io) { io(poolType, id, spawnId, givePlayerID); }
};

// What a store stand now offers.
struct StoreItemInfo {
    int index = 0;
    std::string oldId, newId;
    bool isCurse = false;
    // Not sent. On the guest: the count of the host's changes of scene when it arrived, which says whose it is.
    int scene = 0;

    void Wire(auto& io) { io(index, oldId, newId, isCurse); }
    std::string ToJson() const;
    static StoreItemInfo FromJson(std::string_view json);
};

// A name and a level.
struct BaseInformation {
    std::string name, level;

    void Wire(auto& io) { io(name, level); }
};

// What a guest broadcasts to find rooms. It is always sent absent.
struct ServerInfoRequest {
    void Wire(auto&) {}
};

// A host's description of its room.
struct ServerInfoResponse {
    int64_t roomId = 0;
    // Sent absent; the guest fills in where the answer came from.
    std::optional<std::string> url;
    Model_Type gameMode = Model_Type::pvp;
    AutomaticAim automatic = AutomaticAim::close;
    Encrypt encrypt = Encrypt::open;
    std::string name;
    bool hasPassword = false;
    // Always empty on the wire: anyone may ask.
    std::string password;

    void Wire(auto& io) { io(roomId, url, gameMode, automatic, encrypt, name, hasPassword, password); }
};

// A JSON record from the other device. Anything but an object throws WireError, which drops its message.
Data ParseNetRecord(std::string_view json);
// One axis of a place, an offset or a way inside such a record: the number, 0 where there is none, and WireError where
// it lies beyond any scene, as the reader refuses a vector on the wire (NetReader::farthestPlace).
float NetRecordAxis(const Data& axis);
// The place of a record's "x" and "y", held to the same bound.
Vec2 NetRecordPlace(const Data& record);
// Whether a vector that a record gave lies within that bound.
bool InAnyScene(Vec2 place);
