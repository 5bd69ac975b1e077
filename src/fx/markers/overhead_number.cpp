#include "fx/markers/overhead_number.h"

#include <algorithm>

#include "core/combat/effect_kinds.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "fx/markers/pixel_digits.h"
#include "fx/sprites/figure_ring.h"
#include "game/text/text_manager.h"
#include "ui/hud/clear_of_hud.h"

REGISTER_COMPONENT(OverheadNumberPool);
REGISTER_COMPONENT(OverheadNumber);

namespace {

// A number's rank, greater for a newer one, runs round after as many numbers. The count starts again with the game.
constexpr int rankCount = 15000;
int numbersShown = 0;

void ForgetNumbersShown() { numbersShown = 0; }
ENGINE_HOOK(Phase::Reset, 0, ForgetNumbersShown);

// Where a number's arrow stands, left of the middle of its text, by its count of characters at the number's usual size.
float ArrowPlace(std::string_view text) {
    const auto characters = std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; });
    return -0.235f * static_cast<float>(characters) - 0.625f;
}

// How far a number's row reaches left of its middle at the usual size: its digits, or the arrow beside them, whose
// picture is seven pixels wide.
float LeftReach(float halfWidth, std::string_view text, bool arrow) {
    constexpr float arrowHalfWidth = 3.5f / Sprite::defaultPixelsPerUnit;
    return arrow ? std::max(halfWidth, arrowHalfWidth - ArrowPlace(text)) : halfWidth;
}

bool ShowsArrow(const OverheadNumber& number) {
    const SceneObject& pop = *number.Object().Find("Pop");
    return std::ranges::any_of(std::initializer_list<const char*>{"Up", "Down"},
                               [&](const char* arrow) { return pop.Find(arrow)->Get<SpriteRenderer>()->Enabled(); });
}

}  // namespace

Ref<OverheadNumberPool> OverheadNumberPool::Instance() {
    return instance ? instance : Instantiate<OverheadNumberPool>("Effects/OverheadNumberPool");
}

void OverheadNumberPool::Awake() {
    if (instance) return DestroyObject();
    instance = this;
    Object().SurviveLoads();
    for (int i = 0; i < overheadNumberCount; ++i) Instantiate("Effects/OverheadNumber", {.parent = &Object()});
}

void OverheadNumberPool::DisplayOverheadNumber(std::string displayText, Vec2 originVector, Color fillColor,
                                               Color borderColor, Vec2 parentPosition, SceneObject* parentTransform,
                                               float scaleVal, bool showCritSplash, OverheadNumberIcon icon,
                                               CritType critType) {
    // A blow that shows nothing, as one on a player kept from harm, takes no place over its target.
    if (!showNumbers || displayText.empty()) return;
    Instance()->Enqueue({std::move(displayText), originVector, fillColor, borderColor, parentPosition, parentTransform,
                         scaleVal, showCritSplash, icon, critType});
}

// What cannot be added to the target's first number is dropped, so that texts never pile up.
void OverheadNumberPool::Enqueue(DisplayQueueObject number) {
    const auto first = std::ranges::find_if(damageNumberList, [&](const DisplayQueueObject& queued) {
        return queued.parentTransform == number.parentTransform;
    });
    if (first == damageNumberList.end()) return damageNumberList.push_back(std::move(number));
    const std::optional<int> sum = ParseInt(first->displayString), more = ParseInt(number.displayString);
    if (!sum || !more || first->fillColor != number.fillColor) return;
    first->displayString = std::to_string(int64_t{*sum} + *more);
    first->scaleValue = std::max(first->scaleValue, number.scaleValue);
    first->isCritical |= number.isCritical;
}

