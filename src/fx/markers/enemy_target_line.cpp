/*
 * Colours the aim line anew each frame from how far the timer `skillTimerID` has run.
 */
#include "fx/markers/enemy_target_line.h"

#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

const ::Template* EnemyTargetLine::Template() { return ::Template::Find("UI/EnemyTargetLine"); }

REGISTER_COMPONENT(EnemyTargetLine);

void EnemyTargetLine::Update() {
    constexpr Color red{0.8f, 0, 0, 1};
    constexpr float blinkFrom = 0.8f, blinkUntil = 0.9f, blinkTime = 0.04f;
    const float windUp = TimerService::GetTimePercentage(skillTimerID);
    if (windUp < blinkFrom) {
        // The opacity grows with the wind-up and reaches 0.48 just before the blinking.
        line->SetColor(red.WithAlpha(0.6f * windUp));
    } else if (windUp < blinkUntil) {
        // Each 0.08 seconds is white for the first half and red for the second, timed by the
        // game's clock and not by the wind-up.
        line->SetColor((Math::Repeat(Time::Now(), 2 * blinkTime) < blinkTime ? Color::White : red).WithAlpha(0.75f));
    } else {
        line->SetColor(red);
    }
}
