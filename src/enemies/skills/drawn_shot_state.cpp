/*
 * Keeps the timing, sound, line colour and single arrow of a drawn shot, while a derived kind
 * decides when each step is called. StartDeadlines sets three timers at once, and the flags in
 * `shot` keep the later steps from happening twice. An arrow goes from NockArrow, which leaves it
 * unarmed in `draw`, to LooseArrow, which arms it; until then DropHeldArrow can still destroy it.
 */
#include "enemies/skills/drawn_shot_state.h"

#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/shared_state.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

namespace {

constexpr float drawSoundShare = 0.25f;
constexpr std::string_view drawSound = "ArcherAttackWindup";

}  // namespace

DrawnShotState::DrawnShotState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
    : SharedState(std::move(stateName), parentFSM, owner, rules) {
    usePowerUpEffect = false;
}

void DrawnShotState::StartDeadlines() {
    // All three start together, so each adds the lengths before it: a draw of 1, a delay of 0.2
    // and a pause of 0.5 end at 1, 1.2 and 1.7 seconds.
    chargeTimer.Begin(chargeTime);
    chargeDelayTimer.Begin(chargeTime + chargeDelay);
    attackDelayTimer.Begin(chargeTime + chargeDelay + attackDelay);
}

void DrawnShotState::HearDraw() {
    if (shot->drawSoundPlayed || chargeTimer.Share() <= drawSoundShare) return;
    shot->drawSoundPlayed = true;
    windupAudio = Sounds::PlayAudioWithDistance(drawSound, parent->Position());
}

Color DrawnShotState::LineColor(float share) {
    // The opacity grows with the share: halfway, with a maximum of 0.6, it is 0.3. From the
    // threshold on, `flashColor` is kept between calls, so the colour swaps only when flashTimer
    // has run out, whatever the frame rate.
    if (share < flashThreshold) return flashColor = lineColorRed.WithAlpha(targetLineMaxOpacity * share);
    if (flashTimer.Running()) return flashColor;
    flashTimer.Begin(flashTime);
    flashColor = shot->flashRed ? lineColorRed : lineColorFlash;
    shot->flashRed = !shot->flashRed;
    return flashColor;
}

void DrawnShotState::HandleAttackExit() {
    if (!shot->shootAnimComplete) {
        if (!AnimPlayed(parent->anim)) return;
        // Set before Idle starts, because from then on AnimPlayed would be asked about the wrong
        // clip.
        shot->shootAnimComplete = true;
        PlayDirSimple(parent->anim, "Idle");
        OnReleaseClipDone();
    }
    // Reached only after the clip has played, so a pause shorter than the clip doesn't cut it off.
    if (attackDelayTimer.Done()) ExitTransition();
}

void DrawnShotState::LooseOwedShot() {
    if (shot->projectileReleased || !ShotWentOnTheHost()) return;
    // The exchange yields the old flag, so an arrow already on the string isn't laid a second
    // time.
    if (!std::exchange(shot->projectileCreated, true)) NockShot();
    HoldShot();
    LooseShot();
}

Ref<Projectile> DrawnShotState::NockArrow(const Template* arrowTemplate, Vec2 at) {
    const auto arrow = MakeOwnHazard<Projectile>(arrowTemplate, at, Geometry::GetRotationQuaternion(aimVector));
    arrow->parentObject = parent->Object();
    arrow->parentEntity = parent;
    arrow->attackBox->SetAttackInfo(parent->skillCategory, parent->attackSkillID);
    // Sorted by its own height, it would be hidden behind the archer.
    if (const auto sorter = arrow->GetInChildren<SortSpriteLayer>()) sorter->yValueOffset = -1;
    arrow->isPointedAtMoveVector = true;
    arrow->Show();
    arrow->SetArmed(false);
    return draw->arrow = arrow;
}

bool DrawnShotState::LooseArrow() {
    // Marked even when the arrow is gone, so the shot counts as spent and isn't owed again on
    // leaving.
    shot->projectileReleased = true;
    if (!draw->arrow) return false;
    CountVolley();
    draw->arrow->Aim(aimVector);
    draw->arrow->SetArmed(true);
    Sounds::PlayAudioWithDistance("ArcherAttackRelease", parent->Position());
    return true;
}

void DrawnShotState::DropHeldArrow() {
    if (draw->arrow && !shot->projectileReleased) draw->arrow->DestroyObject();
}

void DrawnShotState::OnExit() {
    SkillState::OnExit();
    // The source is pooled, and may be playing another sound by now.
    const Ref<AudioSource> source = std::exchange(windupAudio, nullptr);
    const SoundClip* sound = SoundManager::FindClip(drawSound);
    if (source && sound && source->Clip() == sound->audioClip) source->Stop();
}
