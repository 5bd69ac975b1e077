// How the bot keeps out of harm's way: the foes' hit boxes and shots it follows from frame to frame, the lines of
// bursts, the shots still held and the blasts still to go off, and the dash that takes it out of them.
#include "playtest/bot/bot.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "areaeffects/fire/meteor_strike.h"
#include "areaeffects/fire/vacuum_explosion.h"
#include "areaeffects/waves/wave.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layer.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "playtest/bot/route.h"

// A hostile hit box within a step, or a shot that will pass within a step soon: the bot dashes away from the one, or
// out of the other's path, and keeps running that way a moment. It follows each hit box from frame to frame to tell a
// shot's flight.
bool Bot::Evade() {
    const Vec2 position = player->Position();
    Vec2 away;
    AwayFromHitBoxes(position, away);
    // A blast that is still to go off: its warning circle is left before the fire comes.
    if (frame % 3 == 0) {
        blasts.clear();
        for (const Ref<VacuumExplosion>& blast : Scenes::FindComponents<VacuumExplosion>())
            blasts.push_back(blast->Position());
        for (const Ref<MeteorStrike>& meteor : Scenes::FindComponents<MeteorStrike>())
            blasts.push_back(meteor->Position());
    }
    AwayFromWaves(position, away);
    if (frame % 3 == 0) LookAtShots();
    AwayFromHeldShots(away);
    const bool inABlast = AwayFromBlasts(position, away);
    if (frame < evadingUntil && !Route::TouchesATeleporter(position + evasion * 0.25f)) {
        pad.SetLeftStick(evasion);
        // A blow or a cast under way holds the player until it can give way to a dash: the button is pressed again
        // until it does, as a player mashes it.
        const Ref<Player::SkillState> dash = player->GetDashSkill();
        if (frame % 2 == 0 && !player->currentSkill.empty() && (!dash || player->currentSkill != dash->skillID))
            pad.SetButton(dashButton, true);
        return true;
    }
    if (away == Vec2::Zero) return false;
    // Out of a blast's circle or a shot's way on foot, if the last dash was too lately.
    if (frame < evadingUntil + standGround) {
        const bool onFoot = inABlast || ClearOfShots(position) < 0;
        if (onFoot) pad.SetLeftStick(away.Normalized());
        return onFoot;
    }
    return DashAway(position, away);
}

void Bot::AwayFromHitBoxes(Vec2 position, Vec2& away) {
    constexpr float threatRange = 2, lookout = 8, nearMiss = 1.1f;
    constexpr int warningFrames = 24;
    static const LayerMask attacks = ChaosCollisions::layerAttack;
    OrderedMap<Ref<Collider>, Vec2> seen;
    for (const Ref<Collider>& hitBox : Physics::OverlapCircleAll(position, lookout, attacks)) {
        const Ref<Attack> attack = hitBox->Enabled() ? hitBox->GetInParents<Attack>() : nullptr;
        if (!attack || !attack->atkInfo || Contains(attack->atkInfo->skillCategory, "Player")) continue;
        const Vec2 at = hitBox->Position(), from = position - at;
        seen[hitBox] = at;
        const Vec2* before = shotPositions.Find(hitBox);
        const Vec2 step = before ? at - *before : Vec2::Zero;
        if (step.Length() > 0.02f && step.Length() < 2) {
            const float frames = Dot(from, step) / step.LengthSquared();
            const Vec2 miss = from - step * frames;
            if (frames <= 0 || frames > warningFrames || miss.Length() > nearMiss) continue;
            const Vec2 aside = miss.Length() > 0.05f ? miss.Normalized() : step.Perpendicular().Normalized();
            away += aside / std::max(frames, 1.0f);
        } else if (from.Length() < threatRange) {
            away += from.Normalized() / std::max(from.Length(), 0.3f);
        }
    }
    shotPositions = std::move(seen);
}

// A line of bursts that still advances, as those that a heel drop or a flame knight sends along the floor: the bot
// steps off the rest of its path, which the first burst would knock it along, into the next.
void Bot::AwayFromWaves(Vec2 position, Vec2& away) const {
    constexpr float waveReach = 1.4f, finalBurst = 1.5f;
    for (const Ref<Wave>& wave : Scenes::FindComponents<Wave>()) {
        if (!wave->IsSpawning() || Contains(wave->waveSkillCategory, "Player") || wave->moveVector == Vec2::Zero)
            continue;
        const Vec2 line = wave->moveVector.Normalized(), start = wave->lastWavePosition;
        const float ahead = wave->calculatedSpacing * static_cast<float>(wave->maxWaveCount - wave->wavesElapsed);
        const float along = Dot(position - start, line);
        if (along < -waveReach || along > ahead + finalBurst) continue;
        const Vec2 off = position - start - line * along;
        if (off.Length() >= waveReach) continue;
        const Vec2 aside = off.Length() > 0.05f ? off.Normalized() : line.Perpendicular();
        away += aside * (waveReach - off.Length()) * 2;
    }
}

