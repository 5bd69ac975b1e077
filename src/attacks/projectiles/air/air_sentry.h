#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class ParticleEffect;
class SceneObject;
class Template;

// A spinning disc of wind that carries a ring of small sentries. Every tenth of a second it looks for foes in sight and
// looses two or three wind arrows at them, a sentry spent on each; when its sentries are gone, or its flight ends, it
// bursts, and each sentry still left looses its arrow at random.
class AirSentry : public Projectile {
public:
    static const ::Template* Template();
    static constexpr Vec3 thinScale{0.75f, 1, 1};  // Of every arrow it looses.
    static constexpr float range = 8;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // Before its first frame: whom it never aims at, and the skill whose hit its arrows carry.
    void Init(const ObjectList& givenList, std::string_view givenCat, std::string_view givenID, int givenCount);
    void CreateArrow(Vec2 givenPosition, Vec2 givenVector);

    int sentryCount = 10;  // Left.
    Ref<SceneObject> sentryContainer, sentryTemplate;

private:
    MadeDraws draws;  // How many arrows a volley looses, and which way the last ones fly.
    void Volley();

    std::vector<Ref<SceneObject>> sentryObjArr;
    std::string skillCat, skillID;
    ObjectList targetList, ignoreList;
    Stopwatch targetStopwatch{0.1f}, audioStopwatch{0.08f};
    Ref<ParticleEffect> shootEffect;
};
