/*
 * Lets the furniture of a room talk and open its menus. The shared base class binds a player in
 * OnTriggerStay; Interacted carries the dialog on until Exiting opens the menu, and later calls go
 * straight to Exiting. Subclasses name the menu to open and whether it is in use, and some match
 * their animations each frame to the state of PlayerRoomUI. The mirror can load the tutorial level
 * instead, and the greeter fires the static AlertAction on which furniture and mirror have
 * registered.
 */
#include "allies/npc/home/player_room_npcs.h"

#include "allies/npc/alerting_npc.h"
#include "allies/npc/npc.h"
#include "core/animation/animation_tools.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/level_loading.h"
#include "game/sound/sound_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/menus/player_ui_base.h"
#include "ui/room/player_room_ui.h"

const ::Template* SpellBookNpc::Template() { return ::Template::Find("Allies/SpellBookNpc"); }
const ::Template* WardrobeNpc::Template() { return ::Template::Find("Allies/WardrobeNpc"); }
const ::Template* MimicNpc::Template() { return ::Template::Find("Allies/Mimic"); }
const ::Template* LoadoutNpc::Template() { return ::Template::Find("Allies/LoadoutNpc"); }

NET_SENDS(TransportObject, LevelChange, (const std::string& levelName));

REGISTER_COMPONENT(SpellBookNpc);
REGISTER_COMPONENT(WardrobeNpc);
REGISTER_COMPONENT(MimicNpc);
REGISTER_COMPONENT(LoadoutNpc);
REGISTER_COMPONENT(MirrorNpc);
REGISTER_COMPONENT(PlayerRoomTutorialNpc);

namespace {

// The characters of the tutorial room that call for the player once the greeting is over.
constexpr std::initializer_list<std::string_view> tutorialRoomIDs = {
    "Mirror-PlayerRoomTutorial", "Wardrobe-PlayerRoomTutorial", "SpellBook-PlayerRoomTutorial",
    "Mimic-PlayerRoomTutorial", "LoadoutNpc-PlayerRoomTutorial"};

// Asked every frame, so it makes no screens where there are none.
bool AnyRoomMenuOpen() { return PlayerRoomUI::CurrentUIExists() && PlayerRoomUI::CurrentUI()->AnyUIOpen(); }

// Whether the room's screens exist and the question holds of them.
template <class Question>
bool RoomUI(Question question) {
    // The existence test comes first, so the question is never put to missing screens; without
    // them the answer is false.
    return PlayerRoomUI::CurrentUIExists() && question(*PlayerRoomUI::CurrentUI());
}

}  // namespace

// -- The common pattern

void RoomMenuNpc::Bind(Fields& f) {
    AlertingNpc::Bind(f);
    f("minIdleAnimTime", minIdleAnimTime)("maxIdleAnimTime", maxIdleAnimTime);
}

void RoomMenuNpc::Start() {
    AlertingNpc::Start();
    // The greeter empties this event in its Awake, so registering has to wait until Start or the
    // handler could be wiped.
    PlayerRoomTutorialNpc::AlertAction.Add(this, [this] { InitAlertEffect(tutorialRoomIDs); });
}

void RoomMenuNpc::Update() {
    // Animations come before the early return, because they have to follow the menu while the
    // player is using it.
    HandleAnimations();
    if (player && MenuInUse()) return;
    AlertingNpc::Update();
}

