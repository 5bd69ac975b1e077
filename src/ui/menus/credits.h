#pragma once

#include <vector>

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Button;
class Fields;
class GraphicGroup;
class SceneObject;

// Runs the credits to their end or until they are skipped, and goes on to the title screen or to the victory summary.
class Credits : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // With two devices a skip counts when it has come back from the server.
    bool SkipRequested() const;
    // On the host, whether a player's skip of either device goes to both: only while the credits run, and only the
    // first, so that a second, sent as the first went round, does not wait and skip the next credits as they begin.
    bool PassesSkip();

    // Whoever loads the scene sets it: false at the end of a run.
    static inline bool transitionToTitle = true;

private:
    void Finish();
    // Held upright, the roll climbs in a band that ends short of Skip: each of its lines fades out as it nears an edge
    // of the band, and is gone before the edge would cut it. Across, the band reaches far beyond the screen.
    void FadeAtBandEdges();

    Ref<Animator> anim;
    Ref<Button> skipButton;
    Ref<SceneObject> roll;
    std::vector<Ref<GraphicGroup>> lines;
    Stopwatch delayStopwatch{2};
    bool skip = false, transitionToNextScene = false, transitionCalled = false, skipPassed = false;
};
