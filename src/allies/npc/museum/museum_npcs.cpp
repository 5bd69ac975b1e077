/*
 * Runs the guides, the placards and a looping fire blast show of a museum. Guides choose their
 * behaviour by dialog id: HandleConditionalInteraction skips lines for a player who already has
 * the skill, and Exiting hands out missing skills or starts the adventure. A placard binds a
 * player through its trigger, shows its text from Update while that player faces it within reach,
 * and closes it in Exit. The show is a routine started again on a stopwatch, with animators, blast
 * and sound kept in fields that its runs share.
 */
#include "allies/npc/museum/museum_npcs.h"

#include "allies/npc/alerting_npc.h"
#include "areaeffects/fire/fire_blast.h"
#include "core/animation/animation_tools.h"
#include "core/directions.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/status/auras.h"
#include "game/game_controller.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "rooms/home/museum_tutorial.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/lower_hud.h"

NET_SENDS(TransportObject, SetMuseumExit, ());

REGISTER_COMPONENT(MuseumNpc);
REGISTER_COMPONENT(MuseumPlacard);
REGISTER_COMPONENT(MuseumSignatureExample);

namespace {

constexpr std::string_view lobbyID = "MuseumWorker-Lobby", arcanaID = "MuseumWorker-Arcana",
                           signatureID = "MuseumWorker-Signature", courseID = "MuseumWorker-Course",
                           finalID = "MuseumFinalEventNpc";
// The final guide is left out, so talking to it does not clear AlertCanOpen.
constexpr std::initializer_list<std::string_view> workerIDs = {lobbyID, arcanaID, signatureID, courseID};

constexpr std::string_view dash = "Dash", basic = "WindSlashBasic", fireArc = "ShootFireArc",
                           fireball = "ShootFireball";

}  // namespace

// -- Guides

void MuseumNpc::Start() {
    AlertingNpc::Start();
    headLeftOffset = {-0.0625f, 0, 0};
    InitAlertEffect(workerIDs);
    if (myDialogID == finalID) {
        if (const Ref<SceneObject> museum = Scenes::Find("Museum")) museumTutorial = museum->Get<MuseumTutorial>();
        // The tutorial gets a reference back to its last guide; without a Museum object in the
        // scene this is skipped.
        if (museumTutorial) museumTutorial->lastGuide = this;
        autoDisableNpc = true;
    }
    // A point ten units to the left stands in for a player, which turns the figure that way.
    if (defaultXScale == -1) FacePlayer(Position().x - 10);
}

bool MuseumNpc::HandleConditionalInteraction() {
    // Talking to one of the workers ends the alerts, whichever line is reached.
    if (std::ranges::find(workerIDs, std::string_view(myDialogID)) != workerIDs.end()) AlertCanOpen = false;
    const int index = CurrentDialogIndex();
    if (myDialogID == lobbyID && index == 1 && player && player->HasSkill(dash)) {
        // One who already dashes hears only the greeting.
        playerLeavingDialog = true;
        return true;
    }
    // A player who has the skill already is moved past the opening lines: to index 2 here, and to
    // index 1 at the signature guide. With no player bound, the dialog runs from its start.
    if (myDialogID == arcanaID && index == 0 && player && player->HasSkill(basic)) SetCurrentDialogIndex(2);
    if (myDialogID == signatureID && index == 0 && player && player->HasSkill(fireball)) SetCurrentDialogIndex(1);
    if (myDialogID == courseID && index == 2) DialogManager::isMuseumWorkerCourse = true;
    return false;
}

void MuseumNpc::GrantStartingArcana() {
    // The slots run from 0 to 3, and only the last skill is assigned as the signature.
    AssignSkillToPlayers(basic, 0);
    AssignSkillToPlayers(dash, 1);
    AssignSkillToPlayers(fireArc, 2);
    AssignSkillToPlayers(fireball, 3, true);
}