// A number over a target takes the lowest place above it at which its digits keep clear of those of the other numbers
// for as long as they show together, so that a quick run of hits reads as a column and none is hidden, nor one of a
// target beside it. Where that place would stand too high, the oldest of the target's own gives way; those of targets
// crowded together, hit at once, stack higher. None starts under the interface: under what hangs from the top of the
// screen, as the boss's bar does, a column is no taller than the room below it, and over a target just below it a
// number starts lower; over a target that stands in the band of what lies along the foot, as the bar of arcana, it
// starts just above that, its column as tall as anywhere else. As the view moves on, each fades out where it comes up
// to a part of the interface, rather than be carried under it.
void OverheadNumberPool::LateUpdate() {
    if (damageNumberList.empty() && !AnyShowing()) return;
    if (popCourse.empty()) ReadPop();
    const std::vector<Rect> interface = ClearOfHud::EdgeBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    for (DisplayQueueObject& number : damageNumberList) {
        overheadNumberIndex = (overheadNumberIndex + 1) % overheadNumberCount;
        OverheadNumber& shownBy = *Object().Child(overheadNumberIndex)->Get<OverheadNumber>();
        number.lift = 0;
        if (number.parentTransform) {
            const ClearOfHud::Span room = RoomBetween(number, interface, discs);
            // Over a figure that wears a hat, a number starts over the hat as it would over the head.
            const Ref<FigureRing> figure = FigureRing::Over(*number.parentTransform);
            const float lowest = std::min(std::max(room.low, figure ? figure->WornHeight() : 0.0f), room.high);
            const float highest = std::min(highestLift + std::max(room.low, 0.0f), room.high);
            while ((number.lift = ClearLift(number, shownBy, lowest)) > highest) {
                OverheadNumber* oldest = OldestOver(number.parentTransform.Get(), shownBy);
                if (!oldest) break;
                oldest->Deactivate();
            }
            // Where even the room under the interface is taken by the numbers of those beside, the new one takes the
            // top of that room, and those that it would meet there give way to it, rather than lie under it.
            if (number.lift > room.high) {
                number.lift = room.high;
                MakeRoomAt(number, shownBy, number.lift);
            }
        }
        shownBy.Activate(number);
    }
    damageNumberList.clear();
    const Ref<Camera> camera = Camera::Main();
    for (int i = 0; i < overheadNumberCount; ++i) {
        OverheadNumber& each = *Object().Child(i)->Get<OverheadNumber>();
        if (each.Object().IsActive()) each.Fade(interface, discs, camera.Get());
    }
}

bool OverheadNumberPool::AnyShowing() const {
    for (int i = 0; i < overheadNumberCount; ++i) {
        if (Object().Child(i)->IsActive()) return true;
    }
    return false;
}

// From the lowest lift at which the whole of the number's pop, as it rises and flies aside, stands above every part of
// `interface` (in screen pixels) that lies in its column in the lower half of the screen, to the highest at which it
// stays below every part that hangs over it from the upper half, each a fade's width off; unbounded where none does or
// no camera shows the world.
ClearOfHud::Span OverheadNumberPool::RoomBetween(const DisplayQueueObject& number, std::span<const Rect> interface,
                                                 std::span<const ClearOfHud::Disc> discs) const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const float halfRow = OverheadNumber::rowHeight / 2 * OverheadNumber::ScaleOf(number);
    float top = -Math::Infinity, bottom = Math::Infinity, widest = 0;
    for (const OverheadPose& pose : popCourse) {
        top = std::max(top, pose.rise + halfRow * pose.height);
        bottom = std::min(bottom, pose.rise - halfRow * pose.height);
        widest = std::max(widest, pose.height);
    }
    const Vec2 start = number.parentTransform->Position();
    const float flight = OverheadNumber::SideOf(number, start);
    const float halfWidth = OverheadNumber::HalfWidthOf(number) * widest;
    const Vec2 low = camera->WorldToScreen({std::min(start.x, start.x + flight) - halfWidth, start.y + bottom});
    const Vec2 high = camera->WorldToScreen({std::max(start.x, start.x + flight) + halfWidth, start.y + top});
    // The screen's own edges bound nothing here, as a foe just off it has its number there too: they are taken far off,
    // about the same middle.
    constexpr float far = 1e6f;
    const Rect view = camera->PixelRect();
    const Rect body = Rect::FromCorners(low, high);
    const ClearOfHud::Span moves =
        ClearOfHud::ClearMoves(body, interface, discs, Rect::FromCenter(view.Center(), {view.width, 2 * far})).second;
    const float perUnit = camera->PixelsPerUnit();
    ClearOfHud::Span room;
    // A foe below the screen has no number over the interface at its foot, far above it.
    const bool onScreen = camera->WorldToScreen(start).y >= view.y;
    if (moves.low > -far / 2 && onScreen) room.low = moves.low / perUnit + OverheadNumber::fadeWidth;
    if (moves.high < far / 2) room.high = moves.high / perUnit - OverheadNumber::fadeWidth;
    return room;
}

