/*
 * Moves a wave forward one pooled column at a time, settles its clashes with other waves and takes
 * it down. Start fills the pool and starts the timers; FixedUpdate then turns each tick into
 * ActivateWave, which steps forward, tests the spot and places a column. Contacts come back
 * through events, from the columns' attacks to HandleCollision and from the detectors to
 * OnWaveCollision. Once destroyQueued is set, no more columns are placed, and Update calls
 * DestroyWave until the object is gone. The pool vectors share one index, waveCount, which is
 * raised before it is used.
 */
#include "areaeffects/waves/wave.h"

#include <algorithm>
#include <utility>

#include "attacks/attack_tools.h"
#include "attacks/hit_box_kinds.h"
#include "core/assets/asset_lookup.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* WaveCollisionDetector::Template() { return ::Template::Find("AreaEffects/WaveCollisionDetector"); }

REGISTER_COMPONENT(Wave);
REGISTER_COMPONENT(WaveCollisionDetector);

// The direction, targets and stop mask are not fields: whoever spawns the wave, or a derived kind,
// sets them in code.
void Wave::Bind(Fields& f) {
    f("template", columnTemplate)("templateFilePath", templateFilePath);
    f("maxWaveCount", maxWaveCount)("wavePoolSize", wavePoolSize)("waveAnimName", waveAnimName);
    f("waveSoundID", waveSoundID)("playSoundOnce", playSoundOnce);
    f("ignoreSoundTimeRestriction", ignoreSoundTimeRestriction);
    f("spawnAtOrigin", spawnAtOrigin)("initSpacing", initSpacing)("spacing", spacing);
    f("lerpSpacing", lerpSpacing)("lerpSpacingTime", lerpSpacingTime);
    f("initSpawnRate", initSpawnRate)("spawnRate", spawnRate);
    f("homing", homing)("autoTarget", autoTarget)("homingRange", homingRange);
    f("homingDelay", homingDelay)("homingBias", homingBias);
    f("layerMaskRadius", layerMaskRadius)("spawnWaveThroughStopLayermask", spawnWaveThroughStopLayermask);
    f("stopWaveOnHit", stopWaveOnHit)("persistentWaves", persistentWaves);
    f("ignoreWaveCollisions", ignoreWaveCollisions)("loseDamageOnCollisions", loseDamageOnCollisions);
    f("waveCollideOnlyAtHead", waveCollideOnlyAtHead)("collisionDetectRadius", collisionDetectRadius);
    f("destroyDelay", destroyDelay)("destroyInSequence", destroyInSequence)("destroyWaveOnStop", destroyWaveOnStop);
}

// -- Setting up

void Wave::Awake() {
    // Without a template there is nothing to place, so the object is switched off.
    if (!LoadTemplate()) return Object().SetActive(false);
    // Overwrites any earlier mask, so a kind that wants another sets it after this call.
    stopLayerMask = ChaosCollisions::layerAll;
    // This single detector hangs from the wave itself and is moved by PlaceColumn. Otherwise
    // AddColumn gives each column its own.
    if (waveCollideOnlyAtHead && !ignoreWaveCollisions) waveColliderDetector = CreateWaveCollisionDetector(Object());
}

bool Wave::LoadTemplate() {
    // A template that is already set wins over the path.
    if (!columnTemplate && !templateFilePath.empty()) columnTemplate = AssetLookup::Get(templateFilePath);
    return columnTemplate != nullptr;
}

Ref<SceneObject> Wave::CreateWaveCollisionDetector(SceneObject& parent) {
    const auto detector =
        Spawning::MakeCopy<WaveCollisionDetector>(WaveCollisionDetector::Template(), &parent, Position());
    // The detector's trigger contacts reach OnWaveCollision through this event.
    detector->waveCollisionEventHandler.Add(this, &Wave::OnWaveCollision);
    detector->parentWave = this;
    detector->Get<CircleCollider>()->SetRadius(collisionDetectRadius);
    return detector->Object();
}