void MuseumNpc::Exiting() {
    // With no player bound this is false, so nothing is granted.
    const auto lacks = [&](std::string_view id) { return player && !player->HasSkill(id); };
    if (myDialogID == courseID) autoTriggerDialog = false;
    // The test looks at the player who talked, but the grant goes to the active players, and
    // AssignSkillToPlayers passes over those who have the skill. That is why later guides can list
    // Dash again for someone who got it in the lobby.
    if (myDialogID == lobbyID && lacks(dash)) {
        AssignSkillToPlayers(dash, 1);
    } else if (myDialogID == arcanaID && lacks(basic)) {
        AssignSkillToPlayers(basic, 0);
        AssignSkillToPlayers(dash, 1);
        AssignSkillToPlayers(fireArc, 2);
    } else if ((myDialogID == signatureID || myDialogID == courseID) && lacks(fireball)) {
        GrantStartingArcana();
    } else if (myDialogID == finalID) {
        // In network play the exit is announced through this player's transport object; offline
        // the adventure begins directly.
        if (BattleServerManager::IsNetworked()) {
            if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetMuseumExit(self);
        } else {
            MuseumTutorial::BeginAdventure();
        }
    }
    // The base call comes last because the grants above still read the bound player.
    AlertingNpc::Exiting();
}

void MuseumNpc::AssignSkillToPlayers(std::string_view givenSkillID, int givenSlot, bool setSig) {
    for (const Ref<Player>& entry : Roster::activePlayers) {
        if (!entry || entry->HasSkill(givenSkillID)) continue;
        Player& player = *entry;
        // The negative test has to come first, since the cast would turn -1 into a huge index. A
        // slot that is negative or taken is replaced by an empty one.
        if (givenSlot < 0 || player.assignedSkills[static_cast<size_t>(givenSlot)])
            givenSlot = player.GetEmptySkillSlot();
        // No empty slot was found, so this player goes without the skill.
        if (givenSlot < 0) continue;
        player.AssignSkillSlot(givenSlot, givenSkillID, setSig, setSig);
        // The skill is assigned by now, so trouble with showing it costs only the notice and the
        // sound. A missing notice is thrown on purpose, to end in the same warning as other
        // failures.
        try {
            if (player.lowerHUD && player.lowerHUD->cooldownUI) player.lowerHUD->cooldownUI->RefreshEntries();
            if (!player.newItemNoticeUI) throw std::runtime_error("no notice");
            player.newItemNoticeUI->Display(
                TextManager::GetSkillName(givenSkillID), IconManager::GetSkillIcon(givenSkillID),
                CooldownUI::GetKeySpriteFromSkillSlot(givenSlot, player.inputDevice.get()), true, false, false, true);
            Sounds::PlayAudio("Powerup");
        } catch (const std::exception&) {
            Log::Warning("player {} cannot be shown the arcana that it was given", player.playerID);
        }
    }
}

// -- Placards

void MuseumPlacard::Bind(Fields& f) {
    f("useObjectNameAsDialogID", useObjectNameAsDialogID)("dialogID", dialogID);
    f("requiredFacingDirection", requiredFacingDirection)("maxDistance", maxDistance);
}

void MuseumPlacard::Start() {
    // The object's name replaces a dialog id set in the fields.
    if (useObjectNameAsDialogID) dialogID = Object().Name();
}

bool MuseumPlacard::IsFacingPlacard() const {
    // Neutral as the required direction accepts a reader from any side.
    return player &&
           (requiredFacingDirection == FacingDirection::Neutral || requiredFacingDirection == player->facingDirection);
}

void MuseumPlacard::OnTriggerStay(Collider& other) {
    // The first floor contact binds its player, and a second player does not take over while the
    // first is bound.
    if (!player && other.Object().Name() == "AllyFloorContact") {
        if (const Ref<SceneObject> parent = other.Object().Parent()) player = parent->Get<Player>();
    }
    // Turning away closes the text and unbinds the player; the next floor contact binds again, so
    // turning back shows it anew.
    if (displayActive && !IsFacingPlacard()) Exit();
}

