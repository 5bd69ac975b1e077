/*
 * Lets a player who stands in a character's trigger talk to it, one dialog step at a time. Trigger
 * callbacks bind and release the player, Update reads that player's buttons, and TalkStep pauses
 * the player and shows the next line. DialogManager is shared by all characters, so its
 * currentDialogID is compared with myDialogID before a running talk is advanced or closed. A talk
 * that is over sets playerLeavingDialog, and the next Update with a player in range closes it
 * through Exiting.
 */
#include "allies/npc/npc.h"

#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/particle_override.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/layout_editor.h"
#include "input/player_input.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/city_npc_names.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/options/pause_menu.h"
#include "ui/room/player_room_ui.h"

REGISTER_COMPONENT(Npc);

namespace {

constexpr std::string_view difficultyDialogID = "DifficultyNpc-Hub";
// Line numbers within the difficulty dialog: the one that offers the choice, and the one that
// cancelling the choice jumps to. They must follow any change in the order of its lines.
constexpr int difficultyChoiceIndex = 4, difficultyDeclineIndex = 6;

// The hub's characters that wear a name plate, and the text of each plate.
struct NamePlate {
    std::string_view dialogID;
    CityNames type;
    std::string_view textKey;
};
// Matched against the finished myDialogID, scene suffix included: an ID of "Jeweler" in a scene
// named "Hub" becomes "Jeweler-Hub" and finds its plate.
constexpr NamePlate namePlates[] = {
    {"SpellMerchant-Hub", CityNames::SpellMerchant, "namePlate-SpellMerchant"},
    {"SpellBook-Hub", CityNames::SpellBook, "namePlate-SpellBook"},
    {"OutfitMerchant-Hub", CityNames::OutfitMerchant, "namePlate-OutfitMerchant"},
    {"Jeweler-Hub", CityNames::Jeweler, "namePlate-Jeweler"},
    {"CardShuffler-RandomBuild", CityNames::CardShuffler, "namePlate-CardShuffler"},
    {"ElementSeer-Hub", CityNames::ElementSeer, "namePlate-ElementSeer"},
    {"DifficultyNpc-Hub", CityNames::DifficultySeller, "namePlate-DifficultySeller"},
    {"CursedMerchant-Hub", CityNames::CursedMerchant, "namePlate-CursedMerchant"},
    {"BossRushNpc-Hub", CityNames::BossRushSeller, "namePlate-BossRushSeller"},
    {"Wardrobe-Hub", CityNames::Wardrobe, "namePlate-Wardrobe"},
    {"Mimic-Hub", CityNames::Mimic, "namePlate-Mimic"},
    {"ItemMerchant-Hub", CityNames::ItemMerchant, "namePlate-ItemMerchant"},
};

// Null means that the character wears no plate, and ShowName and HideName then do nothing.
const NamePlate* NamePlateOf(std::string_view dialogID) {
    const auto found = std::ranges::find(namePlates, dialogID, &NamePlate::dialogID);
    return found == std::end(namePlates) ? nullptr : found;
}

// Undoes the "Paused" state in which TalkStep holds the player.
void ReturnToDefaultState(Player& player) {
    if (player.fsm) player.fsm->ChangeState(player.fsm->defaultStateName);
}

}  // namespace

void Npc::Bind(Fields& f) {
    f("autoFacePlayer", autoFacePlayer)("facingRight", facingRight)("headLeftSprite", headLeftSprite);
    f("headRightSprite", headRightSprite)("headLeftOffset", headLeftOffset);
    f("overheadPromptXOffset", overheadPromptXOffset)("overheadPromptYOffset", overheadPromptYOffset);
    f("ignoreEnemiesInRange", ignoreEnemiesInRange)("flipAutoX", flipAutoX)("hidePrompt", hidePrompt);
    f("autoTriggerDialog", autoTriggerDialog)("disableAutoTrigger", disableAutoTrigger);
    f("autoDisableNpc", autoDisableNpc)("myDialogID", myDialogID)("useObjectNameAsDialogID", useObjectNameAsDialogID);
    f("appendSceneNameToDialogID", appendSceneNameToDialogID)("enemyDetectionRange", enemyDetectionRange);
    f("maxPlayerRange", maxPlayerRange)("dialogDelay", dialogDelay)("randomizeDialog", randomizeDialog);
    f("randomizeCount", randomizeCount)("randomDialogMsgLength", randomDialogMsgLength);
    f("defaultEmote", defaultEmote)("emoteOffset", emoteOffset)("offset", offset);
}

