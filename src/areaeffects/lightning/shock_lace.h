#pragma once

#include "attacks/made_draws.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class Fields;
class LightningStream;
class SceneObject;
class Template;

// A ring of lightning posts set round a spot one after another, which then fire streams across the ring from post to
// post, each leaping four to seven posts on and never back to where the last one began.
//
//     const auto lace = Instantiate<ShockLace>(ShockLace::Template(), {.position = spot});
//     lace->SetSkillInfo(skillCategory, skillID, aim);
//     lace->nodeCount = 12;
class ShockLace : public Component {
public:
    static const ::Template* Template();
    // From a post's foot to where its streams meet it.
    static constexpr Vec2 positionOffset{0, 0.5f};
    static constexpr ParticleSystemOverride lfOverride{.radius = 1, .startLifetime = 0.35f};

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    void SetSkillInfo(std::string_view category, std::string_view id, Vec2 direction);
    void CreateLightStream(Vec2 start, Vec2 end);
    void CreateParticleEffect(Vec2 position, int count) const;

    std::string skillCategory, skillID;
    MadeDraws draws;         // Which node each stream leaps to.
    Vec2 inputVector{0, 1};  // Where the first post of the ring stands.
    Ref<SceneObject> shockNodeObj;
    int nodeCount = 12;
    int minRange = 0, maxRange = 0;
    float placeInterval = 0.025f;
    bool placeCompleted = false;
    float atkRadius = 4;
    int atkCount = 16;
    float atkInterval = 0.2f;
    bool atkCompleted = false;
    int hitCount = 5;
    float hitInterval = 0.125f;

    std::vector<int> indexArr;  // The order in which the posts are set.
    int currentIndex = 0, nextIndex = 0, lastIndex = 0;
    Vec2 startPosition, spawnPosition;
    std::vector<Vec2> vectorArr;  // Where each post's streams meet it.
    Ref<LightningStream> currentLightningStream;

private:
    void PlaceNode();
    void FireStream();

    int placeStopwatchID = noTimer, atkStopwatchID = noTimer;
    Stopwatch destroyStopwatch{0.75f};
};