// Each number still showing, over this target or beside it, rules out the places at which the new one's digits would
// meet its own in some frame to come, taken a frame at a time: both keep to their pops and their flights sideways, the
// new one from its first pose, which it holds through the next frame, as a clip begun late in a frame does. The places
// so ruled out from one frame to the next overlap, since neither moves by a row in a frame, so each number rules out
// one stretch.
std::vector<OverheadNumberPool::RuledOut> OverheadNumberPool::RuledOutPlaces(const DisplayQueueObject& number,
                                                                             const OverheadNumber& shownBy) {
    constexpr float gap = 1.0f / 16;  // a pixel of the art
    // Two numbers side by side keep half a figure apart, which reads as a space, where a pixel read as one number.
    const float space = PixelDigits::figureWidth / 2;
    constexpr float frame = 1.0f / 60;
    const Vec2 start = number.parentTransform->Position();
    const float side = OverheadNumber::SideOf(number, start);
    const float halfRow = OverheadNumber::rowHeight / 2, ourHalfRow = halfRow * OverheadNumber::ScaleOf(number);
    const float ourHalfWidth = OverheadNumber::HalfWidthOf(number);
    const float ourLeftReach = LeftReach(ourHalfWidth, number.displayString, number.icon != OverheadNumberIcon::None);
    // Our own pop, frame by frame, is the same against every other number: it is worked out once.
    struct Ours {
        OverheadPose pose;
        float x;
    };
    static std::vector<Ours> course;
    course.clear();
    for (int step = 0; step * frame < popLife; ++step)
        course.push_back({PopAt(step * frame), start.x + side * OverheadNumber::FlightAt(step * frame)});
    std::vector<RuledOut> ruledOut;
    for (int i = 0; i < overheadNumberCount; ++i) {
        OverheadNumber& other = *Object().Child(i)->Get<OverheadNumber>();
        if (&other == &shownBy || !other.Object().IsActive()) continue;
        const float age = other.Age(), theirHalfRow = halfRow * other.DigitScale();
        const float theirLeftReach = LeftReach(other.HalfWidth(), other.Text(), ShowsArrow(other));
        RuledOut span{&other};
        for (int step = 0; step * frame < popLife && age + step * frame < popLife; ++step) {
            const OverheadPose theirs = PopAt(age + step * frame);
            const float theirHeight = other.BaseHeight() + theirs.rise, theirX = other.SideAt(age + step * frame);
            for (const int ourStep : {std::max(step - 1, 0), step}) {
                const OverheadPose ours = course[static_cast<size_t>(ourStep)].pose;
                const float ourX = course[static_cast<size_t>(ourStep)].x;
                const float ourLeft = ourX - ourLeftReach * ours.height, ourRight = ourX + ourHalfWidth * ours.height;
                const float theirLeft = theirX - theirLeftReach * theirs.height;
                const float theirRight = theirX + other.HalfWidth() * theirs.height;
                if (ourLeft >= theirRight + space || theirLeft >= ourRight + space) continue;
                const float clearance = theirHalfRow * theirs.height + ourHalfRow * ours.height + gap;
                span.from = std::min(span.from, theirHeight - ours.rise - clearance);
                span.to = std::max(span.to, theirHeight - ours.rise + clearance);
            }
        }
        if (span.from < span.to) ruledOut.push_back(span);
    }
    return ruledOut;
}

float OverheadNumberPool::ClearLift(const DisplayQueueObject& number, const OverheadNumber& shownBy, float lowest) {
    std::vector<RuledOut> ruledOut = RuledOutPlaces(number, shownBy);
    std::ranges::sort(ruledOut, {}, &RuledOut::from);
    const float base = number.parentTransform->Position().y;
    float place = base + lowest;
    for (const RuledOut& span : ruledOut) {
        if (span.from > place) break;
        place = std::max(place, span.to);
    }
    return place - base;
}

void OverheadNumberPool::MakeRoomAt(const DisplayQueueObject& number, const OverheadNumber& shownBy, float lift) {
    const float place = number.parentTransform->Position().y + lift;
    for (const RuledOut& span : RuledOutPlaces(number, shownBy)) {
        if (span.from < place && place < span.to) span.by->Deactivate();
    }
}

// The pop of every number is the same clip, read once into steps a fraction of a frame apart.
void OverheadNumberPool::ReadPop() {
    const OverheadNumber& sample = *Object().Child(0)->Get<OverheadNumber>();
    popLife = sample.Life();
    for (int step = 0; step * popStep < popLife + popStep; ++step) popCourse.push_back(sample.PoseAt(step * popStep));
}

OverheadPose OverheadNumberPool::PopAt(float age) const {
    const float share = std::clamp(age / popStep, 0.0f, static_cast<float>(popCourse.size() - 1));
    const size_t before = static_cast<size_t>(share);
    const size_t after = std::min(before + 1, popCourse.size() - 1);
    const float t = share - static_cast<float>(before);
    return {Math::Lerp(popCourse[before].rise, popCourse[after].rise, t),
            Math::Lerp(popCourse[before].height, popCourse[after].height, t)};
}

