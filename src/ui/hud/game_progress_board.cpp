/*
 * Lays the run out as one numbered row of stops and walks the players' pieces along it while a
 * level loads. Start collects the markers once; Enable then rebuilds the row with
 * InitializeTierOrders, and SetPlayerPiece turns the run's counters into an index in that row,
 * which MovePlayerPiece takes as the stop to leave. That order matters, because the second step
 * reads the tier sizes and slots that the first one sets. A host also sends its tier order from
 * here, while Update takes in an order that arrives as a record for the second player.
 */
#include "ui/hud/game_progress_board.h"

#include <algorithm>

#include "core/language.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/scene_names.h"
#include "game/level_route.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/udp/udp_message_layer.h"
#include "net/udp/udp_socket.h"
#include "player/player.h"
#include "ui/menus/level_summary.h"

const ::Template* GameProgressBoard::GamePieceTemplate() { return ::Template::Find("UI/GamePiece"); }

NET_SENDS(TransportObject, OnGameProgressChange, (const std::string& json));

REGISTER_COMPONENT(GameProgressBoard);

namespace {

constexpr float fadeTime = 0.25f, restTime = 0.25f, moveTime = 1.5f;
// With a lead of 0.33 the first piece arrives at 0.67 of the move, about 1 second into its 1.5,
// and the second follows half a second later.
constexpr float leadOfFirstPiece = 0.33f;  // The first player's piece lands this much of the move earlier.

bool IsTier(std::string_view name) { return std::ranges::count(SceneNames::Tiers(), name) > 0; }

}  // namespace

// The size check keeps the copy inside the run's own list. A shorter list replaces just the front:
// two names change the first two tiers and leave the later ones as they were. An empty list, or
// one that starts with an empty name, is refused without a warning.
bool GameProgressBoard::ApplyReceivedTierNames(const std::vector<std::string>& names) {
    std::vector<std::string>& list = LevelRoute::levelNameList;
    if (names.empty() || names.front().empty()) return false;
    if (names.size() > list.size() || !std::ranges::all_of(names, IsTier)) {
        Log::Warning("The tiers that the other device sent are no order of this game's tiers; they are ignored");
        return false;
    }
    std::ranges::copy(names, list.begin());
    return true;
}

void GameProgressBoard::Bind(Fields& f) {
    f("stagePositions", stagePositions)("bossRushStagePositions", bossRushStagePositions);
    f("coopPieceOffset", coopPieceOffset);
}

// The marker must exist at that path, as it is dereferenced at once. The dimmer may be empty, so
// code that colours one tests it first.
GameProgressBoard::Stop GameProgressBoard::StopAt(std::string_view path) const {
    const Ref<SceneObject> marker = Object().Find(path);
    return {marker, marker->Find<Image>("Dimmer")};
}

GameProgressBoard::Piece GameProgressBoard::MakePiece(const char* name) {
    const Ref<SceneObject> obj = Instantiate(GamePieceTemplate(), {.parent = &Object()});
    obj->SetName(name);
    return {obj, obj->Get<Animator>(), obj->Find<Image>("PlayerPieceBase/PlayerImage"),
            obj->Find<Image>("PlayerPieceBase/CrownImage")};
}

void GameProgressBoard::Start() {
    p1Piece = MakePiece("P1Piece");
    p2Piece = MakePiece("P2Piece");
    startCircle = StopAt("StartCircle");
    finalBossCircle = StopAt("FinalBoss");
    startText = Object().Find("StartCircle/StartText");
    for (const std::string_view tier : SceneNames::Tiers()) {
        const std::string name(tier);
        bossCircles[name] = StopAt(name);
        levelMarkers[name] = {StopAt(name + "/Level0"), StopAt(name + "/Level1")};
    }
    // Collected after MakePiece so that the pieces fade with the board, and with inactive objects
    // included because parts of the board are switched on and off. Graphics added later would not
    // fade.
    graphicComps = GetAllInChildren<Graphic>(Inactive::Include);
    // Slot 0 is filled once, here; the tiers write from slot 1 upward.
    stagesInOrder[0] = startCircle;
    ToggleFade(false, 0);
    HideBossMarkers();
    startText->SetActive(false);
    ready = true;
}

// The level markers are children of their tier's marker, so they vanish with it.
void GameProgressBoard::HideBossMarkers() {
    for (auto& [name, stop] : bossCircles) stop.marker->SetActive(false);
}

void GameProgressBoard::Enable() {
    EnsureStarted();  // The loading screen may come up before the board's first frame.
    // Set before InitializeTierOrders, which gives the tier markers this value as their active
    // state.
    visible = true;
    const bool chinese = GameDataManager::gameSettings.language == Language::Chinese;
    startText->SetActive(true);
    startText->Find("CNText")->SetActive(chinese);
    startText->Find("ENText")->SetActive(!chinese);
    InitializeTierOrders();
    SetPlayerColors();
    ToggleFade(true, fadeTime);
    pieceFinishedMoving = false;
    SetPlayerPiece();
}

