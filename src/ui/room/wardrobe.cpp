/*
 * Lays the outfits out in a ring and turns it so that the chosen one stands at the top, with a
 * larger picture and a description beside it. Start makes one ring item per outfit, in the same
 * order as the outfit list, so a single index serves for both. Activate places the ring at the
 * outfit the player wears. After that each frame of Update either carries on a turn or reads
 * input: a step sets a new target angle, and Confirm equips the chosen outfit. The current angle,
 * the target angle and the direction are shared between the stepping and the turning.
 */
#include "ui/room/wardrobe.h"

#include <cmath>

#include "core/fsm/fsm.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/build_messages.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "ui/hud/play_interface.h"
#include "ui/options/pause_menu.h"

const ::Template* WardrobeUI::Template() { return ::Template::Find("UI/WardrobeUI"); }
const ::Template* WardrobeUI::OutfitTemplate() { return ::Template::Find("UI/WardrobeUIOutfit"); }

REGISTER_COMPONENT(WardrobeUI);

namespace {

constexpr float stickDeadRange = 0.35f;
constexpr int none = 0, left = 3, right = 4;

float Degrees(float radians) { return radians * 180 / WardrobeUI::pi; }

}  // namespace

// Only sideways movement counts. The limits themselves are still neutral: 0.35 gives none, and
// anything above it gives right.
int WardrobeUI::GetInputDirection(float x, [[maybe_unused]] float y) {
    return x > stickDeadRange ? right : x < -stickDeadRange ? left : none;
}

// The list, its size and the angle step have to be ready before SetObjectReferences, which builds
// the ring from them. Eight outfits give a step of 45 degrees; an empty list gives 0 instead of a
// division by zero.
void WardrobeUI::Start() {
    ActionsController::Instance().OnTouchCallBack.Add(this, &WardrobeUI::OnActiveTouchDevice);
    availableOutfitList = Outfit::OutfitDict().Values();
    totalOutfitCount = static_cast<int>(availableOutfitList.size());
    angleIncrement = totalOutfitCount > 0 ? 2 * pi / static_cast<float>(totalOutfitCount) : 0;
    SetObjectReferences();
    Deactivate();
}

void WardrobeUI::OnDestroy() {
    // The callback holds this object, so it has to be taken off before the object is gone.
    ActionsController::Instance().OnTouchCallBack.Remove(this, &WardrobeUI::OnActiveTouchDevice);
}

void WardrobeUI::SetObjectReferences() {
    anim = Get<Animator>();
    outfitTrans = Find("Outfits");
    playerImageTrans = Find("PlayerImage");
    // The children are alternative pictures of the player, of which UpdateOutfits shows one at
    // most.
    for (const Ref<SceneObject>& picture : playerImageTrans->Children()) {
        const Ref<Image> image = picture->Get<Image>();
        image->GetMaterial().outlineColor = curOutfitOutlineColor;
        playerImages.push_back(image);
    }
    infoTitleText = Find<Text>("InfoBox/Image/TitleText");
    infoDescText = Find<Text>("InfoBox/MainText");
    TextManager::AddUIRef("", infoTitleText);
    TextManager::AddUIRef("", infoDescText);
    // Clockwise round the ring from the top.
    for (int k = 0; k < totalOutfitCount; ++k) {
        // With four outfits the angles are 90, 0, -90 and -180 degrees: top, right, bottom and
        // left.
        const float angle = pi / 2 - static_cast<float>(k) * angleIncrement;
        const Ref<SceneObject> made = Instantiate(OutfitTemplate(), {.parent = outfitTrans});
        made->SetName(Format("Outfit{}", k));
        made->SetLocalScale(Vec3::One);
        Layout::Of(*made).SetAt(Vec2(std::cos(angle), std::sin(angle)) * ringRadius);
        items.push_back({made, made->Find<Image>("Outfit"), made->Find<Image>("OutfitBG"),
                         made->Find<Image>("OutfitBGLocked"), made->Find<Image>("OutfitSelectEffect"),
                         made->Get<Animator>()});
    }
    targetAngle = currentAngle;
    rotationOrientation = 0;
}

void WardrobeUI::Activate(Player* givenPlayer, Vec2 position) {
    if (!givenPlayer) return;
    // Start ends in Deactivate, which clears the player and isActive, so it has to be over before
    // they are set below.
    EnsureStarted();  // Made this frame, it has not had its first yet.
    player = givenPlayer;
    inputDev = givenPlayer->inputDevice;
    activationPosition = position;
    isActive = true;
    Object().SetActive(true);
    // The cooldown bar would show through the foot of the panel. It takes half the view, and leaves the corners be;
    // on a wide screen it reaches over the first player's panel and the money, which go while it is open.
    PlayInterface::Cover(*this, {.cornerButtons = false, .frame = &Object()});
    LoadOutfits();
}

