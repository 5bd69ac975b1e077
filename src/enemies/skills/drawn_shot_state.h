#pragma once

#include "core/fsm/state_owned.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"  // IWYU pragma: keep (a base of the state, through SharedState<>)
#include "enemies/states/shared_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AudioSource;
class FSM;
class Projectile;
struct SkillRules;
class Template;

// What a drawn shot needs of its owner: a bow that it turns with the aim.
class Bowman {
public:
    // Faces the target and turns the bow at it; without a target the aim stays.
    virtual void AimBow(Vec2& aim) = 0;

protected:
    ~Bowman() = default;
};

// A drawn shot, for any owner that is a Bowman: the draw, in which the aim line fades in and then flashes, heard from
// a quarter of the way; a moment with the line locked; the release; and a pause before the exit once the release's
// clip has played. A kind lays its own arrows and lines, and sets the three lengths as it enters; one arrow on the
// string it lays with NockArrow and looses with LooseArrow.
class DrawnShotState : public SharedState<Bowman, Enemy::SkillState> {
public:
    DrawnShotState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);

    // Also silences the draw.
    void OnExit() override;

    float chargeTime = 1;   // The draw.
    float chargeDelay = 0;  // From its end to the release, and
    float attackDelay = 0;  // from there to the exit.
    float flashTime = 0.025f;
    float flashThreshold = 0.8f;  // The share of a phase from which the line flashes.
    float targetLineMaxOpacity = 0.6f;
    Color lineColorRed{0.8f, 0, 0, 1};
    Color lineColorFlash{1, 1, 1, 0.75f};

    Vec2 aimVector;

protected:
    struct Shot {
        bool projectileCreated = false;
        bool projectileReleased = false;
        bool lineLocked = false;
        bool shootAnimComplete = false;
        bool drawSoundPlayed = false;
        bool flashRed = true;
    };

    // Counts the three phases from now.
    void StartDeadlines();
    // Plays the draw once a quarter of it is done.
    void HearDraw();
    // The line's colour that far through a phase, from 0 to 1.
    Color LineColor(float share);
    // After the release: once its clip has played it idles, and it leaves at the end of the pause.
    void HandleAttackExit();
    virtual void OnReleaseClipDone() {}

    // What a kind lays on the string as the shot begins, holds there while it aims, and looses, which marks the
    // shot released.
    virtual void NockShot() = 0;
    virtual void HoldShot() = 0;
    virtual void LooseShot() = 0;
    // A guest's copy, leaving with the host's shot gone: its own goes too, laid now if it was not yet.
    void LooseOwedShot();

    // One arrow at that spot along the aim, harmless until it is loosed and drawn before the bow: `draw->arrow`.
    Ref<Projectile> NockArrow(const Template* arrow, Vec2 at);
    // Marks the shot released, and sends the arrow along the aim, armed, with the twang of the string; false without
    // one, as when something has destroyed it on the string.
    bool LooseArrow();
    // Takes back the arrow on the string, unless it went.
    void DropHeldArrow();

    StateTimer chargeTimer{*this}, chargeDelayTimer{*this}, attackDelayTimer{*this};
    Fresh<Shot> shot{*this};
    // Of one run: the arrow on the string.
    struct Draw {
        Ref<Projectile> arrow;
    };
    Fresh<Draw> draw{*this};

private:
    StateTimer flashTimer{*this};
    Color flashColor;
    Ref<AudioSource> windupAudio;
};