void GameProgressBoard::Disable() {
    visible = false;
    // Until Start has run, the start text and the graphics have not been looked up, so there is
    // nothing to hide.
    if (!ready) return;
    startText->SetActive(false);
    HideBossMarkers();
    ToggleFade(false, fadeTime);
}

void GameProgressBoard::ToggleFade(bool fadeIn, float duration) {
    for (const Ref<Graphic>& graphic : graphicComps) {
        if (graphic) graphic->CrossFadeAlpha(fadeIn ? 1.0f : 0.0f, duration);
    }
}

void GameProgressBoard::SetPlayerColors() {
    for (Player* player : Roster::activePlayers) {
        if (!player) continue;
        Piece& piece = player->playerID == 0 ? p1Piece : p2Piece;
        piece.playerImage->GetMaterial().paletteIndex = static_cast<float>(player->outfitColorIndex);
    }
}

void GameProgressBoard::PlaceStop(int index, const Stop& stop) { stagesInOrder.at(static_cast<size_t>(index)) = stop; }

// Slot 0 is the start, then comes one block of slots for each tier, then the final boss. A normal
// run has 3 * 3 = 9 tier slots, so the final boss is slot 10 of 11 stops; a boss rush has 2 * 5 =
// 10, so it is slot 11 of 12.
void GameProgressBoard::InitializeTierOrders() {
    if (!ready) return;
    const bool rush = RunCounters::IsBossRush();
    curMaxStagesPerTier = rush ? 2 : 3;
    curStagePositions = rush ? &bossRushStagePositions : &stagePositions;
    curMaxTierCount = rush ? 5 : 3;
    HideBossMarkers();

    const int n = curMaxStagesPerTier * curMaxTierCount;
    curFinalStageIndex = n + 1;
    curTotalStageCount = n + 2;
    PlaceStop(curFinalStageIndex, finalBossCircle);

    const bool host = BattleServerManager::IsHost();
    for (int t = 0; t < curMaxTierCount; ++t) {
        // The first slot of this tier's block, whose last slot is the tier's boss. For t = 1 a
        // normal run puts the two levels in 4 and 5 and the boss in 6; a boss rush puts Level1 in
        // 3 and the boss in 4.
        const int i = 1 + t * curMaxStagesPerTier;
        const std::string e = NextLevelLoader::GetCurrentTierScene(t);
        if (!bossCircles.contains(e)) continue;
        const Stop& boss = bossCircles.at(e);
        boss.marker->SetActive(visible);
        // A tier beyond the end of the position list stays where it is.
        if (static_cast<size_t>(t) < curStagePositions->size()) {
            Layout::Of(*boss.marker).SetAt((*curStagePositions)[static_cast<size_t>(t)]);
        }
        const std::array<Stop, 2>& stages = levelMarkers.at(e);
        if (curMaxStagesPerTier == 3) {
            PlaceStop(i, stages[0]);
            PlaceStop(i + 1, stages[1]);
        } else {
            PlaceStop(i, stages[1]);
        }
        stages[0].marker->SetActive(curMaxStagesPerTier == 3);
        stages[1].marker->SetActive(true);
        PlaceStop(i + curMaxStagesPerTier - 1, boss);
        bossesInOrder.at(static_cast<size_t>(t)) = boss.marker;
    }
    if (!host) return;
    // The guest takes the whole order, the tiers after the run's included, so that its list stays an order of all
    // the tiers.
    gameProgress.tierName = LevelRoute::levelNameList;
    Data message = Data::Map();
    message.Set("tierName", Data::ListOf(gameProgress.tierName));
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::OnGameProgressChange(self, message.Json());
}

// Pieces are children of the board, so their targets are given in its local space. The layout is
// refreshed first because InitializeTierOrders may just have moved the tier markers. A slot
// without a marker gives the origin.
Vec2 GameProgressBoard::LocalPositionOf(int index) const {
    const Ref<SceneObject>& marker = stagesInOrder.at(static_cast<size_t>(std::clamp(index, 0, 19))).marker;
    if (!marker) return {};
    Layout::Refresh(Object());
    return Object().ToLocal(marker->Position());
}

