/*
 * Lifts a stone cube's sprite to a random height within a random time, then holds it or lets it
 * fall and burst. Update works as a chain of stages told apart by flags: rising, hanging, waiting
 * to drop, falling. One stopwatch times the rise, and a second serves first the wait and then the
 * fall. Burst ends the chain from any stage, whether Update or another caller asks for it.
 */
#include "areaeffects/earth/earth_boss_cube.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* EarthBossCube::Template() { return ::Template::Find("Effects/Earth/EarthBossCube"); }

REGISTER_COMPONENT(EarthBossCube);

void EarthBossCube::Bind(Fields& f) {
    f("riseTimeMin", riseTimeMin)("riseTimeMax", riseTimeMax)("endHeightMin", endHeightMin);
    f("endHeightMax", endHeightMax)("autoDrop", autoDrop)("dropDelay", dropDelay)("dropTime", dropTime);
    f("useSmallCrack", useSmallCrack);
}

void EarthBossCube::Awake() {
    anim = Get<Animator>();
    spriteTrans = Find("Sprite");
    spritePosition = spriteTrans ? spriteTrans->Position() : Position();
    startHeight = Position().y;
}

void EarthBossCube::Start() {
    endHeight = startHeight + Random::Looks().Range(endHeightMin, endHeightMax);
    riseTime = Random::Looks().Range(riseTimeMin, riseTimeMax);
    riseTimer.SetDelay(riseTime);
    dropDelay += riseTime;
    dropTimer.SetDelay(dropDelay);
    RiseUp();
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) rubble->EmitSingle({2, spritePosition});
    if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>()) {
        crack->Crack(spritePosition, 0, 0.75f, 0.5f,
                     useSmallCrack ? FloorCrackEffectType::Small : FloorCrackEffectType::Medium);
    }
}

// Works in world space with the x noted in Awake, so the sprite moves straight up and down and
// does not follow an object moved later.
void EarthBossCube::PlaceSprite(float height) const {
    if (spriteTrans) spriteTrans->SetPosition(Vec2(spritePosition.x, height));
}

void EarthBossCube::Update() {
    if (burst) return;
    // autoDrop is read every frame, so setting it on a cube that already hangs sends it on to the
    // drop.
    if (!(autoDrop && delayStarted)) {
        if (riseTimer.IsRunning()) {
            const float share = riseTimer.TimePercentage();
            // The exchange is reached only once a third of the rise is over, about 0.1 seconds
            // into a rise of 0.3. It lets the clip start once and the random speed be drawn once.
            if (share >= 0.33f && !std::exchange(spinning, true) && anim) {
                anim->Play("Spin", 0);
                anim->SetSpeed(Random::Looks().Range(0.5f, 1.5f));
            }
            PlaceSprite(Math::Lerp(startHeight, endHeight, Math::Clamp01(share)));
        } else if (autoDrop) {
            dropTimer.SetIsRunning(true);
            delayStarted = true;
        } else {
            // The last frame of the rise may have stopped short of the top, so the exact height is
            // set here.
            PlaceSprite(endHeight);
        }
        return;
    }
    if (!dropStarted) {
        if (dropTimer.IsRunning()) return;
        dropTimer.SetDelay(dropTime, false, true);
        dropStarted = true;
        return;
    }
    // The sprite is placed before the timer is tested, because Burst takes its spot from the
    // sprite.
    PlaceSprite(Math::Lerp(endHeight, startHeight, Math::Clamp01(dropTimer.TimePercentage())));
    if (!dropTimer.IsRunning()) Burst();
}

void EarthBossCube::Burst() {
    // Only the first call counts, so a burst asked for from outside and the one at the end of a
    // fall cannot both throw rubble.
    if (std::exchange(burst, true)) return;
    const Vec2 spot = spriteTrans ? spriteTrans->Position() : Position();
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({5, spot, RockDebrisEmitter::SmallCircleFastExplosionOverride});
    Sounds::PlayAudioWithDistance("RockExplode", spot);
    DestroyObject();
}
