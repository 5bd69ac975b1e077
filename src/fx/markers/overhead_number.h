#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "core/combat/effect_kinds.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/hud/clear_of_hud.h"

class Camera;
class Fields;
class FigureRing;
class OverheadNumber;
class PixelDigits;
class SpriteRenderer;
class WorldText;

// Where a number's pop holds its digits at a moment: how far above the number's place, and at what share of their
// height.
struct OverheadPose {
    float rise = 0, height = 1;
};

// Queues the numbers and words that pop up over a target. Those of one frame, target and colour add up to one.
class OverheadNumberPool : public Component {
public:
    struct DisplayQueueObject {
        std::string displayString;
        Vec2 originVector;  // Where the hit came from; the number drifts away from there.
        Color fillColor, borderColor;
        Vec2 parentPosition;  // For when the target is gone.
        Ref<SceneObject> parentTransform;
        float scaleValue = 1;
        bool isCritical = false;
        OverheadNumberIcon icon = OverheadNumberIcon::None;
        CritType critType = CritType::Default;
        float lift = 0;  // Above the target, to clear its numbers that still show.
    };

    static Ref<OverheadNumberPool> Instance();
    static void DisplayOverheadNumber(std::string displayText, Vec2 originVector, Color fillColor, Color borderColor,
                                      Vec2 parentPosition, SceneObject* parentTransform, float scaleVal = 1,
                                      bool showCritSplash = false, OverheadNumberIcon icon = OverheadNumberIcon::None,
                                      CritType critType = CritType::Default);

    void Awake() override;
    void LateUpdate() override;

    static inline bool showNumbers = true;

    // How high a run of quick hits stacks its numbers over a target, in units above it.
    static constexpr float highestLift = 3;

private:
    void Enqueue(DisplayQueueObject number);
    bool AnyShowing() const;
    // The places of the number's base that each of those still showing rules out, in world units.
    struct RuledOut {
        OverheadNumber* by = nullptr;
        float from = Math::Infinity, to = -Math::Infinity;
    };
    std::vector<RuledOut> RuledOutPlaces(const DisplayQueueObject& number, const OverheadNumber& shownBy);
    // The lowest lift, from `lowest` up, at which the number keeps clear of those still showing.
    float ClearLift(const DisplayQueueObject& number, const OverheadNumber& shownBy, float lowest);
    // Those still showing that the number would meet at `lift` go.
    void MakeRoomAt(const DisplayQueueObject& number, const OverheadNumber& shownBy, float lift);
    // The lifts at which the whole of the number's pop keeps clear of the interface.
    ClearOfHud::Span RoomBetween(const DisplayQueueObject& number, std::span<const Rect> interface,
                                 std::span<const ClearOfHud::Disc> discs) const;
    void ReadPop();
    OverheadPose PopAt(float age) const;
    OverheadNumber* OldestOver(const SceneObject* target, const OverheadNumber& shownBy) const;

    static constexpr int overheadNumberCount = 40;
    static constexpr float popStep = 1.0f / 240;
    static inline Ref<OverheadNumberPool> instance;

    std::vector<DisplayQueueObject> damageNumberList;  // One for each target.
    std::vector<OverheadPose> popCourse;
    float popLife = 0;
    int overheadNumberIndex = 0;
};

// Shows one of them: it pops, drifts a unit sideways and fades. Numbers are drawn in pixels and words in the font.
class OverheadNumber : public Component {
public:
    static constexpr Color defaultBorderColor = overheadNumberBorder;
    static inline float globalScaleMultiplier = 1;

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void Activate(const OverheadNumberPool::DisplayQueueObject& number, bool activeXval = true);
    void Deactivate() { Object().SetActive(false); }
    const std::string& Text() const { return text; }
    // How much of it shows, from nothing to whole.
    float Shown() const { return shown; }
    bool IsShowingOver(const SceneObject* over) const { return Object().IsActive() && target.Get() == over; }

    // Where its pop holds the digits `age` seconds in.
    OverheadPose PoseAt(float age) const;
    // How long it has shown, and how long it shows in all, in seconds.
    float Age() const;
    float Life() const;
    // The height of its place, which its pop rises from.
    float BaseHeight() const { return activationPosition.y; }
    // Where it stands across `age` seconds in, as it flies sideways, and half the width of its row at the usual size.
    float SideAt(float age) const;
    float HalfWidth() const { return halfWidth; }
    // Which way that number would fly from there, and how far, the share of its flight done `age` seconds in, and half
    // the width of its row.
    static float SideOf(const OverheadNumberPool::DisplayQueueObject& number, Vec2 start);
    static float FlightAt(float age);
    static float HalfWidthOf(const OverheadNumberPool::DisplayQueueObject& number);
    // How much larger than usual its digits are.
    float DigitScale() const { return scale; }
    // Where its digits or its word stand now, and whether it shows a word, in the font.
    Rect Area() const;
    bool IsWord() const { return word; }

    // How much of a word shows while it lies over a player: drawn in the font above the world, it would hide it.
    static constexpr float wordOverPlayer = 0.3f;
    // Over how far, in units, a number fades out as it comes up to a part of the interface, which it never goes under.
    static constexpr float fadeWidth = 0.25f;

    // Shows it as whole as it lies clear of the interface (in screen pixels) in the view of `camera`, and a word as
    // clear of the players.
    void Fade(std::span<const Rect> interface, std::span<const ClearOfHud::Disc> discs, const Camera* camera);

    // The height of a row of digits at their usual size, in units, and how much larger a number's are.
    static constexpr float rowHeight = 0.55f;
    static float ScaleOf(const OverheadNumberPool::DisplayQueueObject& number) {
        return std::clamp(number.scaleValue, 1.0f, 1.5f);
    }

private:
    void ShowText(Color fillColor, Color borderColor);
    void Arrange();

    static constexpr float flyDist = 1, flyTime = 0.5f;
    static constexpr std::string_view popClip = "OverheadText";

    Ref<PixelDigits> digits;
    Ref<WorldText> numberText;
    Ref<SpriteRenderer> damageUpIcon, damageDownIcon, critSplash, healCritSplash;
    std::string text;
    Ref<SceneObject> target;
    Ref<FigureRing> carrier;  // The figure drawn again above the effects that it is over, if it is over one.
    bool word = false;
    Color fill, border;  // as it shows whole
    Color iconColor, splashColor, healSplashColor;
    float shown = 1;
    int rank = 0;  // Greater is newer, over a long while.
    Vec2 activationPosition, finalPosition;
    float scale = 1;      // of its digits
    float textScale = 1;  // of its digits or its word, which the pop enlarges
    float halfWidth = 0;
    Stopwatch flyStopwatch{flyTime};
};