void GameProgressBoard::SetPlayerPiece() {
    // The slot of the stop being left. In a normal run, stageCount 2 and tierCount 1 give 2 + 3 =
    // 5, so the pieces go from slot 5 to slot 6, the second tier's boss. The clamp keeps the stage
    // count from running past its tier's block.
    const int s =
        std::clamp(RunCounters::stageCount, 0, curMaxStagesPerTier) + curMaxStagesPerTier * RunCounters::tierCount;
    p1Piece.crownImage->Object().SetActive(false);
    p2Piece.crownImage->Object().SetActive(false);
    const bool coop = Roster::coopOn;
    if (coop) {
        p2Piece.anim->Play("Idle", 0);
        const LevelSummary* summary = LevelSummary::Instance();
        if (s > 0 && !RunCounters::IsBossRush() && summary) {
            const int wins = summary->Player1Wins();
            // A result of 1 crowns the first player, -1 the second, and 0 both.
            p1Piece.crownImage->Object().SetActive(wins == 1 || wins == 0);
            p2Piece.crownImage->Object().SetActive(wins == -1 || wins == 0);
        }
    } else {
        p2Piece.anim->Play("Hidden", 0);
    }

    // A new loop begins with s at 0, but the players come from the final boss, so the pieces start
    // there and travel to slot 1.
    const int first = s == 0 && RunCounters::loopCount >= 1 ? curFinalStageIndex : s;
    p1Piece.obj->SetLocalPosition(LocalPositionOf(first));
    if (coop) {
        p2Piece.obj->SetLocalPosition(p1Piece.obj->LocalPosition() + coopPieceOffset[1]);
        p2Piece.anim->Play("Idle", 0);
    }
    p1Piece.anim->Play("Idle", 0);

    // The bound leaves out the final boss's slot. Stop s itself starts clear, since
    // MovePlayerPiece darkens it during the move.
    for (int index = 0; index < curTotalStageCount - 1; ++index) {
        const Ref<Image>& dimmer = stagesInOrder.at(static_cast<size_t>(index)).dimmer;
        if (dimmer) dimmer->color = index < s ? disabledColor : defaultColor;
    }
    startPos = p1Piece.obj->LocalPosition();
    endPos = LocalPositionOf(s + 1);
    StartRoutine(MovePlayerPiece(s));
}

Routine GameProgressBoard::MovePlayerPiece(int s) {
    Stopwatch rest(restTime);
    rest.SetIsRunning(true);
    while (rest.IsRunning()) co_await NextFrame();

    const bool coop = Roster::coopOn;
    if (!(s == 0 && RunCounters::loopCount >= 1)) {
        p1Piece.anim->Play("Bounce", Random::Looks().Value());
        if (coop) p2Piece.anim->Play("Bounce", Random::Looks().Value());
    }
    const Ref<Image> dimmer = stagesInOrder.at(static_cast<size_t>(std::clamp(s, 0, 19))).dimmer;
    Stopwatch move(moveTime);
    move.SetIsRunning(true);
    bool firstLanded = false;
    while (move.IsRunning()) {
        const float p = std::clamp(move.TimePercentage(), 0.0f, 1.0f);
        if (!coop) {
            p1Piece.obj->SetLocalPosition(Lerp(startPos, endPos, p));
        } else {
            p2Piece.obj->SetLocalPosition(Lerp(startPos + coopPieceOffset[1], endPos + coopPieceOffset[1], p));
            if (!firstLanded) {
                const float ahead = std::min(p + leadOfFirstPiece, 1.0f);
                p1Piece.obj->SetLocalPosition(Lerp(startPos + coopPieceOffset[0], endPos + coopPieceOffset[0], ahead));
                // The flag plays Land once and leaves the first piece alone afterwards, while the
                // second is still on its way.
                if (p + leadOfFirstPiece >= 1) {
                    firstLanded = true;
                    p1Piece.anim->Play("Land", 0);
                }
            }
        }
        // Halfway through the move the dimmer has an alpha of 0.33, half of disabledColor's 0.66.
        if (dimmer) dimmer->color = Lerp(defaultColor, disabledColor, p);
        co_await NextFrame();
    }
    // The last frame of the loop may fall short of the end, so the pieces are set exactly on their
    // stop.
    if (!coop) {
        p1Piece.anim->Play("Land", 0);
        p1Piece.obj->SetLocalPosition(endPos);
    } else {
        p1Piece.obj->SetLocalPosition(endPos + coopPieceOffset[0]);
        p2Piece.obj->SetLocalPosition(endPos + coopPieceOffset[1]);
        p2Piece.anim->Play("Land", 0);
    }
    if (dimmer) dimmer->color = disabledColor;

    rest.SetIsRunning(true);
    while (rest.IsRunning()) co_await NextFrame();
    // Set after the second rest, so whoever polls PieceFinishedMoving also waits out that pause.
    pieceFinishedMoving = true;
}

void GameProgressBoard::Update() {
    // The older room layer of two devices hands the guest its tiers this way.
    if (!UdpSocket::Instance() || UdpSocket::Instance()->currentPlayer != Player_type::p2) return;
    DataInfo record;
    if (!UdpClient::Instance().GetCurrentData(CMD_type::gameProgress, record, true, false)) return;
    // A record that cannot be parsed costs just itself: the error is caught before
    // ApplyReceivedTierNames runs, so the tier list stays as it was. Entries that are not strings
    // are skipped.
    try {
        std::vector<std::string> names;
        for (const Data& name : ParseNetRecord(record.info)["tierName"].Items())
            if (name.IsString()) names.push_back(name.String());
        ApplyReceivedTierNames(names);
    } catch (const WireError& error) {
        Log::Warning("the run's tiers are dropped: {}", error.what());
    }
}
