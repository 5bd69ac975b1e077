#include "allies/npc/services/run_setup_npcs.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "allies/npc/npc.h"
#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/service_npc.h"
#include "core/animation/animation_tools.h"
#include "core/pools/pool_manager.h"
#include "enemies/global_stats.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/scene_names.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run/run_modifier.h"
#include "game/run/run_mods.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/wallet.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/overlay_effects.h"

NET_SENDS(TransportObject, GameLevelSet, (int level, int cost));
NET_SENDS(TransportObject, ElementSeerNpcLockLevelBuy, (const std::string& nextLevel));
NET_SENDS(TransportObject, LoopNpcBuy, (int cost));
NET_SENDS(TransportObject, OnLoopBought, ());
NET_SENDS(TransportObject, OnLoopBegins, (int loop, const std::string& scene));
NET_SENDS(TransportObject, SetRunSeed, (uint64_t runSeed));
NET_SENDS(TransportObject, BossRushNpcBuy, (int cost));
NET_SENDS(TransportObject, OnBossRushBought, ());

REGISTER_COMPONENT(DifficultyNpc);
REGISTER_COMPONENT(BossRushNpc);
REGISTER_COMPONENT(RandomBuildNpc);
REGISTER_COMPONENT(ElementSeerNpc);
REGISTER_COMPONENT(LoopNpc);

namespace {

enum LevelSetCode { easyOff = 1, easyOn = 2, hardRun = 3, randomBuild = 4, jewelerSale = 5 };

bool CanPay(int cost) { return Player::platWallet->balance >= cost; }

// The host's own sale is sold at once, as on one device: a guest's word for it may reach the host before the host's
// own.
void SendLevelSet(int code, int cost) {
    if (BattleServerManager::IsHost()) DifficultyNpc::MarkSold(code);
    if (const auto self = BattleServerManager::Self()) Net::GameLevelSet(self, code, cost);
}

void PlayWizardVoice() { ServiceNpc::PlayVoice("OldWizard0", "OldWizard1"); }

const Wait waitForQuarter = Seconds(0.25f), waitForOne = Seconds(1);

// The run's counts as a loop begins, alike on both devices: its number, from the first stage of its first tier, and
// the foes at the loops' scaling.
void CountLoop(int loop) {
    EnemyGlobalStatManager::useDiffScaling = true;
    RunCounters::loopCount = loop;
    Log::Info("<color=#00ff00>  GameController.loopCount</color>{}", RunCounters::loopCount);
    RunCounters::stageCount = 0;
    RunCounters::tierCount = 0;
}

}  // namespace

// -- Difficulty

void DifficultyNpc::Start() {
    Npc::Start();
    if (!RunCounters::resetHubVars) return;
    GameDataManager::gameSettings.isHardMode = false;
    difficultySet = false;
    RandomBuildNpc::sold = false;
}

bool DifficultyNpc::HandleConditionalInteraction() {
    const int index = CurrentDialogIndex();
    if (difficultySet && index < 3) {
        SetCurrentDialogIndex(7);
        return false;
    }
    switch (index) {
        case 4:
            if (BattleServerManager::IsNetworked()) {
                SendLevelSet(easyOn, 0);
            } else {
                SetEasyMode(true);
            }
            return false;
        case 6: {
            // Only a Cancel on the choice comes here to hear the offer; a Confirm there has already been answered.
            PlayerInput* device = player ? player->inputDevice.get() : nullptr;
            const bool declined = (device && device->GetButtonUp("Cancel")) || DialogManager::ifClickCancelBtn;
            if (!declined) return ServiceNpc::EndTalk(*this);
            DialogManager::ifClickCancelBtn = false;  // used up
            return false;
        }
        case 7: SellHardRun(); return false;
        case 8: return ServiceNpc::EndTalk(*this);
        default: return false;
    }
}

bool DifficultyNpc::HandleConditionalTwoBtnAction() {
    if (BattleServerManager::IsNetworked()) {
        SendLevelSet(easyOff, 0);
    } else {
        SetEasyMode(false);
    }
    return false;
}

