/*
 * Runs the guard's fight, the reward and the ways out of the exit rooms. Activate builds a
 * survival wave and gives it factories that yield one enemy each: the mini-boss near the middle,
 * its escort on a ring. Update polls that wave, and once it is cleared Celebrate starts routines
 * side by side for the announcement, the chest and the exit. The same Update makes the portals
 * back as places are found. The last group's index is static, so it carries over from floor to
 * floor until the run resets. FinalBossExitRoom instead builds two waves in Start and pays out
 * when the second is cleared.
 */
#include "rooms/exit/exit_room.h"

#include "core/collisions.h"
#include "core/element_table.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/sprites/animated_effects.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/run/run_data.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/portal_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "relics/inventory.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/portals/exit_portal.h"
#include "rooms/portals/portal.h"
#include "rooms/portals/way_opening.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/stage_title.h"

NET_SENDS(TransportObject, SetMiniBossSelected, (int groupIndex));

REGISTER_COMPONENT(ExitRoomEventHandler);
REGISTER_COMPONENT(FinalBossExitRoom);

namespace {

// The last three count from the moment of victory, side by side: announcement at 0.5, chest at
// 1.25, exit at 3.5. The first is the mini-boss's delay, to which each of the escort adds its own.
constexpr float initSpawnTime = 1.5f, announceTime = 0.5f, chestTime = 1.25f, portalSpawnTime = 3.5f;
constexpr float enemySpawnRange = 6;
constexpr Vec2 treasureOffset{0, 5};
// Where the portals back to the floor's start, its item store, spell store and other room stand about the room's
// middle, in that order.
constexpr std::array<Vec2, 4> returnPortalOffsets{{{-3.5f, 4}, {-6.5f, 2}, {6.5f, 2}, {3.5f, 4}}};

// A mini-boss, and its escort in the order in which that grows.
constexpr std::array<std::string_view, 6> miniBossGroupList[] = {
    {"SuperKnight", "Knight", "Lancer", "Ghoul", "Ghoul", "Ghoul"},
    {"SuperLancer", "Lancer", "Knight", "Ghoul", "Ghoul", "Ghoul"},
    {"SuperMage", "SkeletonMage", "Summoner", "Ghoul", "Ghoul", "Ghoul"},
    {"SuperSummoner", "Summoner", "SkeletonMage", "Ghoul", "Ghoul", "Ghoul"},
    {"SuperRogue", "Rogue", "Archer", "Ghoul", "Ghoul", "Ghoul"},
    {"SuperArcher", "Archer", "Rogue", "Ghoul", "Ghoul", "Ghoul"},
    {"SuperCoffin", "Coffin", "GhoulLarge", "Ghoul", "Ghoul", "Ghoul"},
};
// Only a group's index goes to the other device, so both need the same rows in the same order.
constexpr int miniBossGroupCount = std::ssize(miniBossGroupList);

// From each archetype to its version on this floor; empty off the element floors.
OrderedMap<std::string, std::string> ElementVersions() {
    const std::string_view family = ElementTable::Of(Level::element).family;
    OrderedMap<std::string, std::string> versions;
    if (family.empty()) return versions;
    // For a family F, Knight gives FKnight and SkeletonMage gives FMage. Kinds outside this list,
    // such as Ghoul, have no version.
    for (const char* kind : {"Knight", "SkeletonMage", "Rogue", "Archer", "Lancer", "Summoner"})
        versions[kind] = Format("{}{}", family, Replace(kind, "Skeleton", ""));
    return versions;
}

std::string RollForElemental(std::string_view name, float elementSwapChance) {
    const auto versions = ElementVersions();
    // The name is looked up before the roll, so a kind without a version takes no number from the
    // room's generator. A chance of 0.35 swaps about 35 in 100.
    const bool swaps = versions.contains(name) && Random::Of(Purpose::ExitRoom).Value() <= elementSwapChance;
    return swaps && Enemy::IsBuilt(versions.at(name)) ? versions.at(name) : std::string(name);
}

// Makes a factory under the wave for a single enemy: one cycle of one, with no area to scatter it
// over.
void CreateEnemyFactory(std::string_view name, Vec2 position, float delay, SurvivalRoom& wave) {
    const auto factory = Spawning::MakeCopy<EnemyFactory>(EnemyFactory::Template(), &wave.Object(), position);
    factory->enemyTemplateKey = name;
    factory->spawnTimer = delay;
    factory->maxSpawnCycles = factory->enemiesPerCycle = 1;
    factory->spawnArea = factory->invalidSpawnArea = Vec2::Zero;
    factory->enemiesDropLoot = false;
    factory->disableCountDeath = true;
    // The guest's roll of the escort is its own; the host's plan, which follows its word to wake the guard, holds.
    factory->awaitsHostPlan = BattleServerManager::IsClient();
}

// What each portal back leads to, in the order of their places: whether it has been found, where the portal leads,
// where its travellers arrive, and its colour.
struct ReturnPlace {
    bool found;
    Vec2 target, arrival;
    Color color;
};

// Read afresh from Level at each call, since places are found as the floor is played. The order
// must match returnPortalOffsets, returnPortals and portalOpenings, which share one index.
std::array<ReturnPlace, 4> ReturnPlaces() {
    return {{
        {true, Level::startPosition, Level::startPosition, PortalManager::startColor},
        {Level::itemStoreFound, Level::itemStorePortalOutPosition, Level::itemStorePortalInPosition,
         PortalManager::itemColor},
        {Level::skillStoreFound, Level::skillStorePortalOutPosition, Level::skillStorePortalInPosition,
         PortalManager::skillColor},
        {Level::miscRoomFound, Level::miscRoomPortalOutPosition, Level::miscRoomPortalInPosition,
         PortalManager::miscColor},
    }};
}

// A new run draws its first group from all of them again, as the first run of the game does: a group passed over for
// the sake of the last run's last room would draw one number less from the game's generator, and a run begun from the
// same seed would go on to other floors.
void ForgetTheLastGroup() { ExitRoomEventHandler::miniBossSelectedIndex = -1; }

void PortalSpawnEffect(Vec2 position, float scale) {
    PlayAnimEffect("TeleportEffect", position + Vec2(0, 0.5f), {.normalizedTime = 0.125f, .givenScale = scale});
}

}  // namespace

