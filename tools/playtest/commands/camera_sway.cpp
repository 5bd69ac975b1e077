/*
 * Counts how often a followed point turns back, steps far or leaps, by comparing each Follow with
 * the one before; Break forgets that earlier frame and the headings, while the counts stay.
 */
#include "playtest/commands/camera_sway.h"
#include "engine/base/vector.h"

#include <cmath>

bool CameraSway::Heading::TurnsBack(float by, float least) {
    if (std::abs(by) <= least) {
        // After 20 still frames the heading holds; the 21st clears it, so the next move cannot
        // count as a turn.
        if (sign != 0 && ++since > stillFrames) sign = 0;
        return false;
    }
    const int now = by > 0 ? 1 : -1;
    const bool back = sign != 0 && now != sign;
    sign = now, since = 0;
    return back;
}

void CameraSway::Follow(Vec2 at, float widened) {
    constexpr float turn = 0.2f, step = 0.9f, leap = 1.2f, zoomChange = 0.005f;
    if (this->at) {
        const Vec2 by = (at - *this->at) / widened;
        // Both axes are asked, so that each keeps its heading.
        const bool turnsX = x.TurnsBack(by.x, turn);
        if (y.TurnsBack(by.y, turn) || turnsX) ++turns;
        if (by.Length() > step) ++steps;
        if (by.Length() > leap) ++leaps;
        if (zoom.TurnsBack((widened - this->widened) / this->widened, zoomChange)) ++zoomTurns;
    }
    this->at = at;
    this->widened = widened;
}

void CameraSway::Break() {
    at.reset();
    x = y = zoom = {};
}
