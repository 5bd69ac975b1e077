#pragma once

#include "areaeffects/waves/wave.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class Routine;
class Template;

// A run of ice spikes. When it stops, a second one runs back to where it began.
class IceWaveBase : public Wave {
public:
    static constexpr std::string_view formAnimName = "Form";

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void StopWave(bool stop = true) override;
    void OnNegate() override;

    bool spawnReturnWave = true;
    bool playFormAnim = false;  // It opens with a column that only forms.
    bool disableLights = false;
    Ref<IceWaveBase> returnWave;

    Event<> activateEventHandler;  // For each column.

protected:
    void ActivateWave() override;
    Vec2 GetHomingVector(Vec2 position) override;

private:
    void Form();
    Routine CreateReturnWave();
};