void ExitRoomEventHandler::Awake() {
    // The event outlives the room, so the handler is taken off before it is put on; otherwise each
    // further exit room would add one more copy.
    RunData::runResetEventHandlers.Remove(&ForgetTheLastGroup);
    RunData::runResetEventHandlers.Add(&ForgetTheLastGroup);
    // This is not the group to be fought: ChooseGroup draws from the others, so of 7 groups 6
    // remain for the run's first fight. A guest leaves the index at -1 and rules none out.
    if (miniBossSelectedIndex == -1 && !BattleServerManager::IsClient())
        miniBossSelectedIndex = Random::Of(Purpose::ExitRoom).Range(0, miniBossGroupCount);
}

void ExitRoomEventHandler::Start() {
    CompassIndicatorTrigger::Spawn(CompassIndicatorType::Exit, CenterSpawnLocation(), &Object(), 1, 4);
}

void ExitRoomEventHandler::Update() {
    // The flag is tested first and set by Celebrate, so the victory is marked once even if the
    // wave stays cleared on later frames.
    if (!survivalRoomsCleared && CheckCleared()) Celebrate();
    if (Level::exitFound && PortalsBackOpen()) HandlePortalCreation();
}

bool ExitRoomEventHandler::PortalsBackOpen() const {
    return !Level::isBossRushMode && (!currentSRoom || survivalRoomsCleared);
}

// Covers the time before exitFound is set; afterwards HandlePortalCreation takes over. Both ask
// about the fight, the found places and the empty slots, so their conditions must stay in step.
void ExitRoomEventHandler::ForeseePortalsBack() const {
    if (Level::exitFound || !PortalsBackOpen()) return;
    const std::array<ReturnPlace, 4> places = ReturnPlaces();
    for (size_t i = 0; i < returnPortals.size(); ++i) {
        if (places[i].found && !returnPortals[i]) ForeseenWay::At(Position() + returnPortalOffsets[i]);
    }
}