void WardrobeUI::Deactivate() {
    // On the call from Start there is no player yet, and so no state to change.
    if (player) {
        player->fsm->ChangeState(player->fsm->defaultStateName);
    }
    isActive = false;
    PlayInterface::Uncover(*this);
    player = nullptr;
    inputDev = {};
    Object().SetActive(false);
}

void WardrobeUI::OnActiveTouchDevice(bool controlsShown) {
    // The wardrobe closes as soon as the touch controls appear.
    if (controlsShown && isActive) Deactivate();
}

void WardrobeUI::LoadOutfits() {
    currentOutfitID = player->playerData ? player->playerData->outfitName : "";
    for (int k = 0; k < totalOutfitCount; ++k) {
        // If no outfit matches, the index keeps its earlier value.
        if (availableOutfitList[static_cast<size_t>(k)]->outfitID == currentOutfitID) currentOutfitIndex = k;
    }
    for (size_t k = 0; k < items.size(); ++k) {
        const Outfit& outfit = *availableOutfitList[k];
        const float palette = static_cast<float>(outfit.unlocked ? outfit.outfitColorIndex : lockedPalette);
        items[k].outfit->GetMaterial().paletteIndex = items[k].selection->GetMaterial().paletteIndex = palette;
        // For a locked outfit these three are hidden, which leaves its locked background, a
        // picture that is not switched here.
        for (const Ref<Image>& shown : {items[k].bg, items[k].outfit, items[k].selection}) {
            shown->Object().SetActive(outfit.unlocked);
        }
    }
    // Both angles are set at once, so the ring opens already in place. For index 2 of 8 the angle
    // is 2 * 45 + 90 = 180 degrees; HandleSelectionRotation takes off 90, and the remaining
    // quarter turn brings that item from the right to the top.
    targetAngle = currentAngle = angleIncrement * static_cast<float>(currentOutfitIndex) + pi / 2;
    rotationOrientation = 0;
    HandleSelectionRotation(currentAngle, currentOutfitIndex);
    UpdateOutfits(currentOutfitIndex);
    HandleOutfitOutlines(currentOutfitIndex);
}

void WardrobeUI::HandleSelectionRotation(float angle, int index) {
    const float turn = Degrees(angle) - 90;
    outfitTrans->SetLocalAngle(turn);
    for (size_t k = 0; k < items.size(); ++k) {
        // The pictures are turned back by as much as the ring is turned, so they stay upright
        // while their places move round.
        for (const Ref<Image>& picture : {items[k].outfit, items[k].selection, items[k].bg, items[k].locked}) {
            picture->Object().SetLocalAngle(-turn);
        }
        items[k].obj->SetLocalScale(Vec3::One * (static_cast<int>(k) == index ? 1.0f : 0.75f));
    }
}

void WardrobeUI::UpdateOutfits(int index) {
    if (index < 0 || index >= totalOutfitCount || playerImages.empty()) return;
    const Outfit& outfit = *availableOutfitList[static_cast<size_t>(index)];
    // A locked outfit picks no new picture, and the loop below hides them all, so its looks are
    // not given away.
    if (outfit.unlocked) {
        currentPlayerImageIndex = Random::Looks().Range(0, static_cast<int>(playerImages.size()));
        Log::Info("currentPlayerImageIndex : {}", currentPlayerImageIndex);
        playerImages[static_cast<size_t>(currentPlayerImageIndex)]->GetMaterial().paletteIndex =
            static_cast<float>(outfit.outfitColorIndex);
    }
    for (size_t i = 0; i < playerImages.size(); ++i) {
        playerImages[i]->Object().SetActive(outfit.unlocked && static_cast<int>(i) == currentPlayerImageIndex);
    }
    const Vec2 scale = playerImageTrans->LocalScale();
    // The absolute value drops the last mirroring, so the new sign alone decides which way the
    // picture faces.
    playerImageTrans->SetLocalScale(Vec2(std::abs(scale.x) * (Random::Looks().Value() > 0.5f ? -1 : 1), scale.y));
    LoadInfo(outfit);
}

void WardrobeUI::HandleOutfitOutlines(int index) {
    for (size_t k = 0; k < items.size(); ++k) {
        items[k].outfit->GetMaterial().outlineColor =
            static_cast<int>(k) == index ? curOutfitOutlineColor : outfitOutlineColor;
    }
}