void RoomMenuNpc::OnTriggerStay(Collider& other) {
    // The collider belongs to a child object, so the player is looked for on its parent.
    const Ref<SceneObject> parent = other.Object().Parent();
    Player* owner = parent ? parent->Get<Player>().Get() : nullptr;
    if (!owner) return;
    const bool isFloorContact = other.Object().Name() == "AllyFloorContact";
    // In network play only the local player binds, and any of that player's colliders will do
    // unless NeedsFloorContact asks for the floor contact, as the wardrobe does. Offline the floor
    // contact is required throughout.
    if (BattleServerManager::IsNetworked()) {
        if (!BattleServerManager::IsLocalPlayer(owner->playerID)) return;
        if (NeedsFloorContact() && !isFloorContact) return;
    } else if (!isFloorContact) {
        return;
    }
    // This runs again for as long as the contact lasts; once a player is bound, neither the
    // binding nor the prompt is repeated.
    if (player || MenuInUse()) return;
    player = owner;
    if (OverheadPrompt* prompt = CurrentOverheadPrompt()) {
        prompt->Initialize(&Object(), owner->inputDevice, overheadPromptHeight, 0);
        prompt->DisplayPrompt("Interact", false, false, false, true, false);
    }
}

void RoomMenuNpc::Interacted() {
    // After the first talk the dialog is skipped, and Exiting opens the menu directly.
    if (dialogCompleted || AnyRoomMenuOpen()) {
        ClearOverheadPrompt();
        Exiting();
        return;
    }
    // The greeting plays only as a talk begins; a character with an empty GreetingAnim, such as
    // the mimic, goes without.
    if (!isSpeaking && !GreetingAnim().empty() && anim) anim->Play(GreetingAnim(), 0);
    if (myDialogID == TutorialID()) AlertCanOpen = false;
    AlertingNpc::Interacted();
}

void RoomMenuNpc::Exiting() {
    // Taken before the base call, so the menu still has its user if that call lets go of the
    // player.
    const Ref<Player> talker = player;
    AlertingNpc::Exiting();
    // Returning here leaves dialogCompleted false, so in the ending scene the character talks
    // again each time instead of opening a menu.
    if (myDialogID.ends_with("Ending")) return;
    // A menu already in use is not opened a second time, except by a character whose
    // OpensWhenInUse says so, here the loadout keeper. The talk counts as completed either way.
    if (talker && (OpensWhenInUse() || !MenuInUse())) {
        BeforeOpening();
        OpenMenu(*talker);
        AfterOpening();
    }
    dialogCompleted = true;
}

void RoomMenuNpc::HandleIdleAnim(bool ready) {
    if (!ready || !anim || !AnimPlayed(anim) || !TimerService::Check(idleAnimTimer) || idleAnimNames.empty()) return;
    anim->Play(idleAnimNames[Random::Looks().Range(0, static_cast<int>(idleAnimNames.size()))], 0);
    // The wait that starts now was drawn last time, and the draw below is for the one after. The
    // first wait is therefore the initial 1, and later ones fall between the minimum and the
    // maximum.
    idleAnimTimer = TimerService::Begin(idleAnimTime);
    idleAnimTime = Random::Looks().Range(minIdleAnimTime, maxIdleAnimTime);
}

// -- Spell book

void SpellBookNpc::Start() {
    RoomMenuNpc::Start();
    overheadPromptHeight = 3.25f;
}

void SpellBookNpc::HandleAnimations() {
    const bool bookOpen = RoomUI([](const PlayerRoomUI& ui) { return ui.SpellBookIsOpen(); });
    const bool elementChosen = RoomUI([](const PlayerRoomUI& ui) { return ui.SpellBookElementChosen(); });
    // Asked before the flags change below, so no idle animation starts in the frame in which the
    // book is put away.
    HandleIdleAnim(!bookOpen && returnAnimPlayed);
    // openAnimPlayed remembers which side was shown last, so Open and Close each play once per
    // change of the choice and not every frame.
    if (elementChosen && !openAnimPlayed) {
        anim->Play("Open", 0);
        openAnimPlayed = true;
    }
    if (!elementChosen && openAnimPlayed) {
        anim->Play("Close", 0);
        openAnimPlayed = false;
    }
    // AfterOpening clears returnAnimPlayed, so this plays once after each reading. It comes last,
    // so Unstraighten follows a Close started in the same frame. The idle timer is restarted to
    // keep the next idle animation from coming at once.
    if (!bookOpen && !returnAnimPlayed) {
        anim->Play("Unstraighten", 0);
        returnAnimPlayed = true;
        openAnimPlayed = false;
        idleAnimTimer = TimerService::Begin(idleAnimTime);
    }
}