bool ExitRoomEventHandler::CheckCleared() const { return currentSRoom && currentSRoom->roomCleared; }

// The order of steps matters: the wave must exist before CreateEscort hangs factories under it,
// and the group must be chosen before the mini-boss and its escort are read from the table.
void ExitRoomEventHandler::Activate(bool ifRec) {
    // One below the spawn centre, which lies 4 above the room's position, so the wave and the
    // mini-boss stand at an offset of (0, 3).
    const Vec2 arena = CenterSpawnLocation() + Vec2::Down;
    currentSRoom = Spawning::MakeCopy<SurvivalRoom>(SurvivalRoom::Template(), &Object(), arena);
    currentSRoom->Get<BoxCollider>()->SetSize({16, 12});
    ChooseGroup(ifRec);
    CreateEnemyFactory(miniBossGroupList[miniBossSelectedIndex].front(), arena, initSpawnTime, *currentSRoom);
    CreateEscort();
    for (const Ref<Portal>& portal : returnPortals) {
        if (portal) portal->SetPortalStatus(false);
    }
    // Those yet to open wait for the room to be won.
    for (size_t i = 0; i < portalOpenings.size(); ++i) portalOpenings[i].Cancel(*this, returnPortalOffsets[i]);
}

void ExitRoomEventHandler::ChooseGroup(bool ifRec) {
    if (ifRec) {
        // FollowPartner puts the partner's number there beforehand. The clamp keeps it inside the
        // table: with 7 groups, 9 would become 6 and -1 would become 0.
        miniBossSelectedIndex =
            std::clamp(GameController::Instance()->miniBossSelectedIndex, 0, miniBossGroupCount - 1);
        return;
    }
    std::vector<int> others;
    // Leaving out the last index keeps the same group from coming twice in a row; at -1 nothing
    // matches and all 7 can be drawn.
    for (int index = 0; index < miniBossGroupCount; ++index) {
        if (index != miniBossSelectedIndex) others.push_back(index);
    }
    miniBossSelectedIndex = Random::Of(Purpose::ExitRoom).Pick(others);
    if (const auto self = BattleServerManager::Self()) Net::SetMiniBossSelected(self, miniBossSelectedIndex);
}

// The items are asked in order, so the one that leaves the mini-boss alone wins over the one that
// brings elemental troops.
void ExitRoomEventHandler::CreateEscort() const {
    if (Inventory::EitherPlayerHasItem("PerfectRoomLocatorItem")) return;
    if (Inventory::EitherPlayerHasItem("ExitRoomLocatorItem")) {
        // On an element floor there are 6 troops, one per kind, set at 1 to 6 of 7 places.
        // Elsewhere the list is empty and the mini-boss comes alone.
        const std::vector<std::string> troops = ElementVersions().Values();
        const int count = static_cast<int>(troops.size());
        for (int i = 0; i < count; ++i)
            AddEscort(troops[i], count + 1, i + 1, Random::Of(Purpose::ExitRoom).Range(0.125f, 0.25f));
        return;
    }
    const float difficultyValue = 1 - Level::EnemyDefeatedPercentage();
    // With a quarter of the enemies defeated the value is 0.75 and 5 come; at half, 0.5 gives 4;
    // at three quarters, 0.25 gives 3; with all defeated, 0 gives 2.
    const int count = difficultyValue > 0.7f ? 5 : difficultyValue > 0.4f ? 4 : difficultyValue > 0.1f ? 3 : 2;
    Log::Info("{}: the exit room's guard comes with {} of its escort, {} of {} enemies having fallen", Time::Frame(),
              count, Level::enemiesDefeatedCount, Level::totalEnemyCount);
    // Skips the mini-boss at the head of the row. A row holds 5 more names, so the greatest count
    // just fits, and a count of 2 takes the two named before the Ghouls.
    const auto first = miniBossGroupList[miniBossSelectedIndex].begin() + 1;
    std::vector<std::string_view> escort(first, first + count);
    Random::Of(Purpose::ExitRoom).Shuffle(escort);
    for (int i = 0; i < count; ++i) {
        // Half the difficulty value: 0.75 gives each name that has a version a chance of 0.375.
        const std::string name = RollForElemental(escort[i], difficultyValue * 0.5f);
        AddEscort(name, count + 1, i + 1, Random::Of(Purpose::ExitRoom).Range(0.1f, 0.5f));
    }
}

