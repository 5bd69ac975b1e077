/*
 * Builds a grid of outfit buttons once, fills it anew each time a local player opens the wardrobe,
 * and turns touches into a preview or a change of outfit. The path runs from Activate through
 * LoadOutfits to UpdateOutfits and HandleOutfitOutlines; after that a button's click reaches
 * OutClick through the shared instance. One index links availableOutfitList, items and each
 * button, so the two lists must keep the same length and order. Deactivate ends the visit, whether
 * by the close button, by walking off or by a second touch, and returns the player to its default
 * state.
 */
#include "ui/room/wardrobe_touch.h"

#include "core/fsm/fsm.h"
#include "engine/animation/animator.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rules.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/build_messages.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "ui/hud/play_interface.h"
#include "ui/options/pause_menu.h"
#include "ui/room/wardrobe.h"

const ::Template* WardrobeTouchUI::Template() { return ::Template::Find("UI/WardrobeTouchUI"); }
const ::Template* WardrobeTouchUI::OutfitTemplate() { return ::Template::Find("UI/WardrobeUIOutfitTouch"); }

REGISTER_COMPONENT(WardrobeTouchUI);
REGISTER_COMPONENT(WardrobeUIOutfitTouch);

void WardrobeUIOutfitTouch::Awake() {
    btnClick = Get<Button>();
    btnClick->onClick.Add(this, &WardrobeUIOutfitTouch::ClickBtnFunc);
}

void WardrobeUIOutfitTouch::ClickBtnFunc() {
    // The button knows only its index and finds the wardrobe through the instance, so a click does
    // nothing when no wardrobe is registered.
    if (const Ref<WardrobeTouchUI> wardrobe = WardrobeTouchUI::Instance()) wardrobe->OutClick(index, *this);
}

bool WardrobeTouchUI::IfSame(const std::string& outfitID) {
    return std::ranges::any_of(Roster::activePlayers,
                               [&](const Ref<Player>& each) { return each && each->outfitID == outfitID; });
}

void WardrobeTouchUI::Awake() {
    // The first wardrobe to wake stays the instance; a later one does not replace it.
    if (!instance) instance = this;
    cancelBtn = Find<Button>("CloseButton");
    cancelBtn->onClick.Add(this, &WardrobeTouchUI::Deactivate);
}

void WardrobeTouchUI::Start() {
    BuildGrid();
    // Activate may already have run before Start, and then the open wardrobe must not be closed
    // again.
    if (!isActive) Deactivate();
}

void WardrobeTouchUI::BuildGrid() {
    // Both Start and Activate call this, whichever comes first. Without this check a second call
    // would append every outfit and button again.
    if (!items.empty()) return;
    for (const auto& [id, outfit] : Outfit::OutfitDict()) availableOutfitList.push_back(outfit);
    const Ref<SceneObject> grid = Find("BackgroundImage/Outfits");
    for (int index = 0; index < std::ssize(availableOutfitList); ++index) {
        const Ref<SceneObject> made = Instantiate(OutfitTemplate(), {.parent = grid.Get()});
        made->SetLocalScale(Vec3::One);
        const Ref<WardrobeUIOutfitTouch> button = made->Get<WardrobeUIOutfitTouch>();
        // The index points into availableOutfitList as well as items, so neither list may be
        // sorted or trimmed on its own afterwards.
        button->index = index;
        items.push_back({button, made->Find<Image>("Outfit"), made->Find<Image>("OutfitBG"),
                         made->Find<Image>("OutfitBGLocked"), made->Find<Image>("OutfitSelectEffect"),
                         made->Get<Animator>()});
    }
    if (const Ref<GridLayout> layout = grid->Get<GridLayout>()) layout->cell = {35, 40};
    for (const Ref<SceneObject>& picture : Find("BackgroundImage/PlayerImage")->Children()) {
        const Ref<Image> image = picture->Get<Image>();
        image->GetMaterial().outlineColor = curOutfitOutlineColor;
        playerImages.push_back(image);
    }
    infoTitleText = Find<Text>("BackgroundImage/InfoBox/TitleBg/TitleText");
    infoDescText = Find<Text>("BackgroundImage/InfoBox/MainText");
    TextManager::AddUIRef("", infoTitleText);
    TextManager::AddUIRef("", infoDescText);
}

// Only the player of this device may use it.
void WardrobeTouchUI::Activate(Player* givenPlayer, Vec2 position) {
    if (!givenPlayer || !BattleServerManager::IsLocalPlayer(givenPlayer->playerID)) return;
    BuildGrid();
    Object().SetActive(true);
    player = givenPlayer;
    LoadOutfits();
    // The pause button would show under its close button, and the players' panels under its top edge.
    isActive = true;
    PlayInterface::Cover(*this, PlayInterface::ForReader(player, Object()));
    activationPosition = position;
}