void Npc::Awake() {
    playerLeavingDialog = false;
    activationTrigger = Get<Collider>();
    anim = Get<Animator>();
    overheadPromptHeight = 2.75f;
    if (const Ref<SceneObject> body = Find("NpcSprite")) sprite = body->Get<SpriteRenderer>();
    if (const Ref<SceneObject> head = Find("NpcHeadSprite")) headSpriteRenderer = head->Get<SpriteRenderer>();
    // The character's own starting x scale, which FacePlayer later uses to mirror the head.
    defaultXScale = Object().LocalScale().x;
}

void Npc::Start() {
    // Comes before the ID is rebuilt below, so the compass compares the plain ID as it was set in
    // the fields, without object name or scene suffix.
    SpawnCompassTrigger();
    if (useObjectNameAsDialogID) myDialogID = Object().Name();
    if (appendSceneNameToDialogID) myDialogID += "-" + Scenes::Active();
    // Picks the first line of a random block. With blocks of 2 lines, the third block starts at 4,
    // and TalkStep ends the talk once the index passes 5. A count of zero or less is treated as 1.
    if (randomizeDialog)
        randomDialogIndex = Random::Looks().Range(0, std::max(randomizeCount, 1)) * randomDialogMsgLength;
}

void Npc::SpawnCompassTrigger() {
    using enum CompassIndicatorType;
    std::optional<CompassIndicatorType> type;
    if (myDialogID == "ItemMerchant") type = ItemMerchant;
    if (myDialogID == "SpellMerchant") type = SpellMerchant;
    if (myDialogID == "CursedMerchant") type = CursedStore;
    if (type) CompassIndicatorTrigger::Spawn(*type, Position(), &Object(), 1, -1);
}

// -- Each frame

void Npc::Update() {
    // The plate and the prompt share the space overhead, so the name shows only while there is no
    // prompt. This part runs even when no player is bound.
    if (!overHeadPrompt) {
        ShowName();
    } else {
        HideName();
    }
    // The pause screen has the buttons: a press on it neither starts a talk nor carries one on behind it.
    if (!player || PauseMenuUI::HoldsInput()) return;
    if (Distance(player->Position(), Position()) > maxPlayerRange) {
        // Pushed away or called from afar: a talk that is on screen ends properly, or the player would stay held.
        if (DialogManager::IsActive() && DialogManager::currentDialogID == myDialogID) Exiting();
        player = nullptr;
        ClearOverheadPrompt();
        return;
    }
    if (autoFacePlayer) FacePlayer(farAway);
    // Closes a talk that ended or was cancelled earlier, before any button is read for a new step.
    if (playerLeavingDialog) {
        playerLeavingDialog = false;
        Exiting();
        return;
    }
    if (player->IsInState("Dead")) return;
    if (!DialogManager::IsActive()) {
        // With no dialog open, a paused player is being held by something else and cannot start a
        // talk.
        if (player->IsInState("Paused")) return;
        player->OfferInteraction();
        const bool pressed =
            (player->inputDevice && player->inputDevice->GetButtonDown("Interact")) || DialogManager::ifClickNext;
        if (!pressed) return;
        // While the key layout editor is open, a press belongs to it and must not start a talk.
        if (const Ref<DIYKeyMenu> editor = DIYKeyMenu::Instance(); editor && editor->Object().IsActive()) return;
        // Has to be set before the first step, so that the talk opens at the chosen block and not
        // at the entry's current line.
        if (randomizeDialog) SetCurrentDialogIndex(randomDialogIndex);
        Interacted();
        return;
    }
    ReadTalkInput();
}

