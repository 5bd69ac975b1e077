#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"

class Light;

// A great arrow of wind. It may hang where it was made for `spawnDelay` before it flies; on its first foe it slows and
// grinds, its hit box opening `hitCount` times in a spinning gust, the last a level harder, and then it bursts.
class WindArcherChargedArrow : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/WindArcherChargedArrow"); }
    static Ref<WindArcherChargedArrow> Create(Entity* givenEntity, Vec2 spawnPos, std::string_view givenCat,
                                              std::string_view givenID, int givenLv, Vec2 moveVector, float moveSpeed,
                                              float flyTime, int hitCount, float spawnDelay);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    // Back to its first state, for a holder's pool: flying again from its next placing.
    void RecycleProjectile() override;

    void Release();

    float spawnDelay = 0;
    int hitCount = 5;
    float hitDelay = 0.125f;
    bool isLarge = false, useLight = true;
    bool targetHit = false, spawnDelayDone = false;

private:
    void HandleLight();
    void SetAttackCol(bool status) const;
    void CreateSpinEffect() const;
    void OnTargetHit(Entity* entity);

    RivuzEraviVirezozuv spawnDelayTimer{0};
    Vec2 spawnMoveVector;
    int hitCDStopwatchID = noTimer;
    Ref<SceneObject> atkObj;
    Ref<Light> light;
};