void Wave::Start() {
    origin = Position();
    // waveCount is taken modulo this size and indexes the pool, so it may not be 0.
    wavePoolSize = std::max(wavePoolSize, 1);
    const auto columns = static_cast<size_t>(wavePoolSize);
    wavePoolTrans.reserve(columns);
    wavePoolAnims.reserve(columns);
    wavePoolAttacks.reserve(columns);
    wavePoolColDetectors.reserve(columns);
    for (int i = 0; i < wavePoolSize; ++i) AddColumn();
    // Comes last, since it hooks the columns' attacks and hands them the skill.
    InitStartCalculations();
}

void Wave::AddColumn() {
    const Ref<SceneObject> column = Spawning::MakeCopy(columnTemplate, &Object(), Position());
    const Ref<Attack> attack = column->GetInChildren<Attack>(Inactive::Include);
    // All columns are one attacker, so that the next does not strike whom the last has just struck.
    if (attack) attack->SetAttackerObjID(Object().InstanceId());
    column->SetActive(false);

    // All four vectors grow together, with null where a part is lacking, so that one index means
    // the same column in each.
    wavePoolTrans.push_back(column);
    wavePoolAnims.push_back(column->Get<Animator>());
    wavePoolAttacks.push_back(attack);
    wavePoolColDetectors.push_back(
        waveCollideOnlyAtHead || ignoreWaveCollisions ? nullptr : CreateWaveCollisionDetector(*column));
}

void Wave::HookColumns(bool hooked) {
    for (const auto& attack : wavePoolAttacks) {
        if (attack) attack->attackCollisionEventHandlers.Set(hooked, this, &Wave::HandleCollision);
    }
}

void Wave::InitStartCalculations() {
    calculatedSpacing = lerpSpacing ? initSpacing : spacing;
    if (lerpSpacing) lerpStopwatchID = TimerService::Begin(lerpSpacingTime + initSpawnRate);
    // As if a column stood behind the first.
    const float setBack = spawnAtOrigin ? calculatedSpacing : initSpacing > 0 ? spacing - initSpacing : 0;
    // With spacing 1, initSpacing 0.25 and no easing, the start is set back by 0.75, and the first
    // step of 1 lands 0.25 ahead. With spawnAtOrigin the first column lands on the wave's own
    // position.
    lastWavePosition = Position() - moveVector * setBack;

    HookColumns(true);
    // Skill data given before Start found an empty pool, so the stored values are applied again
    // here, now that there are columns.
    SetSkillData(waveSkillCategory, waveSkillID, waveSkillLevel, waveIsUltimate, true);
    spawnStopwatchID = TimerService::Begin(initSpawnRate, true, spawnRate, maxWaveCount);
    // A bias of 0 would divide by zero in GetHomingVector; StepForward has the same guard.
    if (homing && homingBias != 0) InitHomingVars();
}

void Wave::InitHomingVars() {
    // The first turn is blended from the direction of launch.
    homingVector = moveVector;
    homingStopwatchID = TimerService::Begin(homingDelay);
}

void Wave::SetSkillData(std::string_view category, std::string_view id, int level, bool ultimate, bool apply) {
    waveSkillCategory = category;
    waveSkillID = id;
    waveSkillLevel = level;
    waveIsUltimate = ultimate;
    // If no data is found, the strength stays as it was, which is 0 for a new wave.
    if (const auto data = StatManager::GetSkillData(waveSkillCategory, waveSkillID))
        calculatedDamage = data->GetValue<int>(StatData::damageStr);
    if (apply) ApplySkillData();
}

void Wave::ApplySkillData() {
    for (const auto& attack : wavePoolAttacks) {
        if (!attack) continue;
        const auto record = attack->SetAttackInfo(waveSkillCategory, waveSkillID, waveSkillLevel, waveIsUltimate);
        if (record && attack == wavePoolAttacks.front()) waveAtkInfo = record->Copy();
    }
}

void WaveCollisionDetector::Awake() { collider = Get<Collider>(); }