void Npc::ReadTalkInput() {
    // Ignores input while another character's dialog is up, and during the short delay that
    // HandleDialogDelay starts.
    if (DialogManager::currentDialogID != myDialogID || !TimerService::Check(dialogDelayStopwatchID)) return;
    PlayerInput* device = player->inputDevice.get();
    const auto down = [&](std::string_view action) { return device && device->GetButtonDown(action); };
    // Cancel acts when the button is released, while the other actions act when it is pressed.
    const auto cancelled = [&] { return (device && device->GetButtonUp("Cancel")) || DialogManager::ifClickCancelBtn; };
    // A press while the text is still being typed only completes the text; the next one moves on.
    const auto advance = [&] {
        if (!HandleDialogDelay()) Interacted();
    };
    // This dialog has a line with two answers, so Confirm and Interact differ here: at the choice
    // line Interact gives the second answer through TwoBtn, and on other lines it advances.
    if (myDialogID == difficultyDialogID) {
        GameDataManager::gameData.difficultyNpcSelectDialogueIsOpen = true;
        if (down("Confirm") || DialogManager::ifClickConfirmBtn) return advance();
        if (DialogManager::ifClickNext) return advance();
        if (down("Interact") || DialogManager::ifClickTwoBtn) {
            if (HandleDialogDelay()) return;
            return CurrentDialogIndex() == difficultyChoiceIndex ? TwoBtn() : Interacted();
        }
        if (cancelled()) {
            if (HandleDialogDelay()) return;
            // Away from the choice, cancelling leaves the talk. At the choice it jumps to the
            // decline line and shows that instead.
            if (CurrentDialogIndex() != difficultyChoiceIndex) {
                playerLeavingDialog = true;
                return;
            }
            SetCurrentDialogIndex(difficultyDeclineIndex);
            Interacted();
        }
        return;
    }
    // The use button that began the talk also carries it on, as Confirm does.
    if (down("Confirm") || down("Interact") || DialogManager::ifClickConfirmBtn || DialogManager::ifClickNext)
        return advance();
    // Cancelling while text is being typed completes the text and stays in the talk; a second
    // cancel leaves.
    if (cancelled() && !HandleDialogDelay()) playerLeavingDialog = true;
}

// -- Talking

void Npc::Interacted() { TalkStep(false); }

void Npc::TwoBtn() { TalkStep(true); }

// One step of a talk, for either answer. The second answer skips InteractEvent and asks its own
// hook, HandleConditionalTwoBtnAction.
void Npc::TalkStep(bool twoButton) {
    if (DialogManager::dialogInProgress && DialogManager::currentDialogID != myDialogID) return;
    if (PlayerRoomUI::CurrentUIExists() && PlayerRoomUI::CurrentUI()->AnyUIOpen()) return;
    if (!twoButton) InteractEvent();
    // Checked after InteractEvent, so the event fires even when no player is bound.
    if (!player) return;
    isSpeaking = true;
    if (player->fsm) player->fsm->ChangeState("Paused");
    if (hidePrompt) ClearOverheadPrompt();
    // A hook that returns true has dealt with the step itself, and no dialog line is shown for it.
    if (twoButton ? HandleConditionalTwoBtnAction() : HandleConditionalInteraction()) return;
    if (randomizeDialog && CurrentDialogIndex() > randomDialogIndex + randomDialogMsgLength - 1) {
        playerLeavingDialog = true;
        return;
    }
    const std::string name = player->playerData ? player->playerData->name : "";
    // A false result means there is nothing to show, which ends the talk on the next Update.
    if (!DialogManager::DisplayDialog(myDialogID, -1, name)) playerLeavingDialog = true;
}

void Npc::Exiting() {
    // The player must be released before the reference is dropped, or nothing here could end the
    // pause.
    if (player) ReturnToDefaultState(*player);
    player = nullptr;
    DialogManager::ResetDialog(myDialogID, 0);
    DialogManager::Deactivate(false);
    // With disableAutoTrigger set, the talk starts by itself only until the first one has ended.
    autoTriggerDialog = autoTriggerDialog && !disableAutoTrigger;
    if (autoDisableNpc) {
        if (activationTrigger) activationTrigger->SetEnabled(false);
        // By now player is null, so OnDisable does not see a talk in progress and does not call
        // Exiting a second time.
        SetEnabled(false);
    }
}

// Returns true when the press was used up by completing the text. It then starts a timer, during
// which ReadTalkInput ignores input, so a quick double press does not skip the line.
bool Npc::HandleDialogDelay() {
    const bool wasTyping = DialogManager::EndGhostWrite();
    if (wasTyping) dialogDelayStopwatchID = TimerService::Begin(dialogDelay);
    return wasTyping;
}

