/*
 * Builds a ring of posts round the spot and then throws streams of lightning between them.
 * FixedUpdate walks through three phases, each ended by its own timer: PlaceNode adds a post on
 * each beat, FireStream joins two posts on each beat, and a last wait ends in a puff at every post
 * and the object's removal. PlaceNode leaves the post positions in vectorArr, which the later
 * phases read. Skill info, aim and node count are to be set before Start, which sizes the arrays
 * from them.
 */
#include "areaeffects/lightning/shock_lace.h"

#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/made_draws.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* ShockLace::Template() { return ::Template::Find("AreaEffects/ShockLace"); }

REGISTER_COMPONENT(ShockLace);

void ShockLace::Bind(Fields& f) {
    // minRange and maxRange are left out because Start works them out from nodeCount.
    f("shockNodeObj", shockNodeObj)("nodeCount", nodeCount)("placeInterval", placeInterval)("atkRadius", atkRadius);
    f("atkCount", atkCount)("atkInterval", atkInterval)("hitCount", hitCount)("hitInterval", hitInterval);
}

void ShockLace::SetSkillInfo(std::string_view category, std::string_view id, Vec2 direction) {
    skillCategory = category;
    skillID = id;
    // FireStream asks for its draws by category and id, so what was held for the former skill is
    // dropped when these change.
    draws.Forget();
    // A zero direction has no angle to turn the ring from, so the earlier aim stays.
    if (direction != Vec2::Zero) inputVector = direction;
}

void ShockLace::Start() {
    startPosition = Position();
    // With fewer than three posts the leap range below would come to 0 and a stream could end
    // where it began. At three, 3 * 0.35 = 1.05 gives a minimum of 1.
    nodeCount = std::max(nodeCount, 3);
    // Twelve posts give 12 * 0.35 = 4.2, cut to 4, and a maxRange of 8, so streams cross the ring
    // instead of running along its edge.
    minRange = static_cast<int>(static_cast<float>(nodeCount) * 0.35f);
    maxRange = 2 * minRange;
    // Every entry starts at the centre, so each index holds a usable point even before its post is
    // set.
    vectorArr.assign(static_cast<size_t>(nodeCount), startPosition + positionOffset);
    indexArr.resize(static_cast<size_t>(nodeCount));
    // The posts go round the ring in turn, counter-clockwise from the aim, so that it is seen to close.
    for (int k = 0; k < nodeCount; ++k) indexArr[static_cast<size_t>(k)] = k;
    currentIndex = 0;
    placeStopwatchID = BeginTicks(nodeCount, placeInterval);
}

void ShockLace::FixedUpdate() {
    if (!placeCompleted) {
        switch (TimerService::CheckInterval(placeStopwatchID)) {
            case StopwatchState::Ready: PlaceNode(); return;
            case StopwatchState::Running: return;
            case StopwatchState::Done:
                placeCompleted = true;
                atkStopwatchID = BeginTicks(atkCount, atkInterval);
                // Up to here currentIndex counted the posts set; from here on it is the post a
                // stream leaves from. After twelve posts it is 12, so the first stream starts at
                // post 11. The max keeps the index valid if none was set.
                currentIndex = lastIndex = indexArr[static_cast<size_t>(std::max(currentIndex - 1, 0))];
                return;
        }
    }
    if (!atkCompleted) {
        switch (TimerService::CheckInterval(atkStopwatchID)) {
            case StopwatchState::Ready: FireStream(); return;
            case StopwatchState::Running: return;
            case StopwatchState::Done:
                atkCompleted = true;
                destroyStopwatch.SetIsRunning(true);
                return;
        }
    }
    // The closing wait begins when the attack phase ends, and the object must outlive it before
    // the final puffs.
    if (destroyStopwatch.IsRunning()) return;
    for (const Vec2 point : vectorArr) CreateParticleEffect(point, 3);
    Object().Destroy();
}

void ShockLace::PlaceNode() {
    if (currentIndex >= nodeCount) return;
    const int k = indexArr[static_cast<size_t>(currentIndex)];
    // inputVector is read anew for each post, so changing the aim while posts are being set would
    // skew the ring.
    const Vec2 direction = Geometry::GetRotatedCircleVector(nodeCount, k, inputVector);
    spawnPosition = SpaceQueries::GetLinecastVector(startPosition, startPosition + direction * atkRadius,
                                                    ChaosCollisions::layerAllWallAndObst);
    Instantiate(LightningStrike::Template(), {.position = spawnPosition});
    if (shockNodeObj) {
        const Ref<SceneObject> node = Clone(*shockNodeObj, {.position = spawnPosition, .parent = &Object()});
        node->SetActive(true);
    }
    // Stored under the post's place in the ring, k, not its turn in the order, because FireStream
    // counts its leaps round the ring. The linecast result is kept, so streams meet the post where
    // it really stands.
    vectorArr[static_cast<size_t>(k)] = spawnPosition + positionOffset;
    ++currentIndex;
}

void ShockLace::FireStream() {
    const int step = draws.Of(skillCategory, skillID).Range(minRange, maxRange);
    // From post 11 of 12, a leap of 6 gives 17 % 12 = 5.
    nextIndex = (currentIndex + step) % nodeCount;
    // Stops a stream from going straight back. From post 5, having come from 11, a leap of 6 would
    // reach 11 again, so it moves on to 12 % 12 = 0.
    if (nextIndex == lastIndex) nextIndex = (nextIndex + 1) % nodeCount;
    CreateLightStream(vectorArr[static_cast<size_t>(currentIndex)], vectorArr[static_cast<size_t>(nextIndex)]);
    lastIndex = currentIndex;
    currentIndex = nextIndex;
}

void ShockLace::CreateLightStream(Vec2 start, Vec2 end) {
    currentLightningStream = Instantiate<LightningStream>(LightningStream::Template(), {.position = start});
    // Without a stream there is nothing to set up, and the puffs at both ends are left out too.
    if (!currentLightningStream) return;
    currentLightningStream->targetLocation = end;
    if (currentLightningStream->attack) currentLightningStream->attack->SetAttackInfo(skillCategory, skillID, 1, false);
    currentLightningStream->hitCount = hitCount;
    currentLightningStream->hitInterval = hitInterval;
    CreateParticleEffect(start, 3);
    CreateParticleEffect(end, 3);
}

void ShockLace::CreateParticleEffect(Vec2 position, int count) const {
    EmitEffect("LightningField", {count, position, lfOverride});
}