void WardrobeTouchUI::Deactivate() {
    // Start gets here without a player, so the state change is skipped then. An empty default
    // state name falls back to Idle.
    if (player && player->fsm)
        player->fsm->ChangeState(player->fsm->defaultStateName.empty() ? "Idle" : player->fsm->defaultStateName);
    player = nullptr;
    isActive = false;
    // Forgetting the last touched button makes the first touch of the next visit a preview, even
    // on the same outfit.
    currentClick = nullptr;
    PlayInterface::Uncover(*this);
    Object().SetActive(false);
}

void WardrobeTouchUI::Update() {
    if (!isActive || PauseMenuUI::HoldsInput()) return;
    // Walking more than maxDistance from the place given to Activate closes the wardrobe, as does
    // losing the player.
    if (!player || Distance(player->Position(), activationPosition) > maxDistance) Deactivate();
}

void WardrobeTouchUI::LoadOutfits() {
    const std::string current = player->playerData ? player->playerData->outfitName : player->outfitID;
    for (int index = 0; index < std::ssize(availableOutfitList); ++index) {
        const Outfit& outfit = *availableOutfitList[static_cast<size_t>(index)];
        // When no outfit matches, currentOutfitIndex keeps its earlier value, which is 0 at first.
        if (outfit.outfitID == current) currentOutfitIndex = index;
        OutfitItem& item = items[static_cast<size_t>(index)];
        if (outfit.unlocked)
            item.outfit->GetMaterial().paletteIndex = item.selection->GetMaterial().paletteIndex =
                static_cast<float>(outfit.outfitColorIndex);
        // Hiding these three for a locked outfit leaves the locked picture, which is not switched
        // here, to stand for it.
        for (const Ref<Image>& shown : {item.bg, item.outfit, item.selection})
            shown->Object().SetActive(outfit.unlocked);
    }
    UpdateOutfits(currentOutfitIndex);
    HandleOutfitOutlines(currentOutfitIndex);
}

void WardrobeTouchUI::UpdateOutfits(int index) {
    if (index < 0 || index >= std::ssize(availableOutfitList) || playerImages.empty()) return;
    const Outfit& outfit = *availableOutfitList[static_cast<size_t>(index)];
    // A locked outfit draws no new pose and hides each player picture below. An unlocked one
    // recolours just the picture drawn at random, the only one then shown.
    if (outfit.unlocked) {
        currentPlayerImageIndex = Random::Looks().Range(0, static_cast<int>(playerImages.size()));
        playerImages[static_cast<size_t>(currentPlayerImageIndex)]->GetMaterial().paletteIndex =
            static_cast<float>(outfit.outfitColorIndex);
    }
    for (int picture = 0; picture < std::ssize(playerImages); ++picture)
        playerImages[static_cast<size_t>(picture)]->Object().SetActive(outfit.unlocked &&
                                                                       picture == currentPlayerImageIndex);
    WardrobeUI::ShowOutfitInfo(outfit, *infoTitleText, *infoDescText);
}

void WardrobeTouchUI::HandleOutfitOutlines(int index) {
    for (int item = 0; item < std::ssize(items); ++item)
        items[static_cast<size_t>(item)].outfit->GetMaterial().outlineColor =
            item == index ? curOutfitOutlineColor : outfitOutlineColor;
}

void WardrobeTouchUI::OutClick(int index, WardrobeUIOutfitTouch& button) {
    if (!isActive) return;
    // Touching buttons 3, 5 and 5 in turn previews 3, previews 5 and then puts on 5: only a second
    // touch in a row on one button goes past this branch.
    if (currentClick != &button) {
        currentClick = &button;
        currentOutfitIndex = index;
        UpdateOutfits(index);
        HandleOutfitOutlines(index);
        return;
    }
    AssignOutfit(*availableOutfitList[static_cast<size_t>(index)], index);
    Deactivate();
}

void WardrobeTouchUI::AssignOutfit(const Outfit& outfit, int index) {
    // IfSame is asked first, so EquipOutfit is not tried for an outfit that an active player
    // wears. On either refusal nothing is saved or sent, yet OutClick still closes the wardrobe.
    if (IfSame(outfit.outfitID) || !player->EquipOutfit(outfit.outfitID)) return Sounds::PlayErrorAudio();
    Sounds::PlayConfirmAudio();
    if (const Ref<Animator> anim = items[static_cast<size_t>(index)].anim) anim->Play("Select", 0);
    GameDataManager::Save(true, true);
    BuildMessages::SocketSendChangeWardrobe(outfit.outfitID);
}
