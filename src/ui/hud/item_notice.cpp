/*
 * Display only puts a notice in the queue. LateUpdate keeps the card over its parent and takes one
 * notice from the front whenever the running animation is far enough along, and Show fills the
 * card and starts the next animation. When an animation has ended and nothing waits, the canvas
 * goes off, and ShownArea takes that as its sign that nothing is covered.
 */
#include "ui/hud/item_notice.h"

#include <algorithm>

#include "core/animation/animation_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "player/player.h"

const ::Template* NewItemNoticeUI::Template() { return ::Template::Find("UI/NewItemNotice"); }

REGISTER_COMPONENT(NewItemNoticeUI);

void NewItemNoticeUI::Bind(Fields& f) {
    f("yOffset", yOffset)("canvas", canvas)("arcanaFrontSprite", arcanaFrontSprite);
    f("arcanaFrontSigSprite", arcanaFrontSigSprite)("arcanaFrontEmpoweredSprite", arcanaFrontEmpoweredSprite);
}

void NewItemNoticeUI::Awake() {
    anim = Get<Animator>();
    group = Get<GraphicGroup>();
    itemBGImage = Find<Image>("ItemIconBG");
    skillBGImage = Find<Image>("SkillIconBG");
    iconImage = Find<Image>("Icon");
    useKeyImage = Find<Image>("UseKey");
    nameText = Find<Text>("NameContainer/Name");
    nameContainer = Find("NameContainer");
    // Read before the text is fitted to the language, so that Show can multiply the untouched
    // scale each time instead of building on an earlier result.
    nameScale = nameText->Object().LocalScale();
    TextManager::SetUITextByScale(nameText);
    canvas->SetEnabled(false);
}

void NewItemNoticeUI::Display(std::string objName, const Sprite* iconSprite, const Sprite* useKeySprite, bool isSkill,
                              bool isSignature, bool isEmpowered, bool acquired) {
    // Names alone are compared, so a waiting gain and a new loss of the same name count as one
    // notice.
    if (std::ranges::any_of(noticeQueue, [&](const NoticeObject& queued) { return queued.objName == objName; })) return;
    noticeQueue.push_back({std::move(objName), iconSprite, useKeySprite, isSkill, isSignature, isEmpowered, acquired});
}

std::optional<Rect> NewItemNoticeUI::ShownArea() const {
    if (!canvas->Enabled() || (group && group->alpha <= 0)) return std::nullopt;
    // Show switches on exactly one of the two frames, so the skill frame's state tells which one
    // to measure.
    const Image& frame = skillBGImage->Object().IsActiveSelf() ? *skillBGImage : *itemBGImage;
    return frame.GetLayout().WorldArea().Joined(Layout::Of(*nameContainer).WorldArea());
}

bool NewItemNoticeUI::AnyCovers(const Rect& inWorld) {
    return std::ranges::any_of(Roster::LivePlayers(), [&](const Player* player) {
        // A player without a card is treated like one whose card is hidden.
        const std::optional<Rect> card = player->newItemNoticeUI ? player->newItemNoticeUI->ShownArea() : std::nullopt;
        return card && card->Overlaps(inWorld);
    });
}

void NewItemNoticeUI::LateUpdate() {
    // Without a parent the card stays where it is, but its queue still runs.
    if (parentTrans) {
        const Vec3 at = parentTrans->Position3();
        Object().SetPosition(Vec3(at.x, at.y + yOffset, at.z));
    }
    // The next one comes in while the last is still fading.
    if (AnimPlayed(anim, 0.8f) && !noticeQueue.empty()) {
        Show(noticeQueue.front());
        noticeQueue.pop_front();
        // Leaving here keeps the check below from switching off the card that has just been shown,
        // as the queue may now be empty.
        return;
    }
    if (canvas->Enabled() && AnimPlayed(anim) && noticeQueue.empty()) canvas->SetEnabled(false);
}

void NewItemNoticeUI::Show(const NoticeObject& notice) {
    canvas->SetEnabled(true);
    // In the language's font and at its scale of the template's size, whatever it was when the last notice showed.
    nameText->SetFont(TextManager::CurrentFontOptions().font);
    nameText->Object().SetLocalScale(nameScale * TextManager::CurrentFontSizeMultiplier());
    nameText->SetText(notice.objName);
    // A notice without a picture hides the icon, so that no empty image is drawn.
    iconImage->Object().SetActive(notice.iconSprite != nullptr);
    iconImage->sprite = notice.iconSprite;
    useKeyImage->sprite = notice.useKeySprite;
    useKeyImage->Object().SetActive(false);

    skillBGImage->Object().SetActive(notice.isSkill);
    itemBGImage->Object().SetActive(!notice.isSkill);
    if (notice.isSkill) {
        // Signature is tested first, so a notice with both flags gets the signature front.
        skillBGImage->sprite = notice.isSignature   ? arcanaFrontSigSprite
                               : notice.isEmpowered ? arcanaFrontEmpoweredSprite
                                                    : arcanaFrontSprite;
    }
    // A gain ends here without a sound; the sounds below are for losses.
    if (notice.acquired) return anim->Play(notice.isSkill ? "SkillAcquired" : "ItemAquired", 0);  // as stored
    anim->Play(notice.isSkill ? "SkillLost" : "ItemLost", 0);
    Sounds::PlayAudio(notice.isSkill ? "LostArcana" : "LostRelic");
}
