#pragma once

#include <deque>

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class Image;
class Sprite;
class Text;

// The banner at the top of the screen that announces what was unlocked for good: an arcana, a signature, a relic,
// an outfit or an achievement. Requests wait their turn; one of them shows for 1.5 s. It hangs below the foes' bars
// and the floor summary's title, and waits while the bar of a foe just beaten still shows.
class UnlockNotifier : public Component {
public:
    NESTED_ENUM(NoticeType, Spell, Signature, Relic, Outfit, Achievement);

    struct NoticeVars {
        std::string noticeID, headerMsg, infoMsg;
        const Sprite* iconSprite = nullptr;
        NoticeType noticeType = NoticeType::Spell;
    };

    static Ref<UnlockNotifier> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string&) override { Clear(); }

    void Notify(const std::string& id, NoticeType type);
    bool NoticeIsActive() const { return noticeIsActive; }

    std::deque<NoticeVars> noticeQueue;

private:
    void Clear();
    void ShowNext();
    void SetBanner(const NoticeVars& notice);
    void KeepClearOfTop();

    static inline Ref<UnlockNotifier> instance;

    const Sprite* arcanaSprite = nullptr;
    const Sprite* arcanaSigSprite = nullptr;
    Ref<Animator> anim;
    Ref<Image> arcanaImage, relicImage, achievementIconImage, outfitImage, outfitIconImage, iconImage;
    Ref<Text> headerText, infoText;
    bool playAnimation = false, animationComplete = true, noticeIsActive = false, displayTimeStarted = false;
    // How long one shows once in, in real seconds, and how much of that is left.
    static constexpr float displayTime = 1.5f;
    float displayLeft = 0;
    float dropped = 0;        // How far the banner hangs lower than at the top of the screen.
    bool belowPanels = true;  // It may hang below the players' panels: no title stood in the middle as it came in.
};