// Starts a talk without contact with the trigger. A player already bound is kept, and while a
// dialog is active the player is bound but no step is taken.
void Npc::ForcePlayerActivation(Player* newPlayer) {
    if (!player) player = newPlayer;
    if (DialogManager::IsActive()) return;
    if (BattleServerManager::IsNetworked() && DialogManager::Instance()) DialogManager::Instance()->isNetOpened = true;
    Interacted();
}

int Npc::CurrentDialogIndex() const {
    const DialogEntry* entry = DialogManager::FindEntry(myDialogID);
    return entry ? entry->CurrentIndex() : 0;
}

void Npc::SetCurrentDialogIndex(int index) {
    if (DialogEntry* entry = DialogManager::FindEntry(myDialogID)) entry->SetCurrentIndex(index);
}

// -- Who is bound

Player* Npc::PlayerOf(Collider& other) {
    // Only the collider with this name counts, and the Player is looked up on its parent. Other
    // colliders of a player neither bind nor release.
    if (other.Object().Name() != "AllyFloorContact") return nullptr;
    const Ref<SceneObject> parent = other.Object().Parent();
    return parent ? parent->Get<Player>().Get() : nullptr;
}

// Keeps a second player who walks out of the trigger from ending the first one's talk.
bool Npc::IsBoundPlayerFloorContact(Collider& other) const {
    Player* owner = PlayerOf(other);
    return owner && player && owner == player.Get();
}

bool Npc::EnemiesNear() const {
    return !ignoreEnemiesInRange && Entity::AnyTargetInRange(Roster::enemies, Position(), enemyDetectionRange);
}

void Npc::BindPlayer(Player* newPlayer) { player = newPlayer; }

// When it returns true, the caller must stop: enemies are near, a bound player has been let go,
// and the contact has been handled as if it had left the trigger.
bool Npc::StandsAsideForEnemies(Collider& other) {
    if (!EnemiesNear()) return false;
    if (player) {
        ReturnToDefaultState(*player);
        DialogManager::Deactivate(false);
    }
    OnTriggerExit(other);
    return true;
}

void Npc::TalkIfFree(const Player& with) {
    if (!DialogManager::IsActive() && !with.IsInState("Paused") && !with.IsInState("Dead")) Interacted();
}

// Also binds a player who was already standing here when the character became free, since it does
// not depend on a new entry.
void Npc::OnTriggerStay(Collider& other) {
    if (StandsAsideForEnemies(other)) return;
    Player* owner = PlayerOf(other);
    if (!owner) return;
    if (autoTriggerDialog) {
        if (!player) BindPlayer(owner);
        // Talks with the bound player, who need not be the owner of this collider. While that
        // player stays bound, the checks below return before a prompt appears.
        TalkIfFree(*player);
    }
    if (BattleServerManager::IsNetworked()) {
        if (PlayerRoomUI::CurrentUIExists() && PlayerRoomUI::CurrentUI()->LoadoutIsOpen()) return;
        // In a networked game each machine binds only its own local player.
        if (!BattleServerManager::IsLocalPlayer(owner->playerID) || player) return;
    } else if (player) {
        return;
    }
    BindAndPrompt(owner);
}

void Npc::BindAndPrompt(Player* newPlayer) {
    // Bound before the prompt is fetched, so the character can be used even when no prompt is
    // available.
    BindPlayer(newPlayer);
    OverheadPrompt* prompt = CurrentOverheadPrompt();
    if (!prompt) return;
    prompt->Initialize(&Object(), newPlayer->inputDevice, overheadPromptYOffset + overheadPromptHeight,
                       overheadPromptXOffset);
    prompt->DisplayPrompt("Interact", false, false, false, true, false);
}

void Npc::OnTriggerEnter(Collider& other) {
    // Only characters that start talking by themselves bind on entry; the others wait for
    // OnTriggerStay, which also shows the prompt.
    if (!autoTriggerDialog || StandsAsideForEnemies(other)) return;
    Player* owner = PlayerOf(other);
    if (!owner || player) return;
    BindPlayer(owner);
    TalkIfFree(*owner);
}