void DifficultyNpc::SellHardRun() {
    // The other device's player may have bought it while this one heard the offer.
    if (difficultySet) return SetCurrentDialogIndex(7);
    if (!CanPay(cost)) {
        SetCurrentDialogIndex(8);
        return;
    }
    Player::platWallet->Withdraw(cost);
    ServiceNpc::Emote(*this, EmoteType::Heart);
    Sounds::PlayAudio("MenuBuy");
    PlayWizardVoice();
    SetCurrentDialogIndex(7);
    if (BattleServerManager::IsNetworked()) return SendLevelSet(hardRun, cost);
    difficultySet = true;
    GameDataManager::gameSettings.isEasyMode = false;
    RunModifier::AddRunMod(std::make_unique<HardRunMod>());
}

void DifficultyNpc::SetEasyMode(bool on) {
    GameDataManager::gameSettings.isEasyMode = on;
    GameDataManager::gameSettings.SetEasyMode();
}

// What the host's own trader asks for that service here; none where the host has no such trader. The difficulty's
// seller sets easy mode for nothing.
static std::optional<int> HostsPrice(int code) {
    const auto costOf = [](const auto& trader) { return trader ? std::optional(trader->cost) : std::nullopt; };
    switch (code) {
        case easyOff:
        case easyOn: return Scenes::FindComponent<DifficultyNpc>() ? std::optional(0) : std::nullopt;
        case hardRun: return costOf(Scenes::FindComponent<DifficultyNpc>());
        case randomBuild: return costOf(Scenes::FindComponent<RandomBuildNpc>());
        case jewelerSale: return costOf(Scenes::FindComponent<JewelerNpc>());
        default: return std::nullopt;
    }
}

// A guest's own withdrawal changes nothing, so the host takes the price from the shared wallet: its own trader's.
void DifficultyNpc::ChargeGuest(int code, int cost) {
    const std::optional<int> price = HostsPrice(code);
    if (!price || cost != *price) throw WireError("it asks for a service at a price that no trader here asks");
    // Each sells once: the other device's purchase may have come first.
    if ((code == jewelerSale && JewelerNpc::goldTraded) || (code == hardRun && difficultySet) ||
        (code == randomBuild && (RandomBuildNpc::sold || RunModifier::RunHasMod(RandRunMod::staticID))))
        throw WireError("it is sold already");
    // The hard run is the hard way: the seller offers easy mode only before it, as the hard run turns it off.
    if (code == easyOn && difficultySet) throw WireError("the hard run is bought, and easy mode is off for it");
    if (*price > 0 && !Player::platWallet->Withdraw(*price)) throw WireError("the party cannot pay for it");
    if (code == jewelerSale) Player::goldWallet->Deposit(Scenes::FindComponent<JewelerNpc>()->goldReturn);
}

void DifficultyNpc::MarkSold(int code) {
    if (code == hardRun) difficultySet = true;
    if (code == jewelerSale) JewelerNpc::goldTraded = true;
    if (code == randomBuild) RandomBuildNpc::sold = true;
}

void DifficultyNpc::ApplyLevelSet(int code) {
    switch (code) {
        case easyOff: SetEasyMode(false); break;
        case easyOn: SetEasyMode(true); break;
        case hardRun:
            difficultySet = true;
            SetEasyMode(false);
            RunModifier::AddRunMod(std::make_unique<HardRunMod>());
            break;
        case randomBuild:
            RunModifier::AddRunMod(std::make_unique<RandRunMod>());
            RandomBuildNpc::sold = false;  // the run has it now
            break;
        case jewelerSale: JewelerNpc::goldTraded = true; break;
        default: break;
    }
}

void DifficultyNpc::ApplyHostLevelSet(bool isEasyMode, bool hardRunBought, bool jewelerSold) {
    if (hardRunBought) {
        difficultySet = true;
        SetEasyMode(false);
        RunModifier::AddRunMod(std::make_unique<HardRunMod>());
    } else {
        SetEasyMode(isEasyMode);
    }
    JewelerNpc::goldTraded = jewelerSold;
}

// -- Boss rush

void BossRushNpc::Bind(Fields& f) {
    Npc::Bind(f);
    f("bossRushTP", bossRushTP)("bossRushTPDisabled", bossRushTPDisabled)("cost", cost);
}

void BossRushNpc::Start() {
    Npc::Start();
    if (RunModifier::RunHasMod(RushRunMod::staticID)) EnableTeleporter();
}

void BossRushNpc::EnableTeleporter() {
    if (bossRushTP) bossRushTP->SetActive(true);
    if (bossRushTPDisabled) bossRushTPDisabled->SetActive(false);
}