void SpellBookNpc::BeforeOpening() {
    anim->Play("Straighten", 0);
    openAnimPlayed = false;
}

void SpellBookNpc::OpenMenu(Player& user) {
    PlayerRoomUI::CurrentUI()->OpenSpellBook(&user, Position().x, Position().y);
}

bool SpellBookNpc::MenuInUse() const {
    return RoomUI([this](const PlayerRoomUI& ui) { return ui.IsUsingSpellBook(player.Get()); });
}

// -- Wardrobe

bool WardrobeNpc::MenuInUse() const {
    return RoomUI([this](const PlayerRoomUI& ui) { return ui.IsUsingWardrobe(player.Get()); });
}

void WardrobeNpc::Start() {
    RoomMenuNpc::Start();
    overheadPromptHeight = 4;
}

void WardrobeNpc::HandleAnimations() {
    const bool wardrobeOpen = RoomUI([](const PlayerRoomUI& ui) { return ui.WardrobeIsOpen(); });
    HandleIdleAnim(!wardrobeOpen && closeAnimPlayed);
    // closeAnimPlayed starts true and is cleared by AfterOpening, so the doors shut once per visit
    // and not at the start of the scene.
    if (!wardrobeOpen && !closeAnimPlayed) {
        anim->Play("Close", 0);
        closeAnimPlayed = true;
    }
}

void WardrobeNpc::BeforeOpening() { anim->Play("Open", 0); }

void WardrobeNpc::OpenMenu(Player& user) { PlayerRoomUI::CurrentUI()->OpenWardrobe(&user, Position().x, Position().y); }

// -- Mimic

void MimicNpc::Awake() {
    RoomMenuNpc::Awake();
    // The open weights add up to 70, so Blink comes up in about 30 of 70 draws and Close in 10. A
    // closed chest peeks or opens with equal weight.
    for (const auto& [name, weight] :
         {std::pair("LookLeft", 5), {"LookRight", 5}, {"Opened", 20}, {"Blink", 30}, {"Close", 10}})
        openAnimRandomizer.Add(name, weight, name);
    for (const auto& [name, weight] : {std::pair("Peek", 10), {"Open", 10}})
        closeAnimRandomizer.Add(name, weight, name);
}

void MimicNpc::Start() {
    RoomMenuNpc::Start();
    RestartAnimStopwatch();
}

void MimicNpc::RestartAnimStopwatch() {
    animStopwatch.SetDelay(Random::Looks().Range(minAnimDelay, maxAnimDelay), true, true);
}

void MimicNpc::PlayNext(std::string_view name) {
    anim->Play(name, 0);
    lastAnim = name;
    // Only these two exact names change the state; Opened and Closed are poses within it and leave
    // the flag alone.
    if (name == "Close") closed = true;
    if (name == "Open") closed = false;
}

void MimicNpc::HandleAnimations() {
    if (animStopwatch.IsRunning() || !AnimPlayed(anim)) return;
    // Stays the choice if the randomizer has nothing to give.
    nextAnim = "Closed";
    // A repeat of the last animation is drawn again, but five draws are the limit, so the loop
    // ends even when one name keeps coming up.
    for (int draw = 0; draw < 5; ++draw) {
        const auto* drawn =
            (closed ? closeAnimRandomizer : openAnimRandomizer).GetRandomItem(Random::Of(Purpose::Services));
        if (!drawn) break;
        nextAnim = drawn->item;
        // A chest that is being talked to does not shut on the talker.
        if (!closed && isSpeaking && nextAnim == "Close") continue;
        if (nextAnim != lastAnim) break;
    }
    PlayNext(nextAnim);
    RestartAnimStopwatch();
}