OverheadNumber* OverheadNumberPool::OldestOver(const SceneObject* target, const OverheadNumber& shownBy) const {
    OverheadNumber* oldest = nullptr;
    for (int i = 0; i < overheadNumberCount; ++i) {
        OverheadNumber* each = Object().Child(i)->Get<OverheadNumber>();
        if (each == &shownBy || !each->IsShowingOver(target)) continue;
        if (!oldest || each->Age() > oldest->Age()) oldest = each;
    }
    return oldest;
}

void OverheadNumber::Awake() {
    iconColor = damageUpIcon->color;
    splashColor = critSplash->color;
    healSplashColor = healCritSplash->color;
    Deactivate();
}

void OverheadNumber::Bind(Fields& f) {
    f("digits", digits)("numberText", numberText)("damageUpIcon", damageUpIcon)("damageDownIcon", damageDownIcon);
    f("critSplash", critSplash)("healCritSplash", healCritSplash);
    f.Method("Deactivate", this, &OverheadNumber::Deactivate);
}

void OverheadNumber::Activate(const OverheadNumberPool::DisplayQueueObject& number, bool activeXval) {
    Object().SetActive(true);
    target = number.parentTransform;
    activationPosition =
        (number.parentTransform ? number.parentTransform->Position() : number.parentPosition) + Vec2(0, number.lift);
    finalPosition = activationPosition + Vec2(activeXval ? SideOf(number, activationPosition) : 0, 0);
    halfWidth = HalfWidthOf(number);
    SetPosition(activationPosition);

    text = number.displayString;
    ShowText(number.fillColor, number.borderColor);
    const float dynamicScale = ScaleOf(number);
    scale = dynamicScale;
    textScale = PixelDigits::CanShow(text) ? dynamicScale : dynamicScale * globalScaleMultiplier;
    digits->Object().SetLocalScale(Vec3::One * textScale);

    const Vec2 iconPlace(ArrowPlace(text), 0);
    for (SpriteRenderer* icon : {damageUpIcon.Get(), damageDownIcon.Get()}) icon->Object().SetLocalPosition(iconPlace);
    damageUpIcon->SetEnabled(number.icon == OverheadNumberIcon::DamageUp);
    damageDownIcon->SetEnabled(number.icon == OverheadNumberIcon::DamageDown);
    critSplash->Object().SetLocalScale(Vec3::One * (1.1875f * dynamicScale));
    critSplash->SetEnabled(number.isCritical && number.critType == CritType::Default);
    healCritSplash->SetEnabled(number.isCritical && number.critType == CritType::Heal);

    numbersShown = (numbersShown + 1) % rankCount;
    rank = numbersShown;
    carrier = target ? FigureRing::Over(*target) : nullptr;

    Get<Animator>()->Play("OverheadText", 0);
    flyStopwatch.Refresh();
    // As its pop starts.
    Arrange();
}

// The newest is in front, beneath every figure drawn again above the effects, or, over one of them, at the depth of
// that figure as it moves. Over a foe, where it lies on a boss, it shows on her as her own numbers do, rather than be
// lost behind her. Every splash at a depth lies beneath all the digits and arrows there: a run of critical hits stacks
// its numbers a row apart, and each splash, wider and taller than its digits, would hide those of the number below.
void OverheadNumber::Arrange() {
    constexpr int places = FigureRing::carriedPlaces / 2;
    const Ref<FigureRing> depth = carrier ? carrier : FigureRing::BossOver(Area());
    const int splash = depth ? depth->CarriedOrder(rank % places) : FigureRing::belowFigures + rank;
    const int marks = depth ? depth->CarriedOrder(places + rank % places) : FigureRing::belowFigures + rankCount + rank;
    for (Renderer* part : std::initializer_list<Renderer*>{digits.Get(), damageUpIcon.Get(), damageDownIcon.Get()})
        part->SetSortingOrder(marks);
    for (Renderer* part : {critSplash.Get(), healCritSplash.Get()}) part->SetSortingOrder(splash);
    // A word, above the world's grid, keeps to the order of the interface's layer.
    numberText->SetSortingOrder(2 * rank + 1);
}

void OverheadNumber::LateUpdate() { Arrange(); }

