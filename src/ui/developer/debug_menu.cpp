/*
 * Runs the developer menu: it gathers the option texts in Awake, moves a highlight over them while
 * the menu is open, and runs the operation registered under the chosen option's object name.
 * Toggle opens and closes the menu and keeps the pause, the blur and the object's visibility in
 * step with `paused`, which Update tests before reading input. The operations below change global
 * game state, such as the roster, the level flags, the loot manager and the saved data, or the
 * live players directly. Several of them flip a switch, so running them again undoes at least part
 * of what they did.
 */
#include "ui/developer/debug_menu.h"

#include "allies/npc/home/player_room_npcs.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/motion/fall.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/global_stats.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "fx/sprites/elemental_variants.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/player_marker.h"
#include "player/skills/skill_state.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "relics/wallet.h"
#include "rooms/portals/portal.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/player_status_bar.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(DebugMenu);
// The menu made here is reached through GameScreens::debugMenu, which is also how the touch panel
// runs its operations.
START_UP_OBJECT(Later, 120, "DebugMenu", "Assets/Templates/UI/DebugMenu.template", GameScreens::debugMenu);

namespace {

constexpr float noticeTime = 3;

// The player in slot 0, or null; callers test it before use.
Player* FirstPlayer() { return Roster::ActivePlayer(0); }

// Puts all live players on the same point, so they overlap until they move.
void PlaceAllPlayers(Vec2 spot) {
    for (Player* player : Roster::LivePlayers()) player->Object().SetPosition(spot);
}

}  // namespace

// A menu that fails to become the instance returns before it collects its options, so its list
// stays empty and it is not hidden here.
void DebugMenu::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    // Takes inactive texts too, in the order found. Any Text under Window/Options counts as an
    // option, so an extra label there would become a selectable entry.
    menuOptions = Find("Window/Options")->GetAllInChildren<Text>(Inactive::Include);
    optionsCount = static_cast<int>(menuOptions.size());
    currentIndex = previousIndex = 0;
    paused = false;
    // The menu starts hidden with `paused` false, and Update does nothing in that state, so
    // opening it takes a call to Toggle from elsewhere.
    Object().SetActive(false);
}

// Opens or closes the menu, depending on `paused`. All options are dimmed first and the current
// one is lit again, so the menu reopens at the option where it was left.
void DebugMenu::Toggle() {
    for (const Ref<Text>& option : menuOptions) option->color = notSelectedColor;
    SelectOption(currentIndex);
    // Flipped before the calls below, because blur, freeze and visibility all take the new value.
    paused = !paused;
    if (GameScreens::cameraController) GameScreens::cameraController->blur->SetEnabled(paused);
    Menus::FreezeGame(paused);
    Object().SetActive(paused);
}

// Moves the highlight. The old option is dimmed before the new one is lit, so choosing the same
// index twice leaves it lit. An index past the end is stored but lights nothing.
void DebugMenu::SelectOption(int index, [[maybe_unused]] bool playSound) {
    if (previousIndex < optionsCount) menuOptions[static_cast<size_t>(previousIndex)]->color = notSelectedColor;
    currentIndex = previousIndex = index;
    if (index >= 0 && index < optionsCount) menuOptions[static_cast<size_t>(index)]->color = selectedColor;
    Sounds::PlayAudio("MenuMove", 1, true);
}

// Handles navigation first, so a direction and a confirmation in the same frame act on the newly
// selected option. Action2 closes the menu without running anything.
void DebugMenu::Update() {
    if (!paused) return;
    HandleNavigation();
    const InputDevice& device = Input::ActiveDevice();
    if (device.WasPressed(ControlType::Action1)) {
        ConfirmOption(currentIndex);
        // An option may have closed it already, by loading a scene.
        if (paused) Toggle();
    } else if (device.WasPressed(ControlType::Action2)) {
        Toggle();
    }
}

// Turns a press of up or down into one move of the highlight. Down wins if both are pressed in the
// same frame.
void DebugMenu::HandleNavigation() {
    const InputDevice& device = Input::ActiveDevice();
    inputVal = device.WasPressed(ControlType::DirectionDown) ? 1 : device.WasPressed(ControlType::DirectionUp) ? -1 : 0;
    if (inputVal == 0) {
        inputReceived = false;
        return;
    }
    // Blocks a further step until a frame has passed without a direction press, which clears
    // `inputReceived` above.
    if (inputReceived) return;
    inputReceived = true;
    const bool fast = device.IsHeld(ControlType::RightBumper) || Keyboard::IsHeld(KeyCode::LeftShift);
    inputOffsetVal = inputVal * (fast ? 5 : 1);
    int index = currentIndex + inputOffsetVal;
    // Overshooting either end lands on the opposite end and drops the remainder. With 19 options,
    // a fast step down from 16 gives 21 and selects 0, and a fast step up from 2 gives -3 and
    // selects 18.
    if (index < 0) index = optionsCount - 1;
    if (index >= optionsCount) index = 0;
    SelectOption(index);
}

