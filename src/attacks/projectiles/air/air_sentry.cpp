/*
 * The disc works as a small turret: Init and Start set up the ring, Update polls for foes on a
 * stopwatch, and Volley spends sentries from the high end of sentryObjArr downwards. sentryCount
 * is the state they share: it sizes the ring, gives the index of the next sentry to spend and
 * tells ResetProjectile how many arrows are left to scatter. Init has to run before Start, which
 * reads the count. Aimed and scattered arrows alike go through CreateArrow.
 */
#include "attacks/projectiles/air/air_sentry.h"

#include "areaeffects/bursts/wind_burst.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/air/wind_arrow.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* AirSentry::Template() { return ::Template::Find("Projectiles/AirSentry"); }

REGISTER_COMPONENT(AirSentry);

namespace {

// At 32 units a second for 0.25 seconds an arrow covers 8 units, as far as the disc's own search
// range.
constexpr float arrowSpeed = 32, arrowFlyTime = 0.25f, ringRadius = 0.75f;

}  // namespace

void AirSentry::Bind(Fields& f) {
    Projectile::Bind(f);
    f("sentryContainer", sentryContainer)("sentryTemplate", sentryTemplate);
}

void AirSentry::Init(const ObjectList& givenList, std::string_view givenCat, std::string_view givenID, int givenCount) {
    ignoreList = givenList;
    skillCat = givenCat;
    skillID = givenID;
    draws.Forget();
    sentryCount = givenCount;
}

// The ring: the template's sentry, and copies of it evenly round the disc, each facing out.
void AirSentry::Start() {
    Projectile::Start();
    // The count is held at zero or more because a negative one cast to size_t would ask for a huge
    // array.
    sentryObjArr.assign(static_cast<size_t>(std::max(sentryCount, 0)), nullptr);
    if (sentryObjArr.empty() || !sentryTemplate || !sentryContainer) return;
    // Slot 0 is the template itself, so with 10 sentries the loop below clones only nine, into
    // slots 1 to 9.
    sentryObjArr[0] = sentryTemplate;
    for (int k = 1; k < sentryCount; ++k) {
        const Vec2 v = Geometry::GetCirclePositionVector(sentryCount, k);
        sentryObjArr[static_cast<size_t>(k)] = Clone(
            *sentryTemplate, {Position() + v * ringRadius, Geometry::GetRotationQuaternion(v), sentryContainer.Get()});
    }
}

void AirSentry::Update() {
    Projectile::Update();
    if (IsSpent()) return;
    if (!audioStopwatch.IsRunning()) {
        audioStopwatch.SetIsRunning(true);
        Sounds::PlayAudioWithDistance("WindCircle", Position(), nullptr, 24, 1, 1.25f);
    }
    if (targetStopwatch.IsRunning()) return;
    // The stopwatch restarts before the search, so a search that finds nobody also waits out the
    // full 0.1 seconds before the next.
    targetStopwatch.SetIsRunning(true);
    targetList = Entity::GetAllTargetsInRange(Roster::enemies, Position(), range,
                                              {.excludeList = &ignoreList,
                                               .excludeTarget = parentObject.Get(),
                                               .requireLOS = true,
                                               .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst});
    if (targetList.empty()) return;
    shootEffect = PoolManager::GetPoolItem<ParticleEffect>("SpinningCircleBurst");
    Volley();
}

// Two or three arrows at the foes found, in their order, each from the sentry that it spends.
void AirSentry::Volley() {
    const int shots = draws.Of(skillCat, skillID).Range(1, 3) + 1;
    // A target without info uses up a shot but no sentry: three shots with one such target give
    // two arrows.
    for (int shot = 0; shot < shots && !targetList.empty(); ++shot) {
        const Ref<SceneObject> target = targetList.front();
        targetList.erase(targetList.begin());
        const TargetInfo info = Entity::GetTargetInfoFromObject(target.Get());
        if (!info) continue;
        // Counting down first turns the count into the index of the last unspent sentry: from 10
        // it takes slot 9. If the slot is out of range or empty, the arrow leaves from the disc's
        // centre instead.
        --sentryCount;
        Vec2 sentryPos = Position();
        if (sentryCount >= 0 && static_cast<size_t>(sentryCount) < sentryObjArr.size()) {
            if (const Ref<SceneObject> sentry = sentryObjArr[static_cast<size_t>(sentryCount)]) {
                sentryPos = sentry->Position();
                sentry->SetActive(false);
            }
        }
        CreateArrow(sentryPos, (info.hurtBoxPosition - sentryPos).Normalized());
        // The count is zero or less here, so the burst adds no scattered arrows.
        if (sentryCount < 1) return ResetProjectile();
    }
}

void AirSentry::CreateArrow(Vec2 givenPosition, Vec2 givenVector) {
    const auto arrow = CreateProjectile<Arrow>(parentEntity.Get(), Arrow::Template(), givenPosition,
                                               Geometry::GetRotationQuaternion(givenVector));
    if (!arrow) return;
    arrow->attackBox->SetAttackInfo(skillCat, skillID, 1, false);
    arrow->attackBox->knockbackOverwriteVector = givenVector;
    arrow->moveVector = givenVector;
    arrow->moveSpeed = arrowSpeed;
    arrow->flyTime = arrowFlyTime;
    arrow->disableOnHit = false;
    arrow->Object().SetLocalScale(thinScale);
    Sounds::PlayAt("WindSnap", givenPosition, 1.25f);
    // Empty until a search has found a foe, so a disc that ends before that scatters its arrows
    // without this effect.
    if (shootEffect)
        shootEffect->Emit(
            {1, givenPosition, ParticleEffectOverrides::StartLifeTime0p2, Geometry::GetRotationVector(givenVector)});
}

void AirSentry::FixedUpdate() {
    Projectile::FixedUpdate();
    if (sentryContainer && !IsSpent()) sentryContainer->Rotate(rotationVector.z * Time::StepLength());
}

// It bursts, and every sentry left looses its arrow at random.
void AirSentry::ResetProjectile() {
    if (IsSpent()) return;
    Projectile::ResetProjectile();
    const Vec2 sentryPos = Position();
    WindBurst::CreateBurst(sentryPos, "", "", 1, 1.5f);
    EmitEffect("WindTwirlSmallEffect", {1, sentryPos});
    // The arrows left start from the disc's centre, not from their places on the ring.
    for (int i = 0; i < sentryCount; ++i)
        CreateArrow(sentryPos, Vec2::FromAngle(draws.Of(skillCat, skillID).Range(0.0f, 360.0f)));
    sentryCount = 0;
}
