#pragma once

#include <optional>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

class Animator;
class Image;
class Routine;
class SceneObject;
class Text;

// How an announcement looks and how long it stays.
struct AnnounceStyle {
    float duration = 0;  // For how long it is held.
    int fontSize = 60;
    Color textColor, lineColor;
    bool showUnderline = true;
    float animSpeed = 1, startingFrame = 0;
    bool numberMode = false;  // A digit of a countdown.
    Color outlineColor = Color::Clear;
    Vec3 lineScale = Vec3::One;
    Color underlineOutlineColor = Color::Clear;
    float delayTime = 0;
    bool showBand = true;  // The dark band behind it; a call in the thick of a fight goes without, to hide less of it.
    // Hung from the top of the screen, below a boss's bar and the timed notice, rather than in the middle, where a call
    // in the thick of a fight would cover the boss and the players.
    bool high = false;
};

// Puts a large title in the middle of the screen, or a call near its top. A new one takes the place of the last.
class StageTitleUI : public Component {
public:
    static constexpr Color redOutlineColor{0.3f, 0.1f, 0.1f, 0.5f}, yellowOutlineColor{0.6f, 0.41f, 0.2f, 1},
        yellowColor{0.93f, 0.85f, 0.4f, 1};
    static constexpr Vec3 thickLineScale{1, 5, 1}, thickLongLineScale{1.15f, 5, 1}, longLineScale{1.35f, 1.2f, 1},
        slightlyLongLineScale{1.15f, 1.2f, 1};

    void Awake() override;
    void LateUpdate() override;

    void Announce(std::string text, const AnnounceStyle& style = {});
    // Without a text, each has its own.
    void AnnounceVictory(std::string text = {});
    void AnnounceFight(std::string text = {});
    void AnnounceCombo(int comboCount);
    void StopAnnounce();
    bool AnimIsPlaying(float threshold = 1) const;
    // Where a call hung from the top covers the screen while it shows, in screen pixels, so that the camera keeps the
    // boss and the players out from under it as it does from under the bars.
    std::optional<Rect> CallArea() const;
    // Where a title in the middle of the screen shows, in screen pixels, while it does.
    std::optional<Rect> TitleArea() const;

    // How far the underline moves down under a large title, in font pixels.
    static inline int largeFontLineOffset = 20;

private:
    Routine Announcement(std::string text, AnnounceStyle style);
    void Dress(const std::string& text, const AnnounceStyle& style);
    // Sets the title at that size, or smaller where its text would not fit its box; gives the size set.
    int FitFontSize(int fontSize);
    // Spans the band under the title and its underline.
    void FitBand(bool shown);
    static constexpr float bandSideRoom = 14;  // between the text's ends and the band's

    Ref<Animator> anim;
    Ref<Text> stageTitleText;
    Ref<Image> stageTitleUnderline, band;
    Ref<SceneObject> title;
    Vec2 ogUnderlinePos, ogTitleAt;
    Anchor ogTitleAnchor;
    int announcementCount = 0;
    bool calling = false;
    Color textColor, outlineColor;  // as the announcement dresses it
};