// Runs the option at an index and does nothing if the index is out of range. It does not close the
// menu; Update does that after the call.
void DebugMenu::ConfirmOption(int index) {
    if (index < 0 || index >= optionsCount) return;
    using Operation = void (DebugMenu::*)();
    // Keyed by the name of the option's scene object, not by the text it shows, so texts can be
    // translated freely but renaming an object in the template disconnects it. A new option needs
    // both an entry here and an object of that name.
    static const OrderedMap<std::string, Operation> operations{
        {"ReloadScene", &DebugMenu::ReloadScene},
        {"SkipStage", &DebugMenu::SkipStage},
        {"GodMode", &DebugMenu::GodMode},
        {"MaxDiff", &DebugMenu::MaxDiff},
        {"NoClip", &DebugMenu::NoClip},
        {"Money", &DebugMenu::Money},
        {"DropItem", &DebugMenu::DropItem},
        {"HideUI", &DebugMenu::HideUI},
        {"ForceCoop", &DebugMenu::ForceCoop},
        {"WrathOfTheDeveloper", &DebugMenu::WrathOfTheDeveloper},
        {"UnlockEverything", &DebugMenu::UnlockEverything},
        {"PrintGameData", &DebugMenu::PrintGameData},
        {"ClearSettings", &DebugMenu::ClearSettings},
        {"ClearGameData", &DebugMenu::ClearGameData},
        {"ToggleCameraLock", &DebugMenu::ToggleCameraLock},
        {"DevHub", &DebugMenu::DevHub},
        {"GotoSpellStore", &DebugMenu::GotoSpellStore},
        {"GotoItemStore", &DebugMenu::GotoItemStore},
        {"SpawnWardrobe", &DebugMenu::SpawnWardrobe},
    };
    // A name without an entry is ignored, and Update still closes the menu afterwards.
    if (const Operation* operation = operations.Find(menuOptions[static_cast<size_t>(index)]->Object().Name())) {
        (this->**operation)();
    }
}

// -- The options

void DebugMenu::ReloadScene() { LoadLevel(std::string(Scenes::Active())); }

// Moves the live players near the exit and marks the exit and the side rooms as found. Outside a
// tier scene it does nothing.
void DebugMenu::SkipStage() {
    if (!NextLevelLoader::InTierScene()) return;
    PlaceAllPlayers(Level::exitPosition - Vec2(0, 3));
    Level::exitFound = Level::itemStoreFound = Level::skillStoreFound = Level::miscRoomFound = true;
}

// Switches god mode for the players alive now. The flag is static, so it outlives this menu
// object, while the changes to health and skills are made on the players themselves.
void DebugMenu::GodMode() {
    godModeOn = !godModeOn;
    for (Player* player : Roster::LivePlayers()) {
        GameUI::BroadcastNoticeMessage(Format("<color=blue>{}</color> {}", TextManager::GetUIText("debugMenu-GodMode"),
                                              TextManager::GetUIText(godModeOn ? "diyMenu-on" : "diyMenu-off")),
                                       noticeTime);
        player->health->invulnerable = godModeOn;
        // Fills health up to its modified maximum. Switching off leaves current health as it is.
        if (godModeOn) player->health->SetCurrentHealthValue(player->health->healthStat.ModifiedValue());
        for (const auto& [id, skill] : player->skillsDict) {
            if (!skill) continue;
            Cooldown& cooldown = *skill->cooldownRef;
            if (godModeOn) {
                // The cooldown is cut loose from its skill's data and then given a fixed maximum
                // of 0.1. Switching off hands the data back instead of setting a time.
                cooldown.statData = nullptr;
                cooldown.SetMaxTime(0.1f);
            } else {
                cooldown.statData = skill->skillData;
            }
            skill->SetEmpowered(godModeOn, EmpowerStatMods::DebugEmpowerMod());
            skill->isUltimate = godModeOn;
        }
    }
}

