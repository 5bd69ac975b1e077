/*
 * Keeps a prompt at its target and pictures the button for an action, on touch or on another
 * device. DisplayPrompt stores the action and the picture flags, activates the object, has
 * ShowPicture choose the sprite and may start a clip. LateUpdate chooses the sprite again from
 * those stored values when the device changes. PlayShakeAnalog borrows the same image for a fixed
 * stick sprite. HidePrompt resets the flags, so that the next DisplayPrompt plays its clip again.
 */
#include "ui/hud/overhead_prompt.h"

#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/game_screens.h"
#include "input/actions_controller.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/item_notice.h"

// The leading :: reaches the global class, which this function's own name hides inside
// OverheadPrompt.
const ::Template* OverheadPrompt::Template() { return ::Template::Find("UI/OverheadPrompt"); }

REGISTER_COMPONENT(OverheadPrompt);

void OverheadPrompt::Awake() {
    anim = Get<Animator>();
    paramButtonImage = Find<Image>("Canvas/ParamOption/Image");
    bubble = Find("Canvas/ParamOption");
    group = Find("Canvas")->Get<GraphicGroup>();
    Scenes::Loaded().Add(this, [this] { HidePrompt(); });
    Object().SetActive(false);
}

void OverheadPrompt::Initialize(SceneObject* target, Shared<PlayerInput> device, float height, float xOffset) {
    targetTransform = target;
    inputScheme = std::move(device);
    offset = {xOffset, height};
}

void OverheadPrompt::LateUpdate() {
    if (targetTransform) SetPosition(targetTransform->Position() + targetTransform->DrawOffset() + offset);
    WaitBehindCards();
    // The stick's sprite is set once by PlayShakeAnalog and matches no button, so a change of
    // device must not let ShowPicture replace it.
    if (currentDisplayButtonName == "ShakeAnalog") return;
    if (ActionsController::Instance().IsTouchMode() != shownOnTouch || &Input::ActiveDevice() != shownDevice)
        ShowPicture();
}

void OverheadPrompt::DisplayPrompt(std::string_view action, bool loop, bool playIdle, bool showSkill, bool showTalk,
                                   bool showHand) {
    if (GameScreens::hideUI) return;
    ActionsController& touch = ActionsController::Instance();
    currentDisplayButtonName = action;
    std::tie(pictureSkill, pictureTalk, pictureHand) = std::tuple(showSkill, showTalk, showHand);
    Object().SetActive(true);
    ShowPicture();
    touch.IfShowInteract(true);
    if (playIdle) return;
    // Repeated calls while the prompt shows may change the picture but do not restart the clip;
    // only HidePrompt clears the flag.
    if (!std::exchange(promptPlayed, true)) {
        anim->Play(loop ? "PromptLoop" : "Prompt", 0);
        popped = !loop;
    }
    if (action != "Interact") return;
    touch.ShowSkill0Sprite(showSkill, showTalk, showHand);
    // True only when a bubble or hand took the button: an arcana picture that exists wins over
    // both. With showSkill and showTalk set but no skill0Sprite, the bubble counts and the flag is
    // set.
    holdsFirstButton = !(showSkill && touch.skill0Sprite) && (showTalk || showHand);
}

// A prompt that the pool takes back unseen gives the first button back all the same.
void OverheadPrompt::OnDisable() {
    if (std::exchange(holdsFirstButton, false)) ActionsController::Instance().ShowSkill0Sprite(true);
}

void OverheadPrompt::WaitBehindCards() {
    const bool behind = NewItemNoticeUI::AnyCovers(Layout::Of(*bubble).WorldArea());
    // The exchange stores the new state and yields the old one, so the rest runs only in the frame
    // when a card arrives or leaves.
    if (behind == std::exchange(behindCard, behind)) return;
    // Fading by alpha leaves the object active, so HidePrompt still finds it on show and can close
    // it behind the card.
    group->alpha = behind ? 0 : 1;
    if (!behind && popped) anim->Play("Prompt", 0);
}

void OverheadPrompt::ShowPicture() {
    shownOnTouch = ActionsController::Instance().IsTouchMode();
    shownDevice = &Input::ActiveDevice();
    const std::string_view action = currentDisplayButtonName;
    // Sprites for other devices go by slot names, so "Skill2" is looked up as "Slot2".
    paramButtonImage->sprite = shownOnTouch
                                   ? TouchPicture(action, pictureSkill, pictureTalk, pictureHand)
                                   : GameUI::GetInputSprite(inputScheme.get(), Replace(action, "Skill", "Slot"));
}

const Sprite* OverheadPrompt::TouchPicture(std::string_view action, bool skill, bool talk, bool hand) const {
    const ActionsController& touch = ActionsController::Instance();
    if (action == "Interact" && skill) return touch.skill0Sprite ? touch.skill0Sprite : touch.handSprite;
    if (action == "Interact" && (talk || hand)) return talk ? touch.talkSprite : touch.handSprite;
    // A skill's own button, or else the one that confirms.
    const int slot = action.empty() ? 1 : ParseInt(action.substr(action.size() - 1)).value_or(1);
    // The slot is read from the last character: "Skill2" gives 2, while "Interact" ends in no
    // digit and falls back to 1. One character cannot give a negative number, so only the upper
    // bound is checked.
    const Ref<TouchButton> button = slot < ActionsController::buttonCount ? touch.skills[slot] : nullptr;
    return button ? button->Find<SpriteRenderer>("icon")->sprite : nullptr;
}

void OverheadPrompt::HidePrompt(std::string_view conditional) {
    if (!Object().IsActiveSelf() || (!conditional.empty() && conditional != currentDisplayButtonName)) return;
    promptPlayed = popped = false;
    // Undoes the speed that PlayShakeAnalog may have set, which would otherwise carry over to the
    // next prompt's clip.
    anim->SetSpeed(1);
    Object().SetActive(false);
    ActionsController::Instance().IfShowInteract(false);
    ActionsController::Instance().ShowSkill0Sprite(true);
}

void OverheadPrompt::PlayShakeAnalog(float speed) {
    if (GameScreens::hideUI) return;
    currentDisplayButtonName = "ShakeAnalog";
    popped = false;
    Object().SetActive(true);
    paramButtonImage->sprite = Sprite::Find("UI/Gamepad/Stick");
    anim->SetSpeed(speed);
    anim->Play("ShakeAnalog", 0);
}