// A shot still held points the way it will fly: the bot steps off that way before it is let go, as off a spoke of the
// ring that a mage gathers about her, whose next rings come down the same spokes.
void Bot::AwayFromHeldShots(Vec2& away) const {
    const Vec2 hurtBox = player->HurtBoxPosition();
    for (const ShotPath& shot : shotPaths) {
        if (!shot.held) continue;
        const float along = Dot(hurtBox - shot.from, shot.heading);
        if (along < 0 || along > shot.reach) continue;
        const Vec2 off = hurtBox - shot.from - shot.heading * along;
        if (off.Length() >= shot.width) continue;
        const Vec2 aside = off.Length() > 0.05f ? off.Normalized() : shot.heading.Perpendicular();
        away += aside * (shot.width - off.Length());
    }
}

bool Bot::AwayFromBlasts(Vec2 position, Vec2& away) const {
    constexpr float blastReach = 3.2f;
    bool inABlast = false;
    for (const Vec2 blast : blasts) {
        const Vec2 from = position - blast;
        if (from.Length() >= blastReach) continue;
        inABlast = true;
        away += (from == Vec2::Zero ? Vec2::Right : from.Normalized()) * (blastReach - from.Length());
    }
    return inABlast;
}

bool Bot::DashAway(Vec2 position, Vec2 away) {
    // Straight away if the floor there is clear, else to either side; and out of the way of the other shots, if any
    // way is.
    const auto clear = [&](Vec2 heading, bool ofShots) {
        for (const float length : {1.0f, 2.5f}) {
            const Vec2 ahead = position + heading * length;
            if (Route::TouchesATeleporter(ahead) || Physics::OverlapCircle(ahead, 0.3f, ChaosCollisions::layerAll) ||
                (ofShots && ClearOfShots(ahead) < 0))
                return false;
        }
        return true;
    };
    const Vec2 heading = away.Normalized(), side = heading.Perpendicular();
    const std::array ways{heading, side, -side, (heading + side).Normalized(), (heading - side).Normalized()};
    auto way = std::ranges::find_if(ways, [&](Vec2 each) { return clear(each, true); });
    if (way == ways.end()) way = std::ranges::find_if(ways, [&](Vec2 each) { return clear(each, false); });
    if (way == ways.end()) return false;
    evasion = *way;
    // Among the spokes of a ring no way aside may be clear of them all: the bot takes the way that keeps furthest from
    // every shot's way along the dash, as out through the gap between two spokes.
    if (!clear(evasion, true) && !shotPaths.empty()) {
        constexpr int headings = 16;
        float best = -1;
        for (int each = 0; each < headings; ++each) {
            const Vec2 candidate = Vec2::FromAngle(360 * static_cast<float>(each) / headings);
            if (!clear(candidate, false)) continue;
            float nearest = Math::Infinity;
            for (const float length : {1.0f, 2.0f, 3.0f})
                nearest = std::min(nearest, ClearOfShots(position + candidate * length));
            if (nearest > best) best = nearest, evasion = candidate;
        }
    }
    evadingUntil = frame + evasionFrames;
    pad.SetButton(dashButton, true);
    pad.SetLeftStick(evasion);
    return true;
}

void Bot::LookAtShots() {
    constexpr float lookout = 10, longestHeld = 10, room = 0.15f;
    shotPaths.clear();
    const Vec2 position = player->Position();
    const Rect body = player->hurtBoxCollider ? player->hurtBoxCollider->Bounds() : Rect::FromCenter(position, {1, 1});
    const float halfBody = (body.width + body.height) / 4;
    for (const Ref<Projectile>& shot : Scenes::FindComponents<Projectile>()) {
        if (shot->IsSpent() || shot->IsPlayers() || shot->moveVector == Vec2::Zero || !shot->attackBox ||
            !shot->attackBox->atkInfo || Contains(shot->attackBox->atkInfo->skillCategory, "Player"))
            continue;
        // Where its hit box is and how far it reaches, held ones' too, whose boxes are switched on as they go.
        const Ref<Collider>& box = shot->attackBox->collider;
        const Rect hits = box ? box->Bounds() : Rect::FromCenter(shot->Position(), {0.8f, 0.8f});
        if (Distance(hits.Center(), position) > lookout) continue;
        const bool held = shot->moveSpeed == 0;
        // A loosed shot goes as far as it flies in a second and a half; a held one, where it points.
        const float reach = held ? longestHeld : shot->moveSpeed * 1.5f;
        const float width = std::max(hits.width, hits.height) / 2 + halfBody + room;
        shotPaths.push_back({hits.Center(), shot->moveVector.Normalized(), reach, width, held});
    }
}

float Bot::ClearOfShots(Vec2 spot) const {
    const Vec2 hurtBox = spot + player->HurtBoxPosition() - player->Position();
    float least = Math::Infinity;
    for (const ShotPath& shot : shotPaths) {
        // Behind a shot by more than the width of its way, a spot is clear of it.
        const float along = Dot(hurtBox - shot.from, shot.heading);
        if (along < -shot.width || along > shot.reach) continue;
        least = std::min(least, Distance(hurtBox, shot.from + shot.heading * std::max(along, 0.0f)) - shot.width);
    }
    return least;
}

bool Bot::KeepsOutOfShots(Vec2 heading) const {
    // About as far as the player runs in a third of a second.
    constexpr float ahead = 2.5f, step = 0.5f;
    const Vec2 position = player->Position();
    if (heading == Vec2::Zero) return ClearOfShots(position) >= 0;
    for (float length = step; length <= ahead; length += step) {
        if (ClearOfShots(position + heading * length) < 0) return false;
    }
    return true;
}