// Turns difficulty scaling for enemies on together with a starting difficulty of 3, or off
// together with 0.
void DebugMenu::MaxDiff() {
    maxDiff = !maxDiff;
    EnemyGlobalStatManager::useDiffScaling = maxDiff;
    GameUI::BroadcastNoticeMessage(Format("Max Difficulty: {}", maxDiff ? "True" : "False"), noticeTime);
    RunCounters::startingDifficulty = maxDiff ? 3 : 0;
}

void DebugMenu::NoClip() {
    for (Player* player : Roster::LivePlayers()) {
        // `noClipOn` still holds the old state here and is flipped after the loop. On the first
        // call it is false, so floor contact and falling are turned off, and then it becomes true;
        // the next call turns them on again. Flipping it earlier would invert the effect.
        if (player->floorContact) player->floorContact->SetActive(noClipOn);
        if (player->fall) player->fall->SetEnabled(noClipOn);
    }
    noClipOn = !noClipOn;
}

void DebugMenu::Money() {
    GameUI::BroadcastNoticeMessage("Make it rain!", noticeTime);
    // The wallets are static members of Player rather than one per player, so the deposit is made
    // once, outside any loop over players. Either wallet may be absent.
    if (Player::goldWallet) Player::goldWallet->Deposit(9999);
    if (Player::platWallet) Player::platWallet->Deposit(999);
}

// Drops `wantItem` at the first player and then picks a locked item for the next call, so the
// first drop is the default set in the header. The pick is renewed even when there is no player.
void DebugMenu::DropItem() {
    GameUI::BroadcastNoticeMessage("Drop Item!", noticeTime);
    if (Player* player = FirstPlayer()) LootManager::DropItem(player->Position(), 1, wantItem, true, 0.1f);
    wantItem = LootManager::GetLockedItemID();
}

// Works like DropItem, with `wantSkill` as the skill to drop next.
void DebugMenu::DropSkill() {
    GameUI::BroadcastNoticeMessage("Drop Skill!", noticeTime);
    if (Player* player = FirstPlayer()) LootManager::DropSkill(player->Position(), 1, wantSkill);
    wantSkill = LootManager::GetSkillID(false, false);
}

// The flag and the status bars' canvases are toggled on each call, while the rest of the screen is
// taken away once and not brought back here.
void DebugMenu::HideUI() {
    GameScreens::hideUI = !GameScreens::hideUI;
    for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
        if (const Ref<Canvas> canvas = bar ? bar->Get<Canvas>() : nullptr) canvas->SetEnabled(!canvas->Enabled());
    }
    // std::exchange returns the old value while setting the new one, so the code below runs at
    // most once for this menu.
    if (std::exchange(uiHidden, true) || !GameScreens::gameUI) return;
    const auto inDialog = [](const Graphic& graphic) {
        const Ref<SceneObject> parent = graphic.Object().Parent();
        // Spares a graphic named DialogBox and its direct children; graphics nested deeper are
        // disabled like the others.
        return graphic.Object().Name() == "DialogBox" || (parent && parent->Name() == "DialogBox");
    };
    // Inactive graphics are disabled as well, so activating their objects later does not by itself
    // make them show.
    for (const Ref<Graphic>& graphic : GameScreens::gameUI->GetAllInChildren<Graphic>(Inactive::Include)) {
        if (!inDialog(*graphic)) graphic->SetEnabled(false);
    }
    for (Player* player : Roster::LivePlayers()) {
        if (player->playerMarker) player->playerMarker->Disable();
    }
    for (const Ref<SceneObject>& boss : Roster::bosses) {
        if (!boss) continue;
        for (const Ref<EnemyHealthBar>& bar : boss->GetAllInChildren<EnemyHealthBar>(Inactive::Include)) {
            bar->Object().SetActive(false);
        }
    }
}

void DebugMenu::ForceCoop() {
    Roster::coopOn = !Roster::coopOn;
    Log::Info("Coop status: {}", Roster::coopOn);
    for (Player* player : Roster::LivePlayers()) {
        if (player->playerMarker) player->playerMarker->Activate();
    }
}

void DebugMenu::WrathOfTheDeveloper() {
    for (const Roster::Objects* list : {&Roster::allies, &Roster::enemies}) {
        // Loops over a copy of the list, because a death caused by TakeDamage may remove objects
        // from the roster and would otherwise invalidate the iteration.
        for (const Ref<SceneObject>& object : Roster::Objects(*list)) {
            const Ref<Entity> entity = object ? Entity::GetEntityFromObject(object.Get()) : nullptr;
            // Skips empty references, objects that are no entity and entities without health.
            if (!entity || !entity->health) continue;
            AttackInfo wrath;
            wrath.damage = 9999;
            wrath.skillID = "WrathOfDeveloper";
            entity->health->TakeDamage(wrath);
        }
    }
}