// Only what a wave is made of need meet it: the columns' parts, which are plain or area hit boxes, the other detectors,
// and whatever hears every kind, as a ward that stops waves does. The collider forgets what it was told each time that
// it is switched on, and another listener may come to hear it.
void WaveCollisionDetector::FixedUpdate() {
    Collider* const own = collider.Get();
    if (!own || !own->IsActiveAndEnabled()) return;
    if (OnlyItHears(*this, *own)) {
        own->Keep(own->Group(), WaveDetectors(), WaveDetectors() | AreaHitBoxes());
        toldItsKind = true;
    } else if (std::exchange(toldItsKind, false)) {
        // Widens the collider's search once, when another listener has joined; clearing the flag
        // keeps this from being repeated each step.
        own->Keep(own->Group(), ColliderKinds::plain, ColliderKinds::all);
    }
}

// -- Advancing

void Wave::FixedUpdate() {
    if (!destroyQueued) Advance();
    KeepColumnsToTheirTargets();
}

void Wave::Advance() {
    if (lerpSpacing) HandleLerpSpacing();
    // Asked even while spawning is stopped, so the ticks run on to Done. That is what keeps the
    // placed columns standing for the wave's full time, and lets StopWave(false) resume it while
    // ticks are left.
    const StopwatchState tick = TimerService::CheckInterval(spawnStopwatchID);
    if (tick == StopwatchState::Done) {
        // Set before StopWave, so its listeners already find the wave ending.
        destroyQueued = true;
        destroyStopwatchID = TimerService::Begin(destroyDelay);
        StopWave(true);
    } else if (tick == StopwatchState::Ready && !stopSpawning) {
        ActivateWave();
    }
}

// The columns' hit boxes seek only what their records name: a spike wave rises among the shots of a crowd. A column
// placed in this step is told before the step plants it, so that it is planted once, seeking its targets, where told a
// step later it was planted seeking everything, paired with all that it stood among, and planted again. The columns
// that it has not yet reached since its start stand switched off, as it made them, and are passed by unread: the first
// placed is the second in the pool, and the first comes last. So are those done striking.
void Wave::KeepColumnsToTheirTargets() {
    const size_t columns = wavePoolAttacks.size();
    // In a pool of five after two steps, indices 1 and 2 are read. From the fifth step on, all
    // are, starting at 0.
    const size_t reached = std::min(static_cast<size_t>(std::max(wavesElapsed, 0)), columns);
    for (size_t i = reached == columns ? 0 : 1; i <= reached && i < columns; ++i) {
        // Turns a pool index into the order of placing: of five, index 1 gives 0 and index 0 gives
        // 4.
        const size_t placed = (i + columns - 1) % columns;
        if (placed < columnsDone) continue;
        if (const Ref<Attack>& attack = wavePoolAttacks[i]) KeepArmedAreaHitBoxToItsTargets(*attack, Object());
    }
}

void Wave::HandleLerpSpacing() {
    lerpSpacing = !TimerService::Check(lerpStopwatchID);
    // The timer also spans initSpawnRate, so this is 1 when the first column is due. Squaring
    // makes the change quick at first and slow at the end: from 1 to 2, half the time gives 2 -
    // 0.25 = 1.75.
    const float left = lerpSpacing ? TimerService::GetRemainingTime(lerpStopwatchID) / lerpSpacingTime : 0;
    calculatedSpacing = Math::Lerp(spacing, initSpacing, left * left);
}

void Wave::ChangeInterval(float interval, int max, float firstDelay) {
    spawnRate = interval;
    // With 2 of 5 steps taken and no `max`, 3 remain. Blocked spots count as steps.
    const int count = max < 1 ? maxWaveCount - wavesElapsed : max;
    spawnStopwatchID = TimerService::Begin(std::max(firstDelay, 0.0f), true, spawnRate, count);
}