void ExitRoomEventHandler::AddEscort(std::string_view name, int places, int place, float delay) const {
    // The callers ask for one place more than there are enemies and count from 1, which leaves
    // place 0 free. The ring's centre is one unit above the mini-boss.
    const Vec2 spot = CenterSpawnLocation() + Geometry::GetCirclePositionVector(places, place) * enemySpawnRange;
    // With an added 0.1 to 0.5, an escort enemy is due at 1.6 to 2 seconds, after the mini-boss at
    // 1.5.
    CreateEnemyFactory(name, spot, initSpawnTime + delay, *currentSRoom);
}

void ExitRoomEventHandler::Celebrate() {
    Log::Info("{}: the exit room is won", Time::Frame());
    survivalRoomsCleared = true;
    TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    StartRoutine(CreateTreasureChestDelayed());
    StartRoutine(OpenExit());
    StartRoutine(AnnounceVictory());
    floorClearedHandlers();
}

Routine ExitRoomEventHandler::AnnounceVictory() {
    co_await Seconds(announceTime);
    GameScreens::stageTitleUI->Announce(TextManager::GetUIText("exitRoom-victory"),
                                        {.duration = 1,
                                         .fontSize = 91,
                                         .textColor = StageTitleUI::yellowColor,
                                         .lineColor = StageTitleUI::yellowColor,
                                         .outlineColor = StageTitleUI::yellowOutlineColor,
                                         .lineScale = StageTitleUI::longLineScale,
                                         .underlineOutlineColor = StageTitleUI::yellowOutlineColor});
    Sounds::PlayAudio("FloorVictory");
}

Routine ExitRoomEventHandler::CreateTreasureChestDelayed() {
    co_await Seconds(chestTime);
    TreasureChest::Spawn(Level::isBossRushMode ? "TreasureChestMiniBossRush" : "TreasureChestMiniBoss",
                         Position() + treasureOffset, &Object());
}

Routine ExitRoomEventHandler::OpenExit() {
    // Both times equal the wait below, so the circle is finished just as the exit appears.
    CastingCirclePool::Spawn(
        "Draw", Position(),
        {.disableWithParent = false, .useCastTime = true, .castTime = portalSpawnTime, .drawTime = portalSpawnTime});
    // While the circle is drawn, the camera keeps its place clear of the interface, and those of the portals back
    // that open with it, so that none opens under the bar of arcana.
    const auto markComing = [this](bool coming) {
        ClearOfHud::MarkComingWay(*this, coming);
        for (size_t i = 0; i < returnPortals.size(); ++i) {
            if (returnPortals[i]) ClearOfHud::MarkComingWay(*this, coming, returnPortalOffsets[i]);
        }
    };
    markComing(true);
    co_await Seconds(portalSpawnTime);
    markComing(false);
    Log::Info("{}: the exit room's way on opens", Time::Frame());
    exitSpawned = true;
    Spawning::MakeCopy(ExitPortal::Template(), nullptr, Position());
    PortalSpawnEffect(Position() + Vec2::Down, 1.5f);
    for (const Ref<Portal>& portal : returnPortals) {
        if (!portal) continue;
        PortalSpawnEffect(portal->Position(), 1);
        portal->SetPortalStatus(true);
    }
    Sounds::PlayAudio("ExitPortal");
}

// A slot that holds a portal is skipped; one whose place is not yet found or not ready is tried
// again on the next frame.
void ExitRoomEventHandler::HandlePortalCreation() {
    const std::array<ReturnPlace, 4> places = ReturnPlaces();
    for (size_t i = 0; i < returnPortals.size(); ++i) {
        const ReturnPlace& place = places[i];
        const Vec2 offset = returnPortalOffsets[i];
        Ref<Portal>& portal = returnPortals[i];
        // One found as the camera frames its place under the interface, as when the room comes into view at a corner
        // of the screen, waits for the camera to clear the place.
        if (portal || !place.found || !portalOpenings[i].Ready(*this, offset)) continue;
        portal = Spawning::MakeCopy<Portal>(Portal::Template(), Object().Parent(), Position() + offset);
        portal->targetLocation = place.target;
        // The offset is relative to the target: for a target at (10, 5) and an arrival at (10, 2)
        // it is (0, -3). For the start it is zero.
        portal->targetSpawnOffset = place.arrival - place.target;
        portal->color = place.color;
        portal->returnPortalSpawnOffset = PortalManager::exitOffset;
    }
}

