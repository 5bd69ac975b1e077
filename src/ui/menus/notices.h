#pragma once

#include <deque>
#include <optional>

#include "core/device_role.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/scroll_view.h"

class Animator;
class Button;
class Fields;
struct PointerEvent;
struct Rect;
class Text;

// A banner that shows notices for a while, one after the other.
class GlobalDialog : public Component {
public:
    struct GlobalNotice {
        std::string uiTextID;
        float duration = 0;
    };

    static Ref<GlobalDialog> Instance() { return instance; }
    // A duplicate is a key that is on the screen, and not yet on its way off it, or waiting.
    static void Display(std::string_view uiTextID, float duration, bool skipDuplicates = false);
    // Takes that notice off the screen, as it would once its time is up, and out of those that wait; true if it was
    // either.
    static bool Withdraw(std::string_view uiTextID);

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void DisplayImmediate(std::string_view uiTextID, float duration);
    // Removes the notice on the screen. Those that wait stay.
    void Reset();
    // Whether a notice is on the screen, or on its way on or off it.
    bool Showing() const { return noticeActive; }

    // Where a notice stands in its place at the top, in screen pixels, whether or not one shows; nothing before it is
    // set up. A screen laid over the game that keeps clear of the notice keeps clear of that.
    std::optional<Rect> PlaceAtTop() const;

    std::string currentUITextID;

private:
    // Puts the notice where the clips slide it, at the top or at the foot.
    void Place();
    // Whether a way on, on the screen or coming onto it, would lie under the notice at the top, or at the foot.
    std::pair<bool, bool> WaysUnder(float footTop) const;

    static inline Ref<GlobalDialog> instance;

    Ref<Animator> anim;
    Ref<Text> noticeText;
    Ref<SceneObject> slide, banner;
    bool atFoot = false;
    float inPlace = 1;  // how far it stands in at its end, as it goes from one end to the other
    Stopwatch noticeTimer{1};
    std::deque<GlobalNotice> noticeQueue;
    bool noticeActive = false, hideAnimPlaying = false;
};

// Asks whether to skip a scene, with the game frozen meanwhile.
class SelectDialogManager : public Component {
public:
    static Ref<SelectDialogManager> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    // Yes runs the action before the dialog closes.
    void Show(std::function<void()> onYes);
    void Hide();
    bool Displayed() const { return displayed; }

private:
    static inline Ref<SelectDialogManager> instance;

    Ref<Button> yesBtn, noBtn;
    bool displayed = false;
};

// Says that the other device is lost. Any press then leads to the title screen. While the partner says nothing for
// a while, it says that the partner is not answering, and the game waits until it answers again or the player chooses
// to go on alone, which lets the partner go as if it were lost.
class DisconnectUI : public Component {
public:
    // How long a partner may say nothing before it is shown as not answering, in real seconds.
    static constexpr float partnerSilentSeconds = 10;

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void ShowDisconnect();
    void BackToTitle();
    // Stops waiting for a partner that is not answering.
    void GoOnAlone();
    bool ShowsPartnerSilent() const { return silentPanel->IsActiveSelf(); }

    // This device's role at the last scene change; the role itself is gone by the time that the notice shows.
    static inline NETWORKSTATE lastState = NETWORKSTATE::NONE;

private:
    void WatchPartner();
    void ShowPartnerSilent(bool shown);

    Ref<SceneObject> showPanel, silentPanel;
    Ref<Text> disconnectedText;
    Ref<Button> goOnAloneBtn;
    bool frozeForSilence = false;
    // Whether the button that answers the notice went down while it was up.
    bool pressedOnNotice = false;
};

// A scroll view that only code, its bar and the wheel move.
class DisabledDragScrollRect : public ScrollView {
public:
    void OnBeginDrag(const PointerEvent&) override {}
    void OnDrag(const PointerEvent&) override {}
    void OnEndDrag(const PointerEvent&) override {}
};