void Wave::ActivateWave() {
    // Raised first, so the first column placed is index 1 and index 0 comes last in the round.
    waveCount = (waveCount + 1) % wavePoolSize;
    ++wavesElapsed;
    StepForward();
    layerMaskHit = !SpaceQueries::CheckCircle(activationPosition, layerMaskRadius, stopLayerMask);
    if (!layerMaskHit) return PlaceColumn();
    // A blocked spot still uses up its step and its pool index, and the next is spaced from it.
    // When blocked spots are skipped, StopWave(false) keeps the wave going and raises no event.
    hitStopLayerMask = !spawnWaveThroughStopLayermask;
    StopWave(hitStopLayerMask);
}

void Wave::StepForward() {
    // Turns before stepping, so the new direction already counts for this column.
    if (homing && homingBias != 0 && TimerService::Check(homingStopwatchID))
        moveVector = GetHomingVector(lastWavePosition);
    if (spawnTransform) {
        activationPosition = spawnTransform->Position();
        // The direction is read back from the movement, so that knockback still follows the wave's
        // path.
        moveVector = (activationPosition - lastWavePosition).Normalized();
    } else {
        activationPosition = lastWavePosition + moveVector * calculatedSpacing;
    }
    lastWavePosition = activationPosition;
}

// Not normalised, so the columns crowd together in a turn.
Vec2 Wave::GetHomingVector(Vec2 position) {
    if (autoTarget && targetGroup) {
        targetInfo = Entity::GetClosestTarget(*targetGroup, position, homingRange,
                                              {.excludeList = ignoreGroup, .excludeTarget = parentObject});
        // If none is in range, the last target is kept.
        if (targetInfo) targetTrans = targetInfo.gameObject;
    }
    const Vec2 wanted = (targetTrans ? targetTrans->Position() - position : moveVector).Normalized();
    const auto bias = static_cast<float>(homingBias);
    // Kept as the base of the next turn. With bias 5, (1, 0) turning towards (0, 1) gives (0.8,
    // 0.2); with bias 1 it turns fully at once.
    return homingVector = (homingVector * (bias - 1) + wanted) / bias;
}

void Wave::PlaceColumn() {
    if (waveColliderDetector) waveColliderDetector->SetPosition(activationPosition);
    if (const Ref<SceneObject> column = CurrentColumn()) {
        // Moved before it is switched on, so that it does not appear at its old spot. With a pool
        // smaller than the number of steps, this takes the oldest column from where it stood.
        column->SetPosition(activationPosition);
        column->SetActive(true);
    }
    if (const Ref<Attack> attack = CurrentAttack()) attack->knockbackOverwriteVector = moveVector;
    if (wavePoolAnims[waveCount] && !waveAnimName.empty()) wavePoolAnims[waveCount]->Play(waveAnimName, 0);

    if (waveSoundID.empty() || (playSoundOnce && soundPlayed)) return;
    Sounds::PlayAudioWithDistance(waveSoundID, activationPosition, nullptr, Sounds::standardMaxDistance, -1,
                                  Sounds::StandardPitchRange(), ignoreSoundTimeRestriction);
    soundPlayed = true;
}

// -- Contacts

void Wave::HandleCollision(Collider&) {
    // Several columns may hit, but only the first contact stops the wave.
    if (stopWaveOnHit && !std::exchange(collisionOccurred, true)) StopWave(true);
}

void Wave::OnWaveCollision(Collider& other) {
    // A hit box belongs to a column, and that to its wave.
    const Ref<Wave> rival = other.Find<Wave>("../..");
    if (!rival || !ClashesWith(*rival)) return;
    otherWave = rival;
    // Worked out before either side changes. At 30 against 20 this wave goes on with 10 and the
    // rival, given -10, drops to 0 and is removed; equal waves both go.
    const int margin = calculatedDamage - rival->calculatedDamage;
    ApplyDamageOverride(margin);
    rival->ApplyDamageOverride(-margin);
    EmitHitSpark(HitSparkType::Large, lastWavePosition, lastWavePosition);
    HandleCollision(other);
}