// All of it fades alike by the interface. A word, drawn in the font above the world, would also hide a player that it
// lies over, and shows faint there.
void OverheadNumber::Fade(std::span<const Rect> interface, std::span<const ClearOfHud::Disc> discs,
                          const Camera* camera) {
    shown = camera ? ClearOfHud::ShownBeside(Area(), interface, discs, *camera, fadeWidth) : 1;
    const Rect area = Area();
    const bool overAPlayer =
        word && std::ranges::any_of(FigureRing::All(), [&](const FigureRing* figure) {
            return figure->Is() == FigureRing::Kind::Player && figure->Shows() && figure->Bounds().Overlaps(area);
        });
    const float wordShown = overAPlayer ? shown * wordOverPlayer : shown;
    numberText->color = fill.WithAlpha(fill.a * wordShown);
    numberText->outlineColor = border.WithAlpha(border.a * wordShown);
    digits->color = fill.WithAlpha(fill.a * shown);
    digits->GetMaterial().outlineColor = border.WithAlpha(border.a * shown);
    for (SpriteRenderer* icon : {damageUpIcon.Get(), damageDownIcon.Get()})
        icon->color = iconColor.WithAlpha(iconColor.a * shown);
    critSplash->color = splashColor.WithAlpha(splashColor.a * shown);
    healCritSplash->color = healSplashColor.WithAlpha(healSplashColor.a * shown);
}

Rect OverheadNumber::Area() const {
    // Half its row's width and its height at the usual size, as the pop and the text's own scale enlarge them.
    const Vec3 size = digits->Object().WorldScale();
    // Its clip poses it from the next frame on: until then it is taken as its first pose will show it.
    if (Age() <= 0) {
        const OverheadPose first = PoseAt(0);
        const float popped = first.height * std::abs(Object().WorldScale().y);
        return Rect::FromCenter(Position() + Vec2(0, first.rise),
                                {2 * halfWidth * popped, rowHeight * textScale * popped});
    }
    return Rect::FromCenter(digits->Position(),
                            {2 * halfWidth / textScale * std::abs(size.x), rowHeight * std::abs(size.y)});
}

void OverheadNumber::ShowText(Color fillColor, Color borderColor) {
    // An outline of one pixel has to be solid to hold a number together over a busy fight.
    if (borderColor.a > 0) borderColor.a = 1;
    fillColor = Lerp(fillColor, Color::White, 0.2f);  // Pure red and green are too dark against it.
    const bool inPixels = PixelDigits::CanShow(text);
    digits->SetEnabled(inPixels);
    digits->text = text;
    digits->color = fillColor;
    digits->GetMaterial().outlineColor = borderColor;
    numberText->SetEnabled(!inPixels);
    if (!inPixels) TextManager::SetUITextMeshFromDict(numberText);
    numberText->SetText(text);
    numberText->color = fill = fillColor;
    numberText->outlineColor = border = borderColor;
    word = !inPixels;
    shown = 1;
}

OverheadPose OverheadNumber::PoseAt(float age) const {
    const Animator& animator = *Get<Animator>();
    const Clip* clip = animator.FindClip(popClip);
    OverheadPose pose;
    if (!clip) return pose;
    for (const ClipTrack& track : clip->tracks) {
        const ClipSet::Channel& channel = animator.Clips()->channels[track.channel];
        if (channel.path != "Pop") continue;
        const TrackValue value = track.Sample(age, false);
        if (value.count == 0) continue;
        // One number for a scale stands for both axes.
        if (channel.property == "position.y") pose.rise = value.numbers[0];
        if (channel.property == "scale") pose.height = value.numbers[value.count > 1 ? 1 : 0];
    }
    return pose;
}

float OverheadNumber::SideOf(const OverheadNumberPool::DisplayQueueObject& number, Vec2 start) {
    return number.originVector.x < start.x ? flyDist : -flyDist;
}

// A word's letters are about as wide as the figures.
float OverheadNumber::HalfWidthOf(const OverheadNumberPool::DisplayQueueObject& number) {
    const bool inPixels = PixelDigits::CanShow(number.displayString);
    const auto characters =
        std::ranges::count_if(number.displayString, [](char byte) { return (byte & 0xC0) != 0x80; });
    const float scale = ScaleOf(number) * (inPixels ? 1 : globalScaleMultiplier);
    return PixelDigits::figureWidth * static_cast<float>(characters) * scale / 2;
}

float OverheadNumber::FlightAt(float age) { return std::clamp(age / flyTime, 0.0f, 1.0f); }

float OverheadNumber::SideAt(float age) const {
    return Math::Lerp(activationPosition.x, finalPosition.x, FlightAt(age));
}

float OverheadNumber::Age() const { return Get<Animator>()->NormalizedTime() * Life(); }

float OverheadNumber::Life() const { return Get<Animator>()->ClipLength(popClip); }

void OverheadNumber::Update() { SetPosition(Lerp(activationPosition, finalPosition, flyStopwatch.TimePercentage())); }