void MuseumPlacard::OnTriggerExit(Collider& other) {
    if (other.Object().Name() == "AllyFloorContact") Exit();
}

void MuseumPlacard::Update() {
    if (!player || dialogID.empty() || !IsFacingPlacard()) return;
    // The trigger may reach further than the text should be read from, so the distance is tested
    // as well.
    if (Distance(player->Position(), Position()) > maxDistance) return Exit();
    const bool inArena = Contains(GameController::CurrentSceneName(), "PvP");
    // In a networked arena each device shows the text only for its own player.
    if (inArena && BattleServerManager::IsNetworked() && !BattleServerManager::IsLocalPlayer(player->playerID)) return;
    // Shown once per reading. If another dialog is running, the placard waits and asks again next
    // frame.
    if (displayActive || DialogManager::dialogInProgress) return;
    displayActive = true;
    DialogManager::DisplayDialog(dialogID, -1, {}, {}, {}, true, false, DialogManager::CancelHint::None);
    if (inArena) ActionsController::Instance().ShowUI(true);
}

void MuseumPlacard::Exit() {
    displayActive = false;
    player = nullptr;
    // The dialog on screen may belong to someone else by now; only this placard's own is reset and
    // closed.
    if (DialogManager::currentDialogID != dialogID) return;
    DialogManager::ResetDialog(dialogID, 0);
    DialogManager::Deactivate(false);
}

// -- The signature demonstration

void MuseumSignatureExample::Bind(Fields& f) { f("repeatTime", repeatTime)("spawnTransform", spawnTransform); }

void MuseumSignatureExample::Awake() {
    anim = Get<Animator>();
    spriteRenderer = Find<SpriteRenderer>("PlayerSprite");
    if (spriteRenderer) spriteRenderer->GetMaterial().paletteIndex = 15;
    const Ref<SceneObject> parent = Object().Parent();
    for (size_t i = 0; i < ghoulAnims.size(); ++i) {
        // Looks among the siblings for Ghoul0, Ghoul1 and so on. One that is missing leaves empty
        // references, which the loops below step over.
        const Ref<SceneObject> ghoul = parent ? parent->Find(Format("Ghoul{}", i)) : nullptr;
        if (!ghoul) continue;
        ghoulAnims[i] = ghoul->Get<Animator>();
        ghoulSprites[i] = ghoul->Find<SpriteRenderer>("EnemySprite");
    }
}

void MuseumSignatureExample::Start() {
    overdriveEffects = Instantiate<OverdriveEffects>(OverdriveEffects::Template(), {.parent = &Object()});
    overdriveEffects->parentTrans = &Object();
    repeatStopwatch.SetDelay(repeatTime);
    // Without a spawn point of its own the blast starts from this object, so the routine can use
    // spawnTransform unchecked.
    if (!spawnTransform) spawnTransform = &Object();
}

void MuseumSignatureExample::Update() {
    if (repeatStopwatch.IsRunning()) return;
    // The stopwatch starts together with the routine, so repeatTime counts from start to start. It
    // has to outlast the whole show, because nothing here waits for the previous run to end.
    repeatStopwatch.SetIsRunning(true);
    StartRoutine(HandleFireBlast());
}

void MuseumSignatureExample::SetGhoulFlash(float amount) {
    for (const Ref<SpriteRenderer>& ghoul : ghoulSprites) {
        if (ghoul) ghoul->GetMaterial().flashAmount = amount;
    }
}