void MimicNpc::InteractEvent() {
    if (isSpeaking) return;
    if (closed) {
        anim->Play("Open", 0);
        closed = false;
    } else if (AnimPlayed(anim)) {
        // An open chest jumps only when its current animation has finished; otherwise that one
        // plays on and just the stopwatch starts again.
        anim->Play("Jump", 0);
    }
    RestartAnimStopwatch();
}

void MimicNpc::Interacted() {
    // The lock is kept per player: for player 1 the name is RelicChestUI1. While it is held, the
    // press is dropped before any dialog or menu is touched.
    if (player && PlayerUIBase::GetLock(Format("RelicChestUI{}", player->playerID))) return;
    RoomMenuNpc::Interacted();
}

void MimicNpc::OpenMenu(Player& user) { PlayerRoomUI::CurrentUI()->OpenRelicChest(&user, Position().x, Position().y); }

bool MimicNpc::MenuInUse() const {
    return RoomUI([this](const PlayerRoomUI& ui) { return ui.IsUsingRelicChest(player.Get()); });
}

// -- Loadout keeper

bool LoadoutNpc::MenuInUse() const {
    return RoomUI([this](const PlayerRoomUI& ui) { return ui.IsUsingLoadout(player.Get()); });
}

void LoadoutNpc::Start() {
    RoomMenuNpc::Start();
    overheadPromptHeight = 3;
}

void LoadoutNpc::OpenMenu(Player& user) { PlayerRoomUI::CurrentUI()->OpenLoadout(&user, Position().x, Position().y); }

// -- Mirror

void MirrorNpc::Start() {
    AlertingNpc::Start();
    overheadPromptHeight = 3.5f;
    PlayerRoomTutorialNpc::AlertAction.Add(this, [this] { InitAlertEffect(tutorialRoomIDs); });
}

void MirrorNpc::OnTriggerStay(Collider& other) {
    AlertingNpc::OnTriggerStay(other);
    // faceVisible keeps Spawn from starting over on each further contact.
    if (player && !faceVisible) ToggleFace(true);
}

void MirrorNpc::OnTriggerExit(Collider& other) {
    AlertingNpc::OnTriggerExit(other);
    if (!player && faceVisible) ToggleFace(false);
}

void MirrorNpc::ToggleFace(bool makeVisible) {
    if (anim) anim->Play(makeVisible ? "Spawn" : "Hide", 0);
    faceVisible = makeVisible;
}

void MirrorNpc::Interacted() {
    AlertingNpc::Interacted();
    if (anim) anim->Play("Speak", 0);
}

bool MirrorNpc::HandleConditionalInteraction() {
    if (myDialogID == "Mirror-PlayerRoomTutorial") AlertCanOpen = false;
    // Index 2 is the third message. The flag only notes the wish; the level is changed in Exiting,
    // when the talk is over.
    if (myDialogID == "Mirror-PlayerRoom" && CurrentDialogIndex() == 2) loadTutorial = true;
    return false;
}

void MirrorNpc::Exiting() {
    AlertingNpc::Exiting();
    if (anim) anim->Play("Float", 0);
    if (!loadTutorial) return;
    // In network play the change is sent through this player's own transport object instead of
    // being loaded directly; without such an object nothing is sent.
    if (BattleServerManager::IsNetworked()) {
        if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::LevelChange(self, "Tutorial");
    } else {
        LoadLevel("Tutorial");
    }
}

// -- The greeter

void PlayerRoomTutorialNpc::Awake() {
    // The event is static and outlives the scene, so handlers left from an earlier visit are
    // dropped before this room's characters add theirs.
    AlertAction.Clear();
    Npc::Awake();
}

void PlayerRoomTutorialNpc::Exiting() {
    Npc::Exiting();
    SoundManager::PlayBGM("PlayerRoom");
    // The count goes up with each talk that ends, so the alerts go out at the second one and not
    // again at the third.
    if (++exitNum == 2 && AlertAction.HasHandlers()) AlertAction();
}