// Unlocks the skills that live players carry, either all of them or just those of Air and Earth.
// The signature form is unlocked where a skill has one.
void DebugMenu::UnlockSkills(bool onlyAirAndEarth) {
    for (Player* player : Roster::LivePlayers()) {
        for (const auto& [id, skill] : player->skillsDict) {
            if (!skill) continue;
            if (onlyAirAndEarth && skill->element != ElementType::Air && skill->element != ElementType::Earth) continue;
            skill->isUnlocked = true;
            if (skill->hasSignatureVariant) skill->signatureUnlocked = true;
        }
    }
    // Pushed once, after the skills of all players have been changed.
    GameDataManager::gameData.PushSkillData();
}

// Covers skills, outfits and items. Outfit data is pushed once after the loop, not once per
// outfit.
void DebugMenu::UnlockEverything() {
    UnlockSkills(false);
    for (const auto& [id, outfit] : Outfit::OutfitDict()) Outfit::UnlockOutfit(id, false);
    GameDataManager::gameData.PushOutfitData();
    UnlockAllItems();
}

void DebugMenu::UnlockAllItems() {
    // Bound by non-const reference, so the flag is written into the game data itself and not into
    // a copy.
    for (auto& [id, item] : GameDataManager::gameData.ItemDataDict()) item.isUnlocked = true;
}

void DebugMenu::UnlockAttackItems() {
    for (const auto& [id, item] : LootManager::completeItemDict()) {
        if (item->category != ItemCategory::Offense) continue;
        Item::IsUnlocked(id, true);
        Log::Info("the {} relic {} is unlocked", item->category, id);
    }
}

void DebugMenu::UnlockDefenseItems() {
    for (const auto& [id, item] : LootManager::completeItemDict()) {
        if (item->category != ItemCategory::Defense) continue;
        Item::IsUnlocked(id, true);
        Log::Info("the {} relic {} is unlocked", item->category, id);
    }
}

void DebugMenu::UnlockClothes() {
    for (const char* id : {"Hope", "Patience", "Pace", "Tempo", "Fury"}) Outfit::UnlockOutfit(id, true);
}

void DebugMenu::UnlockSomeSkillData() { UnlockSkills(true); }

void DebugMenu::PrintGameData() { GameDataManager::gameData.PrintData(); }

void DebugMenu::ClearSettings() {
    Log::Info("Settings cleared.");
    // Replaced by default settings and saved at once, so the old settings do not return with the
    // next load.
    GameDataManager::gameSettings = GameSettings();
    GameDataManager::SaveSettings();
}

void DebugMenu::ClearGameData() {
    Log::Info("All Data cleared.");
    GameDataManager::ResetAllData();
}

void DebugMenu::ToggleCameraLock() {
    CameraController* camera = GameScreens::cameraController;
    if (!camera) return;
    camera->disablePlayerTracking = !camera->disablePlayerTracking;
    // Tracking and lock are flipped together, and the lock position becomes the camera's present
    // one, so a locked camera stays where it was when the option was chosen.
    camera->lockToSpawnPos = !camera->lockToSpawnPos;
    camera->spawnPos = camera->Position();
}

void DebugMenu::DevHub() { LoadLevel("DevHub"); }

// Finds the merchant by object name in the loaded scene and moves the live players onto it. If
// there is no such object, or the scene is not a tier's, nobody moves.
void DebugMenu::GoTo(std::string_view merchant) const {
    const Ref<SceneObject> found = Scenes::Find(merchant);
    if (found && NextLevelLoader::InTierScene()) PlaceAllPlayers(found->Position());
}

void DebugMenu::GotoSpellStore() { GoTo("SkillMerchant"); }

void DebugMenu::GotoItemStore() { GoTo("ItemMerchant"); }

void DebugMenu::SpawnWardrobe() {
    if (Player* player = FirstPlayer()) Instantiate(WardrobeNpc::Template(), {.position = player->Position()});
}

// The portal is shown first, even when no enemy goes by that name. The enemy appears only if the
// name has an entry and its template is not null.
void DebugMenu::SpawnEnemy(const std::string& enemyName, Vec2 position) {
    SpawnPortal::Show(position, SpawnPortal::enemyColor, 1, true);
    const auto* found = Enemy::EnemyTemplateObjects().Find(enemyName);
    if (found && *found) Instantiate(*found, {.position = position});
}