Routine MuseumSignatureExample::HandleFireBlast() {
    constexpr float fadeTime = 0.25f;
    anim->Play("RunDown", 0);
    // Puts ghouls that died in the last run back on their feet, under a full flash.
    for (const Ref<Animator>& ghoul : ghoulAnims) {
        if (ghoul) ghoul->Play("IdleDown", 0);
    }
    SetGhoulFlash(1);
    co_await Seconds(0.03f);
    for (float remaining = fadeTime; remaining > 0; remaining -= Time::Delta()) {
        // The fade lasts 0.25 seconds, so the factor 4 maps it onto 1 to 0: with 0.1 seconds left
        // the flash is 0.4.
        SetGhoulFlash(Math::Clamp01(remaining * 4));
        co_await NextFrame();
    }
    for (const Ref<Animator>& ghoul : ghoulAnims) {
        if (ghoul) ghoul->Play("RunRight", 0);
    }
    // The loop can stop on a small remainder, so the flash is set to exactly 0.
    SetGhoulFlash(0);
    co_await Seconds(1);
    anim->Play("PBAoEDown", 0);
    while (!AnimPlayed(anim, 0.3f)) co_await NextFrame();

    overdriveEffects->Burst(80, true, true, false);
    // The exchange returns the old side and stores the other, so the sweep starts from alternate
    // sides in successive runs.
    const bool wasRight = std::exchange(isRight, !isRight);
    startVector = wasRight ? leftVector : rightVector;
    endVector = wasRight ? rightVector : leftVector;
    currentFireBlast =
        Instantiate<FireBlast>(FireBlast::Template(), {.position = spawnTransform->Position(),
                                                       .rotation = Geometry::GetRotationQuaternion(startVector),
                                                       .parent = spawnTransform.Get()});
    currentFireBlast->CircleBlast();
    ultStopwatch.SetIsRunning(true);
    ghoulStopwatch.SetIsRunning(true);
    ghoulsDead = false;
    while (ultStopwatch.IsRunning()) {
        // Runs from 0 to 2 over the blast: up to 1 the beam swings from start to end, and beyond
        // that it swings back. At a quarter of the time the value is 0.5, halfway across; at three
        // quarters it is 1.5, halfway back.
        ultLerpValue = 2 * ultStopwatch.TimePercentage();
        const Vec2 direction = ultLerpValue <= 1
                                   ? startVector + (endVector - startVector) * Math::Clamp01(ultLerpValue)
                                   : endVector + (startVector - endVector) * Math::Clamp01(ultLerpValue - 1);
        if (currentFireBlast) currentFireBlast->Object().SetLocalAngle(Geometry::GetRotationVector(direction).z);
        // The exchange is reached only once the ghoul stopwatch has run out, and it lets the Dead
        // animation start a single time.
        if (!ghoulStopwatch.IsRunning() && !std::exchange(ghoulsDead, true)) {
            for (const Ref<Animator>& ghoul : ghoulAnims) {
                if (ghoul) ghoul->Play("Dead", 0);
            }
        }
        // Played from 0.8 again each frame, which holds the caster in the casting pose for as long
        // as the blast lasts.
        anim->Play("PBAoEDown", 0.8f);
        PlayAudio();
        co_await NextFrame();
    }
    // The blast object may be gone before the stopwatch runs out, so the reference is checked
    // again.
    if (currentFireBlast) currentFireBlast->EndAllAttacks();
    StopAudio();
    while (!AnimPlayed(anim)) co_await NextFrame();
    // Reached after the rest of the casting clip has played out, now that the loop no longer sets
    // it back.
    anim->Play("RunDown", 0);
}

void MuseumSignatureExample::PlayAudio() {
    constexpr float audibleTo = 24;
    // Called every frame of the blast, so a loop that is still playing is left alone and one that
    // has run out is started again.
    if (odLoopAudio && odLoopAudio->IsPlaying()) return;
    odLoopAudio = Sounds::PlayAudioWithDistance("FireBlastODLoop", {}, spawnTransform.Get(), audibleTo);
}

void MuseumSignatureExample::StopAudio() {
    constexpr float audibleTo = 24;
    // The closing sound belongs to the loop: if no loop was started, there is none.
    if (!odLoopAudio) return;
    odLoopAudio->Stop();
    odLoopAudio = nullptr;
    // The loop was tied to the spawn object, while this sound is given a fixed position and no
    // object to follow.
    Sounds::PlayAudioWithDistance("FireBlastODEnd", spawnTransform->Position(), nullptr, audibleTo);
}
