#pragma once

#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class GraphicGroup;
class Image;
class InputDevice;
class PlayerInput;
class SceneObject;
class Sprite;
class Template;

// The bubble that shows which button to press. Each player has one, and things to be used take one from a pool.
class OverheadPrompt : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void Initialize(SceneObject* target, Shared<PlayerInput> device, float height, float xOffset = 0);
    // The last three choose what the first touch button shows meanwhile: its arcana, a speech bubble or a hand.
    void DisplayPrompt(std::string_view action = {}, bool loop = false, bool playIdle = false, bool showSkill = true,
                       bool showTalk = false, bool showHand = false);
    // With an action, only if that is the one on show.
    void HidePrompt(std::string_view conditional = {});
    // Asks a frozen player to shake the stick.
    void PlayShakeAnalog(float speed = 1);

private:
    // The picture of the button on show, for the device in use.
    void ShowPicture();
    // A player's card for an arcana or relic just gained rises over the player's head, where the prompt of whom the
    // player stands before may hang: the prompt waits behind it rather than peek out around it, and pops up as it goes.
    void WaitBehindCards();
    const Sprite* TouchPicture(std::string_view action, bool skill, bool talk, bool hand) const;

    Ref<Animator> anim;
    Ref<Image> paramButtonImage;
    Ref<SceneObject> bubble;
    Ref<GraphicGroup> group;
    Shared<PlayerInput> inputScheme;
    Ref<SceneObject> targetTransform;
    Vec2 offset;
    bool promptPlayed = false;
    bool popped = false;  // It came in with its pop rather than its bob or at rest.
    bool behindCard = false;
    // The first touch button shows this prompt's bubble or hand, which it must give back.
    bool holdsFirstButton = false;
    std::string currentDisplayButtonName;
    // What the picture was chosen for, so that it follows a change of device while the prompt shows.
    bool pictureSkill = true, pictureTalk = false, pictureHand = false;
    bool shownOnTouch = false;
    const InputDevice* shownDevice = nullptr;
};