void WardrobeUI::ShowOutfitInfo(const Outfit& outfit, Text& title, Text& text) {
    if (!outfit.unlocked) {
        title.SetText(TextManager::GetUIText("wardrobeUI-outfitLockedTitle"));
        text.SetText(TextManager::GetUIText("wardrobeUI-outfitLockedText"));
        return;
    }
    title.SetText(TextManager::GetOutfitName(outfit.outfitID));
    // The normal outfit shows question marks in place of a description.
    text.SetText(outfit.outfitID == Outfit::normalID ? "????" : outfit.GetDescription());
}

void WardrobeUI::LoadInfo(const Outfit& outfit) { ShowOutfitInfo(outfit, *infoTitleText, *infoDescText); }

void WardrobeUI::Update() {
    // The turn comes before everything else, so no input is read until the ring has arrived.
    if (Turning()) {
        currentAngle += Time::Delta() * rotationSpeed * static_cast<float>(rotationOrientation);
        // A frame may step past the target, so the test depends on the direction and the angle is
        // then set exactly to the target. Without a direction the angle could not move at all, so
        // that case also ends the turn.
        if ((rotationOrientation > 0 && currentAngle >= targetAngle) ||
            (rotationOrientation < 0 && currentAngle <= targetAngle) || rotationOrientation == 0) {
            currentAngle = targetAngle;
            rotationOrientation = 0;
            // The large picture and the description change only on arrival. The sizes and outlines
            // below follow the new index from the first frame of the turn.
            UpdateOutfits(currentOutfitIndex);
        }
        HandleSelectionRotation(currentAngle, currentOutfitIndex);
        HandleOutfitOutlines(currentOutfitIndex);
        return;
    }
    if (!isActive || PauseMenuUI::HoldsInput()) return;
    if (!player || (player->Position() - activationPosition).Length() > maxDistance) return Deactivate();
    HandleOutfitSelection();
    if (!inputDev) return;
    if (inputDev->GetButtonDown("Confirm")) {
        AssignOutfit(*availableOutfitList[static_cast<size_t>(currentOutfitIndex)], currentOutfitIndex);
    } else if (inputDev->GetButtonUp("Cancel")) {
        Deactivate();
    }
}

void WardrobeUI::HandleOutfitSelection() {
    // Without an input device this counts as a released stick, which also stops the repeat timers.
    const float x = inputDev ? inputDev->GetMoveVector().x : 0;
    currentOutfitIndex = GetNavigationIndex(currentOutfitIndex, GetInputDirection(x, 0));
}

int WardrobeUI::GetNavigationIndex(int index, int direction) {
    // Letting go stops both timers, so the next push acts at once and counts as a first step
    // again.
    if (direction == none) {
        initNavDelayReset = true;
        navTimer.SetIsRunning(false);
        autoNavTimer.SetIsRunning(false);
        return index;
    }
    // While the stick is held, a step waits for the timer started by the one before. The first
    // step after a release starts navTimer and later ones start autoNavTimer, so the first wait
    // can differ from the rest.
    if (navTimer.IsRunning() || autoNavTimer.IsRunning() || totalOutfitCount == 0) return index;
    int next = index;
    if (direction == right) {
        rotationOrientation = 1;
        // The angle is not wrapped along with the index. Going right from the last of 8 outfits,
        // the target goes from 405 to 450 degrees while the index returns to 0, so the ring moves
        // on by one step instead of spinning all the way back.
        targetAngle += angleIncrement;
        next = index + 1 >= totalOutfitCount ? 0 : index + 1;
    } else if (direction == left) {
        rotationOrientation = -1;
        targetAngle -= angleIncrement;
        next = index - 1 < 0 ? totalOutfitCount - 1 : index - 1;
    }
    // With a single outfit the step wraps round to itself; the target is put back so that the ring
    // does not turn.
    if (next == index) {
        targetAngle = currentAngle;
        rotationOrientation = 0;
        return index;
    }
    Sounds::PlayAudio("MenuMove", 1, true);
    (std::exchange(initNavDelayReset, false) ? navTimer : autoNavTimer).SetIsRunning(true);
    return next;
}

void WardrobeUI::AssignOutfit(const Outfit& outfit, int index) {
    // An outfit that is in use is refused before EquipOutfit is tried. Either refusal plays the
    // error sound and leaves the wardrobe open, with nothing sent or saved.
    if (Outfit::OutfitIsInUse(outfit.outfitID, player->playerID) || !player->EquipOutfit(outfit.outfitID)) {
        return Sounds::PlayErrorAudio();
    }
    Sounds::PlayConfirmAudio();
    items[static_cast<size_t>(index)].anim->Play("Select", 0);
    BuildMessages::SocketSendChangeWardrobe(outfit.outfitID);
    // Saved only after the outfit has been equipped, so that the save can hold the new choice.
    GameDataManager::Save(true, true);
}