bool Wave::ClashesWith(const Wave& other) const {
    const auto takesPart = [](const Wave& wave) {
        // The rival's detector may report the same meeting; a wave already beaten to 0 does not
        // trade again.
        const bool beaten = wave.destroyQueued && wave.calculatedDamage == 0;
        return !wave.ignoreWaveCollisions && !beaten && (!wave.stopSpawning || wave.persistentWaves);
    };
    if (!loseDamageOnCollisions || !takesPart(*this) || !takesPart(other)) return false;
    // Waves of one skill category pass through each other, and so do two players' waves unless
    // Roster::pvp is set.
    if (other.waveSkillCategory == waveSkillCategory) return false;
    return Roster::pvp || !Contains(waveSkillCategory, "Player") || !Contains(other.waveSkillCategory, "Player");
}

void Wave::ApplyDamageOverride(int damage) {
    // A rival with this off keeps its damage, though the wave that met it still loses its share.
    if (!loseDamageOnCollisions) return;
    calculatedDamage = std::max(damage, 0);
    if (calculatedDamage == 0) {
        StopWave(true);
        RemoveNow();
    }
    // What is left applies to all the columns, not just the one that met the rival.
    for (const auto& attack : wavePoolAttacks) {
        if (attack) attack->damageOverride = calculatedDamage;
    }
}

// -- Ending

void Wave::StopWave(bool stop) {
    stopSpawning = stop;
    // Raised at each stop, so a wave halted by a wall raises it again when its time runs out.
    // Listeners must bear repeats.
    if (stop) stopWaveEventHandler(*this);
}

void Wave::OnNegate() {
    StopWave(true);
    // A wave that has taken only one step goes at once; a longer one stands until its time is up.
    if (wavesElapsed == 1) RemoveNow();
}

void Wave::RemoveNow() {
    // Stops Advance and lets Update carry on a removal that takes more than one call.
    destroyQueued = true;
    DestroyWave();
}

void Wave::Update() {
    if (destroyQueued && TimerService::Check(destroyStopwatchID)) DestroyWave();
}

void Wave::DestroyWave() {
    TimerService::Stop(destroyStopwatchID);
    // Starts the sequence on the first call only; later calls just poll it.
    if (destroyInSequence && !std::exchange(destroySequenceStarted, true))
        destroySequenceStopwatchID = TimerService::Begin(0, true, spawnRate, wavePoolSize);

    const StopwatchState tick = TimerService::CheckInterval(destroySequenceStopwatchID);
    if (tick == StopwatchState::Done) {
        // Calls may go on after the last tick, so the flag lets Vanish run once.
        if (!std::exchange(setToDestroy, true)) Vanish();
    } else if (tick == StopwatchState::Ready && !wavePoolTrans.empty()) {
        // The index after the latest is the oldest. After 7 steps in a pool of 5 the latest is 2,
        // so the order is 3, 4, 0, 1, 2.
        waveCount = (waveCount + 1) % wavePoolSize;
        DestroyColumn(waveCount);
    }
    // From the first call on, columns that still stand no longer report their hits.
    HookColumns(false);
}

void Wave::DestroyColumn(int index) { Remove(wavePoolTrans[index]); }

void Wave::Vanish() { Remove(&Object()); }

void Wave::Remove(SceneObject* object) const {
    // Columns that are only switched off stay in the pool, which ResetWave uses again without
    // refilling it.
    if (object) destroyWaveOnStop ? object->Destroy() : object->SetActive(false);
}

void Wave::ResetWave() {
    destroySequenceStopwatchID = noTimer;
    // Also unhooks the columns, which InitStartCalculations hooks again below.
    DestroyWave();
    for (const auto& column : wavePoolTrans) {
        if (column) column->SetActive(false);
    }
    destroyQueued = destroySequenceStarted = setToDestroy = stopSpawning = false;
    soundPlayed = hitStopLayerMask = layerMaskHit = collisionOccurred = false;
    waveCount = wavesElapsed = 0;
    // Runs after the flags and counters are cleared, and reads the skill's damage afresh, undoing
    // what clashes took from calculatedDamage.
    InitStartCalculations();
    Object().SetActive(true);
}
