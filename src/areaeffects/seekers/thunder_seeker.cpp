/*
 * Gives the thunder seeker two ways to strike. A plain one calls a bolt down on its prey and dies
 * through the base handler. An empowered one starts a chain: each new foe it hits is recorded, the
 * next is looked for, and FixedUpdate carries the seeker there so that its hit box can strike
 * again. While targetHit is set, the base updates are skipped, so neither the timer check nor the
 * blinking of the hit box runs.
 */
#include "areaeffects/seekers/thunder_seeker.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/seekers/seeker.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* ThunderSeeker::Template() { return ::Template::Find("AreaEffects/ThunderSeeker"); }

REGISTER_COMPONENT(ThunderSeeker);

void ThunderSeeker::HandleCollision(Entity* entity) {
    if (!entity) return;
    if (!isEmpowered) {
        currentStrike = Instantiate<LightningStrike>(LightningStrike::Template(), {.position = entity->Position()});
        if (currentStrike && currentStrike->attack && attack && attack->atkInfo) {
            const AttackInfo& hit = *attack->atkInfo;
            currentStrike->attack->SetAttackInfo(hit.skillCategory, hit.skillID, 2, hit.isUltimate);
            currentStrike->spawnLightningBurst = true;
            currentStrike->lightningBurstScale = 1.75f;
        }
        return Seeker::HandleCollision(entity);
    }
    // A foe already in the chain is ignored, so lingering on it neither counts as a hop nor
    // restarts the move.
    if (std::ranges::find(chainTargetList, Ref<SceneObject>(&entity->Object())) != chainTargetList.end()) return;
    if (floorContact) floorContact->SetLayer("IgnoreEnemyAllyFloorContact");
    // Joins the last foe to the spot picked for this one. It must run before both positions are
    // overwritten below, and is skipped on the first hit, which has nothing to link from.
    if (targetHit) CreateLightningStream(currentPosition, targetPosition);
    ++chainCounter;
    targetHit = true;
    chainTargetList.push_back(entity->Object());
    currentPosition = entity->Position();
    foundTargetInfo =
        targetList
            ? Entity::GetClosestTarget(
                  *targetList, currentPosition, 7,
                  {.excludeList = &chainTargetList, .requireLOS = true, .LOSLayerMask = ChaosCollisions::layerAllWall})
            : TargetInfo();
    if (foundTargetInfo) {
        targetPosition = foundTargetInfo.position;
        // A tenth of a second for each unit of distance, so a foe 5 units away is reached in half
        // a second.
        lerpStopwatch.SetDelay(0.1f * (targetPosition - Position()).Length(), true, true);
        hopDone = chainEnded = false;
        // With a limit of 5, hits one to four go on if another foe is found. The fifth falls
        // through to the base handler, as does a hit with no foe left in reach.
        if (chainCounter < maxChainCount) return;
    } else {
        chainCounter = maxChainCount;
    }
    Seeker::HandleCollision(entity);
}

// A chain holds its states still.
void ThunderSeeker::Update() {
    if (!targetHit) Seeker::Update();
}

void ThunderSeeker::FixedUpdate() {
    if (!targetHit) return Seeker::FixedUpdate();
    if (!hopDone) {
        const float lerpValue = Math::Clamp01(lerpStopwatch.TimePercentage());
        // The fraction is taken of the distance still left, not of the whole hop, so the seeker
        // gathers pace and lands exactly on the target at 1.
        SetPosition(Position() + (targetPosition - Position()) * lerpValue);
        if (lerpValue >= 1) {
            hopDone = true;
            delayStopwatch.SetIsRunning(true);
        }
    } else if (!delayStopwatch.IsRunning() && !std::exchange(chainEnded, true)) {
        // Reached when the wait after a hop ends with no new hit to restart the chain, as when the
        // foe has moved away. Clearing the flag lets the ordinary updates run again.
        targetHit = false;
        fsm->ChangeState("Dead");
    }
}

void ThunderSeeker::CreateLightningStream(Vec2 from, Vec2 to) {
    const AttackInfo* hit = attack && attack->atkInfo ? attack->atkInfo.get() : nullptr;
    currentStream = LightningStream::Create(from, to, hit ? hit->skillCategory : "", hit ? hit->skillID : "",
                                            hit ? hit->skillLevel : 1, nullptr, 1);
}

void ThunderSeeker::OnDead() {
    ElementalBurst::CreateBurst(LightningBurst::Template(), Position(), "", "", 1, 1, false);
    Seeker::OnDead();
}

void ThunderSeeker::PlaySeekerAudio() { Sounds::PlayAudioWithDistance("SparkLoopShort", Position()); }