bool BossRushNpc::HandleConditionalInteraction() {
    const int index = CurrentDialogIndex();
    if (RunModifier::RunHasMod(RushRunMod::staticID) && index < 3) {
        SetCurrentDialogIndex(4);
        return false;
    }
    if (index == 4) return ServiceNpc::EndTalk(*this);
    if (index != 3 || !CanPay(cost)) return false;
    Player::platWallet->Withdraw(cost);
    Sounds::PlayAudio("MenuBuy");
    SetCurrentDialogIndex(4);
    OpenRush();
    // Both players go into the rush: the host charges the party for its guest's and opens the other teleporter.
    if (BattleServerManager::IsNetworked()) {
        if (const auto self = BattleServerManager::Self()) Net::BossRushNpcBuy(self, cost);
    }
    return false;
}

void BossRushNpc::OnPartnerBought() {
    if (!RunModifier::RunHasMod(RushRunMod::staticID)) OpenRush();
}

void BossRushNpc::OpenRush() {
    Sounds::PlayAudio("BossRush0");
    RunModifier::AddRunMod(std::make_unique<RushRunMod>());
    EnableTeleporter();
    const Vec2 gate = bossRushTP ? bossRushTP->Position() : Position();
    for (const auto& [count, offset] : {std::pair{7, Vec2::Zero}, std::pair{4, Vec2(0, 2)},
                                        std::pair{3, Vec2(-1.5f, 0)}, std::pair{3, Vec2(1.5f, 0)}})
        EmitEffect("SparkleAura", {.particleCount = count, .position = gate + offset});
}

// A rush that the guest bought: the host charges the party its own seller's price, once, and opens both teleporters.
NET_COMMAND(TransportObject, BossRushNpcBuy, (int cost)) {
    const Ref<BossRushNpc> seller = Scenes::FindComponent<BossRushNpc>();
    if (!seller || !seller->Object().IsActive()) throw WireError("no seller here sells a boss rush");
    if (&self == BattleServerManager::Client().Get()) {
        if (RunModifier::RunHasMod(RushRunMod::staticID)) throw WireError("the boss rush is bought already");
        if (cost != seller->cost) throw WireError("it asks for a boss rush at a price that the seller does not ask");
        if (!Player::platWallet->Withdraw(seller->cost)) throw WireError("the party cannot pay for it");
    }
    Net::OnBossRushBought(&self);
}

NET_REMOTE_CALL(TransportObject, OnBossRushBought, ()) {
    if (&self == &TransportObject::OwnObject()) return;  // the buyer's seller has opened its teleporter already
    if (const Ref<BossRushNpc> seller = Scenes::FindComponent<BossRushNpc>()) seller->OnPartnerBought();
}

// -- Random build

bool RandomBuildNpc::HandleConditionalInteraction() {
    const int index = CurrentDialogIndex();
    if (RunModifier::RunHasMod(RandRunMod::staticID) && index <= 1) {
        SetCurrentDialogIndex(3);
        return false;
    }
    if (index == 3) return ServiceNpc::EndTalk(*this);
    if (index != 2 || !CanPay(cost)) return false;
    // The other device's player may have bought it while this one heard the offer.
    if (sold || RunModifier::RunHasMod(RandRunMod::staticID)) {
        SetCurrentDialogIndex(3);
        return false;
    }
    Player::platWallet->Withdraw(cost);
    ServiceNpc::Emote(*this, EmoteType::Woo);
    Sounds::PlayAudio("Shuffler0");
    if (BattleServerManager::IsNetworked()) {
        SendLevelSet(randomBuild, cost);
    } else {
        RunModifier::AddRunMod(std::make_unique<RandRunMod>());
    }
    SetCurrentDialogIndex(3);
    return false;
}

// -- Element seer

void ElementSeerNpc::Start() {
    Npc::Start();
    if (RunCounters::resetHubVars) levelLocked = false;
}

namespace {

// The offers are messages 3 to 7, in this order; confirming one buys its element.
constexpr std::array<std::string_view, 5> seerOffers = {"Ice", "Earth", "Fire", "Air", "Lightning"};

}  // namespace