void FinalBossExitRoom::Bind(Fields& f) {
    f("exitPortalSpawnOffset", exitPortalSpawnOffset)("exitPortalTargetPosition", exitPortalTargetPosition);
    f("exitPortalTargetOffset", exitPortalTargetOffset)("bossSpawnOffset", bossSpawnOffset);
    f("roomColSize", roomColSize)("roomColOffset", roomColOffset)("finalPortalEffects", finalPortalEffects);
}

// Builds both waves up front, the orbs as order 0 and the mini-boss as order 1. Only the second is
// kept in currentSRoom, so clearing the orbs alone pays nothing out.
void FinalBossExitRoom::Start() {
    constexpr int orbCount = 5;
    constexpr float spawnRange = 7, wallClearance = 1.5f;
    const Ref<SurvivalRoom> orbs = CreateSurvivalRoom(0);
    for (int i = 0; i < orbCount; ++i) {
        const Vec2 outward = Geometry::GetCirclePositionVector(orbCount, i);
        // The orb sits 1.5 back from where the line ends: 5.5 from the middle in the open, 2.5
        // where a wall stands 4 away.
        const Vec2 edge =
            SpaceQueries::GetLinecastVector(Position(), Position() + outward * spawnRange, ChaosCollisions::layerAll);
        CreateEnemyFactory("LaserOrb", edge - outward * wallClearance, Random::Of(Purpose::ExitRoom).Range(0.1f, 0.25f),
                           *orbs);
    }
    constexpr std::string_view miniBosses[] = {"SuperKnight", "SuperMage",   "SuperRogue",
                                               "SuperArcher", "SuperLancer", "SuperSummoner"};
    currentSRoom = CreateSurvivalRoom(1);
    CreateEnemyFactory(Random::Of(Purpose::ExitRoom).Pick(miniBosses), Position() + bossSpawnOffset, 0.75f,
                       *currentSRoom);
}

Ref<SurvivalRoom> FinalBossExitRoom::CreateSurvivalRoom(int index) {
    const auto wave = Spawning::MakeCopy<SurvivalRoom>(SurvivalRoom::Template(), &Object(), Position());
    wave->order = index;
    const Ref<BoxCollider> trigger = wave->Get<BoxCollider>();
    trigger->SetSize(roomColSize);
    trigger->SetOffset(roomColOffset);
    // Only the first wave starts with its trigger on, so walking in cannot set off the mini-boss's
    // wave ahead of the orbs.
    trigger->SetEnabled(index == 0);
    return wave;
}

void FinalBossExitRoom::Update() {
    if (!currentSRoom->roomCleared) return;
    CreateTreasureAndExit(Position() + exitPortalSpawnOffset);
    SoundManager::PlayBGM("");
    // Stops Update, so the chest and the portal are made only once.
    SetEnabled(false);
}

// The portal goes to the position given, while the chest appears at the room's own position.
void FinalBossExitRoom::CreateTreasureAndExit(Vec2 position) const {
    PortalSpawnEffect(position, 1);
    const auto portal = Spawning::MakeCopy<Portal>(Portal::Template(), Object().Parent(), position);
    portal->targetLocation = exitPortalTargetPosition;
    portal->targetSpawnOffset = exitPortalTargetOffset;
    portal->color = {0.4f, 0, 1, 1};
    // The scene's own effects take the place of its usual look.
    for (const char* part : {"PortalLight", "PortalSprite", "CircleEmitter", "EdgeEmitter"})
        portal->Find(part)->SetActive(false);
    if (finalPortalEffects) finalPortalEffects->SetActive(true);
    TreasureChest::Spawn("TreasureChestMiniBossFinale", Position(), &Object());
}
