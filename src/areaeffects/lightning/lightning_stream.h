#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class BoxCollider;
class Fields;
class SceneObject;
class SectionedTrailEmitter;
class Template;

// Which pooled trail draws a stream's bolts.
enum class LightningStreamType { Default, SectionedTrail, CompactSectionedTrail };

// A straight bolt from its place to an end point, which strikes `hitCount` times, `hitInterval` apart, along the
// whole segment, and is gone. With `targetTrans` the end follows that object at every strike.
//
//     LightningStream::Create(from, to, skillCategory, skillID, 1, nullptr, 3);
class LightningStream : public Component {
public:
    static const ::Template* Template();

    // Starts at its first frame.
    static Ref<LightningStream> Create(Vec2 start, Vec2 end, std::string_view skillCategory, std::string_view skillID,
                                       int skillLevel = 1, SceneObject* parent = nullptr, int hitCount = 5);

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Aims it and begins its strikes; a pool's owner calls it once the fields are filled.
    void Init();
    void SetAttackBoxVars(Vec2 end);
    static Ref<SectionedTrailEmitter> GetEmitter(LightningStreamType type);
    // Ends it at the next physics step.
    void StopAttack();

    LightningStreamType streamType = LightningStreamType::Default;
    Ref<SceneObject> followTrans, targetTrans;
    Vec2 targetLocation;
    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;
    Vec2 attackVector;
    float attackDistance = 0;
    float attackWidth = 0.75f;
    bool flipStartEndPos = false;  // Draws from here to the end, not from the end back here.
    int hitCount = 5;
    float hitInterval = 0.1f;
    bool playAudio = true;
    bool emitParticles = true;
    bool useEndEmitter = false;
    bool isPoolItem = false;  // Deactivated, not destroyed, and started only by Init.

private:
    int hitStopwatchID = -1;
    bool started = false;
};
