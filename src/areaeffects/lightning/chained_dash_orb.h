#pragma once

#include <map>

#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class LightningStream;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Stopwatch;
class Template;

// A post of lightning that a dash leaves where it ends. The posts of one chain share a timer; when it runs out, each
// post that has a target looses a stream of lightning back to the post before it, all with the chain's hit count.
class ChainedDashOrb : public Component {
public:
    static const ::Template* Template();
    static constexpr float maxDistance = 16;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    void SetAttackVars(Vec2 target, std::string_view category, std::string_view id);
    // The hit count of the streams of that player's chain.
    static void SetHitCount(int playerID, int count) { playerIDDict[playerID] = count; }
    // From its clip, as it lands.
    void PlayLandEffect();

    Shared<Stopwatch> chainStopwatch;
    Shared<std::vector<Ref<SceneObject>>> parentChainList;
    bool createAttack = true;
    int hitCount = 8;
    float hitInterval = 0.125f;
    int parentID = 0;
    Ref<Animator> anim;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<ParticleSystem> originPartSys, ionPartSys;
    bool atkComplete = false;
    Ref<LightningStream> currentLightningStream;

private:
    static inline std::map<int, int> playerIDDict;

    void SetUpIonBand();
    void Fire();

    Vec2 targetLocation;
    std::string skillCategory, skillID;
};
