#include "fx/markers/overhead_number.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "fx/markers/pixel_digits.h"
#include "game/text/text_manager.h"

REGISTER_COMPONENT(OverheadNumberPool);
REGISTER_COMPONENT(OverheadNumber);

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
    if (!showNumbers) return;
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

// A fresh number over a target whose last ones still rise stands above them, a step for each up to a few, a step
// being a row of the largest digits among them and a pixel between, so that a quick run of hits reads as a column and
// not as one smudge.
void OverheadNumberPool::LateUpdate() {
    constexpr int mostSteps = 3;
    constexpr float gap = 1.0f / 16;  // a pixel of the art
    for (DisplayQueueObject& number : damageNumberList) {
        int below = 0;
        float largest = OverheadNumber::ScaleOf(number);
        if (number.parentTransform) {
            for (int i = 0; i < overheadNumberCount; ++i) {
                const auto rising = Object().Child(i)->Get<OverheadNumber>()->RisingOver(number.parentTransform.Get());
                if (!rising) continue;
                ++below;
                largest = std::max(largest, *rising);
            }
        }
        number.lift = static_cast<float>(std::min(below, mostSteps)) * (OverheadNumber::rowHeight * largest + gap);
        overheadNumberIndex = (overheadNumberIndex + 1) % overheadNumberCount;
        Object().Child(overheadNumberIndex)->Get<OverheadNumber>()->Activate(number);
    }
    damageNumberList.clear();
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
    const float side = number.originVector.x < activationPosition.x ? flyDist : -flyDist;
    finalPosition = activationPosition + Vec2(activeXval ? side : 0, 0);
    SetPosition(activationPosition);

    text = number.displayString;
    ShowText(number.fillColor, number.borderColor);
    const float dynamicScale = ScaleOf(number);
    scale = dynamicScale;
    const float textScale = PixelDigits::CanShow(text) ? dynamicScale : dynamicScale * globalScaleMultiplier;
    digits->Object().SetLocalScale(Vec3::One * textScale);

    // The arrow stands left of the number, by its count of characters at the number's usual size.
    const auto characters = std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; });
    const Vec2 iconPlace(-0.235f * static_cast<float>(characters) - 0.625f, 0);
    for (SpriteRenderer* icon : {damageUpIcon.Get(), damageDownIcon.Get()}) icon->Object().SetLocalPosition(iconPlace);
    damageUpIcon->SetEnabled(number.icon == OverheadNumberIcon::DamageUp);
    damageDownIcon->SetEnabled(number.icon == OverheadNumberIcon::DamageDown);
    critSplash->Object().SetLocalScale(Vec3::One * (1.1875f * dynamicScale));
    critSplash->SetEnabled(number.isCritical && number.critType == CritType::Default);
    healCritSplash->SetEnabled(number.isCritical && number.critType == CritType::Heal);

    // The newest is in front, each with its splash behind it.
    static int order = 0;
    order = (order + 2) % 30000;
    for (Renderer* part : GetAllInChildren<Renderer>())
        part->SetSortingOrder(part == critSplash || part == healCritSplash ? order : order + 1);

    Get<Animator>()->Play("OverheadText", 0);
    flyStopwatch.Refresh();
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
    numberText->color = fillColor;
    numberText->outlineColor = borderColor;
}

std::optional<float> OverheadNumber::RisingOver(const SceneObject* over) const {
    if (!Object().IsActive() || target.Get() != over || flyStopwatch.TimePercentage() >= 0.5f) return {};
    return scale;
}

void OverheadNumber::Update() { SetPosition(Lerp(activationPosition, finalPosition, flyStopwatch.TimePercentage())); }
