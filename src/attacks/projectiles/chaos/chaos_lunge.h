#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/status/damage_dots.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Entity;
class Fields;
class ParticleSystem;
class Template;

// The hit box that a chaos lunge carries. It moves for its move time, shrinks for 0.3 s and ends; every creature it
// touches is left with a chaos effect of its own skill, one level up.
class ChaosLunge : public Projectile {
public:
    // The lunge's chaos: it ticks with the numbers of the lunge's skill, and every tick rolls its critical hit anew.
    // Each touch adds an effect of its own, under an id from a counter that wraps at 999.
    class ChaosLungeDotEffect : public ChaosDotEffect {
    public:
        ChaosLungeDotEffect(std::string_view givenCat, std::string_view givenID, int givenLv, Entity* givenEnt,
                            Entity* atkEnt);
        void InitDotVars() override;
        void OnDamageTick() override;
        void CalculateCrit();

        int baseDmgVal = 0, critDmgVal = 0;
        bool critDmgIsSet = false;
        static inline int seedValue = 0;
        MadeDraws draws;  // Whether a tick is critical.
    };

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // Its skill, and a push and a way along `givenVec`.
    void SetVars(std::string_view givenCat, std::string_view givenID, int givenLv, bool givenUlt, Vec2 givenVec);
    void SetMoveTime(float givenTime);
    // It starts shrinking at the next step.
    void StopMove() { moveStopwatch.SetIsRunning(false); }

    std::string skillCat, skillID;
    int skillLv = 0;
    bool skillUlt = false;
    bool moveCompleted = false, shrinkCompleted = false;
    Vec2 currentPosition;

private:
    void OnTargetEntHit(Entity* givenEnt);

    Ref<ParticleSystem> effectPartSys;
    Stopwatch moveStopwatch{0.1f}, shrinkStopwatch{0.3f};
    bool resetDone = false;
};

// The wave that a chaos drop's double looses; it leaves a small chaotic burst where it ends.
class ChaosCloneWave : public Projectile {
public:
    static const ::Template* Template();  // as stored

    void ResetProjectile() override;

private:
    bool resetDone = false;
};