void Npc::OnTriggerExit(Collider& other) {
    if (!IsBoundPlayerFloorContact(other)) return;
    // Must run while player is still set, because Exiting releases the player through it.
    if (isSpeaking && DialogManager::IsActive() && DialogManager::currentDialogID == myDialogID) Exiting();
    ClearOverheadPrompt();
    player = nullptr;
    isSpeaking = false;
}

void Npc::OnDisable() {
    HideName();
    // A character that goes away in the middle of a talk lets its player go; a scene change frees everyone anyway.
    const bool talking = player && isSpeaking && DialogManager::currentDialogID == myDialogID;
    if (talking && !IsChangingScene()) Exiting();
}

// -- The prompt, the name plate and the face

OverheadPrompt* Npc::CurrentOverheadPrompt() {
    // Borrowed on first use and kept until ClearOverheadPrompt, so repeated calls return the same
    // prompt.
    if (!overHeadPrompt) overHeadPrompt = PoolManager::GetPoolItem<OverheadPrompt>();
    return overHeadPrompt.Get();
}

void Npc::ClearOverheadPrompt() {
    if (overHeadPrompt) overHeadPrompt->HidePrompt();
    // Dropping the reference is also what makes Update show the name plate again.
    overHeadPrompt = nullptr;
}

CityNpcNames* Npc::CurNpcName() {
    if (!curNpcName) curNpcName = PoolManager::GetPoolItem<CityNpcNames>();
    return curNpcName.Get();
}

void Npc::ShowName() {
    const NamePlate* plate = NamePlateOf(myDialogID);
    // The plate is checked first, so characters without one never take a name object from the
    // pool.
    if (!plate || !CurNpcName()) return;
    curNpcName->Show(plate->type, TextManager::GetUIText(plate->textKey),
                     Object().Position3() + offset + Vec3(0, overheadPromptHeight, 0), &Object());
}

void Npc::HideName() {
    const NamePlate* plate = NamePlateOf(myDialogID);
    if (plate && CurNpcName()) curNpcName->Hide(plate->type);
}

void Npc::FacePlayer(float worldXPos) {
    // farAway is a marker and not a position: it stands for the x of the bound player.
    if (worldXPos == farAway) {
        if (!player) return;
        worldXPos = player->Position().x;
    }
    if (!sprite) return;
    const bool right = worldXPos > Position().x;
    // Acts only on a change of side. The head offset below relies on this, as it is added to the
    // current position and would pile up if applied each frame. A player at exactly the same x
    // counts as left.
    if (right == facingRight) return;
    facingRight = right;
    // With a separate head, only the head turns and the body keeps its direction.
    if (headSpriteRenderer) {
        SceneObject& head = headSpriteRenderer->Object();
        const Sprite* swap = right ? headRightSprite : headLeftSprite;
        if (swap) {
            headSpriteRenderer->sprite = swap;
            return;
        }
        head.SetLocalScale(Vec3{right ? defaultXScale : -defaultXScale, 1, 1});
        // Turning left adds the offset and turning right takes it away again, so a full turn
        // brings the head back to where it was.
        head.SetLocalPosition(head.LocalPosition3() + (right ? -headLeftOffset : headLeftOffset));
        return;
    }
    // flipAutoX reverses the sign, for a sprite mirrored the other way: facing right then gives an
    // x scale of -1.
    const float x = (right ? 1.0f : -1.0f) * (flipAutoX ? -1.0f : 1.0f);
    sprite->Object().SetLocalScale(Vec3{x, 1, 1});
}

void Npc::PlayEmote(EmoteType emoteType) {
    if (emoteType == EmoteType::None) return;
    // If the pool has no emitter to give, the emote is simply left out.
    if (const Ref<EmoteEmitter> emitter = PoolManager::GetPoolItem<EmoteEmitter>()) {
        emitter->Emit(emoteType, {.particleCount = 1,
                                  .position = Position() + emoteOffset.XY(),
                                  .overrides = ParticleEffectOverrides::LayerOverlayDoodad});
    }
}

void Npc::PlayDefaultEmote() {
    if (defaultEmote != EmoteType::None) PlayEmote(defaultEmote);
}