bool ElementSeerNpc::HandleConditionalInteraction() {
    constexpr int firstOffer = 3, boughtIndex = 8;
    const int index = CurrentDialogIndex();
    if (levelLocked && index < boughtIndex) {
        SetCurrentDialogIndex(boughtIndex);
        return false;
    }
    if (index == 2) {
        if (!CanPay(cost)) return false;
        const auto foreseen = std::ranges::find(seerOffers, LevelRoute::lastTierName);
        const int offer = foreseen != seerOffers.end()
                              ? static_cast<int>(foreseen - seerOffers.begin())
                              : Random::Of(Purpose::Services).Range(0, static_cast<int>(seerOffers.size()));
        SetCurrentDialogIndex(firstOffer + offer);
        return false;
    }
    if (index == firstOffer) return ServiceNpc::EndTalk(*this);
    if (index > firstOffer && index <= boughtIndex) LockLevel(std::string(seerOffers[index - firstOffer - 1]));
    return false;
}

void ElementSeerNpc::LockLevel(const std::string& levelName) {
    SetCurrentDialogIndex(8);
    if (BattleServerManager::IsNetworked()) {
        if (const auto self = BattleServerManager::Self()) Net::ElementSeerNpcLockLevelBuy(self, levelName);
        return;
    }
    Player::platWallet->Withdraw(cost);
    Foresee(levelName);
}

// A guest's own withdrawal changes nothing, and either device's word may come after the other's: the host takes the
// price once, from the shared wallet, at its own seer's price.
void ElementSeerNpc::ChargeFor(const std::string& levelName) {
    const Ref<ElementSeerNpc> seer = Scenes::FindComponent<ElementSeerNpc>();
    if (!seer || !seer->Object().IsActive()) throw WireError("no element seer here foresees a tier");
    if (std::ranges::find(seerOffers, levelName) == seerOffers.end()) throw WireError("the seer foresees no such tier");
    if (levelLocked) throw WireError("the seer has foreseen a tier already");
    if (!Player::platWallet->Withdraw(seer->cost)) throw WireError("the party cannot pay for it");
    // Foreseen from now on: the other device's purchase may come before this one has reached both.
    levelLocked = true;
}

void ElementSeerNpc::OnNetLockLevel(const std::string& levelName) { Foresee(levelName); }

void ElementSeerNpc::Foresee(const std::string& levelName) {
    Sounds::PlayAudio("MenuBuy");
    levelLocked = true;
    LevelRoute::SetNextLevelName(levelName);
    ServiceNpc::Emote(*this, EmoteType::Heart);
    PlayWizardVoice();
}

// -- Loop

void LoopNpc::Bind(Fields& f) {
    Npc::Bind(f);
    f("platCost", platCost)("hourglassTrans", hourglassTrans);
}

void LoopNpc::Start() {
    if (!GameDataManager::GameCleared() || Level::isBossRushMode) return Object().SetActive(false);
    Npc::Start();
}

bool LoopNpc::HandleConditionalInteraction() {
    switch (CurrentDialogIndex()) {
        case 3:
            if (!CanPay(platCost)) SetCurrentDialogIndex(4);
            return false;
        case 4:
            SetCurrentDialogIndex(5);
            Player::platWallet->Withdraw(platCost);
            Sounds::PlayAudio("MenuBuy");
            ReadyLoop();
            // Both players go into the loop: the host charges the party for its guest's and turns the other hourglass.
            if (BattleServerManager::IsNetworked()) {
                if (const auto self = BattleServerManager::Self()) Net::LoopNpcBuy(self, platCost);
            }
            return false;
        case 5: return ServiceNpc::EndTalk(*this);
        default: return false;
    }
}

void LoopNpc::Exiting() {
    if (!loopReady) {
        if (!loopStarted) Npc::Exiting();
        return;
    }
    // The players stay paused: the hourglass takes them into the next loop.
    player = nullptr;
    DialogManager::ResetDialog(myDialogID, 0);
    DialogManager::Deactivate(false);
    TurnHourglass();
}

void LoopNpc::TurnHourglass() {
    if (activationTrigger) activationTrigger->SetEnabled(false);
    loopReady = false;
    loopStarted = true;
    StartRoutine(InitiateLoop());
}

void LoopNpc::ReadyLoop() {
    Sounds::PlayAudio("Looper0");
    loopReady = true;
    PlayDefaultEmote();
    Roster::PauseAllPlayers(true);
}

void LoopNpc::OnPartnerBought() {
    if (loopReady || loopStarted) return;
    ReadyLoop();
    // A talk with the keeper here ends, and its end turns the hourglass.
    if (player) {
        ServiceNpc::EndTalk(*this);
        return;
    }
    TurnHourglass();
}

