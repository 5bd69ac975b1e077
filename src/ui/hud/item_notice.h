#pragma once

#include <deque>
#include <optional>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Canvas;
class Fields;
class GraphicGroup;
class Image;
class SceneObject;
class Sprite;
class Template;
class Text;

// The card that rises over a player for each arcana or relic gained or lost, one after another.
class NewItemNoticeUI : public Component {
public:
    struct NoticeObject {
        std::string objName;
        const Sprite* iconSprite = nullptr;
        const Sprite* useKeySprite = nullptr;
        bool isSkill = false, isSignature = false, isEmpowered = false;
        bool acquired = true;  // Gained, or else lost.
    };

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    // Dropped when a notice of the same name is already waiting; the one on screen does not count.
    void Display(std::string objName, const Sprite* iconSprite, const Sprite* useKeySprite, bool isSkill,
                 bool isSignature, bool isEmpowered, bool acquired);
    // What the card covers in the world while it shows: its frame and its name.
    std::optional<Rect> ShownArea() const;
    // Whether a player's card shows over that part of the world.
    static bool AnyCovers(const Rect& inWorld);

    float yOffset = 2.75f;
    Ref<SceneObject> parentTrans;
    std::deque<NoticeObject> noticeQueue;

private:
    void Show(const NoticeObject& notice);

    const Sprite* arcanaFrontSprite = nullptr;
    const Sprite* arcanaFrontSigSprite = nullptr;
    const Sprite* arcanaFrontEmpoweredSprite = nullptr;
    Ref<Animator> anim;
    Ref<Canvas> canvas;
    Ref<GraphicGroup> group;
    Ref<Image> itemBGImage, skillBGImage, iconImage, useKeyImage;
    Ref<Text> nameText;
    Ref<SceneObject> nameContainer;
    Vec2 nameScale{1, 1};
};