Routine LoopNpc::InitiateLoop() {
    const Ref<SceneObject> hourglass = hourglassTrans ? hourglassTrans : Ref<SceneObject>(&Object());
    anim->Play("Rest", 0);
    co_await NextFrame();
    while (!AnimPlayed(anim)) co_await NextFrame();
    sparkleEmitter = PoolManager::GetPoolItem<ParticleEffect>("SparkleEffect");
    if (sparkleEmitter)
        sparkleEmitter->Play(
            {.emissionRate = 8, .position = hourglass->Position(), .playTime = 0.5f, .followTransform = hourglass});
    co_await NextFrame();
    anim->Play("Hourglass", 0);
    co_await NextFrame();
    if (const auto camera = CameraController::Instance()) {
        const Vec2 at{camera->Position().x, Position().y + 3};
        camera->OverrideAndMoveCameraToLocation(
            {.targetLoc = at, .duration = 1, .setLocks = true, .vertLockStatus = true, .horiLockStatus = true});
    }
    while (!AnimPlayed(anim)) co_await NextFrame();
    if (sparkleEmitter) sparkleEmitter->Stop();
    anim->Play("CrestSpinUp", 0);
    co_await waitForQuarter;
    anim->Play("HourglassSpin", 0);
    co_await waitForOne;
    ShakeCamera(1);
    anim->Play("LightFillScreen", 0);
    if (const auto overlay = OverlayEffects::Instance()) {
        co_await overlay->FloodFrom(hourglass);
        co_await waitForOne;
    }
    LoadLoop();
}

void LoopNpc::LoadLoop() {
    // A guest's hourglass waits for the host's word of the loop.
    if (BattleServerManager::IsClient()) return;
    CountLoop(RunCounters::loopCount + 1);
    // The loop deals its tiers afresh, but a tier that the seer was paid to foresee in this visit still comes first.
    // The host tells its guest the new order as it deals it, before its word of the loop.
    LevelRoute::SetNextLevelName(ElementSeerNpc::levelLocked ? LevelRoute::NextLevelName() : "");
    const std::string scene = NextLevelLoader::GetCurrentTierScene(-1);
    const Ref<TransportObject> self = BattleServerManager::IsHost() ? BattleServerManager::Self() : nullptr;
    if (!self) return EnterLoop(scene);
    Net::SetRunSeed(self, Random::RunSeed());
    Net::OnLoopBegins(self, RunCounters::loopCount, scene);
}

void LoopNpc::EnterLoop(const std::string& scene) {
    LoadLevel(scene);
    Level::resetUsedRooms = true;
}

// A loop that the guest bought: the host charges the party its own keeper's price, once, and turns both hourglasses.
NET_COMMAND(TransportObject, LoopNpcBuy, (int cost)) {
    const Ref<LoopNpc> keeper = Scenes::FindComponent<LoopNpc>();
    if (!keeper || !keeper->Object().IsActive()) throw WireError("no keeper of hours here sells a loop");
    if (&self == BattleServerManager::Client().Get()) {
        if (keeper->loopReady || keeper->loopStarted) throw WireError("the loop is bought already");
        if (cost != keeper->platCost) throw WireError("it asks for a loop at a price that the keeper does not ask");
        if (!Player::platWallet->Withdraw(keeper->platCost)) throw WireError("the party cannot pay for it");
    }
    Net::OnLoopBought(&self);
}

NET_REMOTE_CALL(TransportObject, OnLoopBought, ()) {
    if (&self == &TransportObject::OwnObject()) return;  // the buyer's keeper has turned its hourglass already
    if (const Ref<LoopNpc> keeper = Scenes::FindComponent<LoopNpc>()) keeper->OnPartnerBought();
}

// The host's loop, as both devices take it: its count, and the first tier of the order that the host told.
NET_REMOTE_CALL(TransportObject, OnLoopBegins, (int loop, const std::string& scene), NetBeginsFloor) {
    if (loop < 1 || loop > GameData::maxStatValue) throw WireError("it is no loop of a run");
    if (std::ranges::find(SceneNames::Tiers(), scene) == SceneNames::Tiers().end()) throw WireError("it names no tier");
    if (BattleServerManager::IsClient()) CountLoop(loop);
    LoopNpc::EnterLoop(scene);
}
