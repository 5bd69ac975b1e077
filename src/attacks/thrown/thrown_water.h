#pragma once

#include "attacks/thrown/thrown_item.h"
#include "engine/base/ref.h"

class Fields;
class Template;
class WaterDropEmitter;

// A lobbed bomb of water that leaves a swirling vortex where it lands, which strikes a few times.
class AquaVortexBomb : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void InitThrow() override;

    // The vortex's skill.
    void SetSkillData(std::string_view givenCategory, std::string_view givenID, int givenLevel);

    std::string skillCategory, skillID;
    int skillLevel = 1;

protected:
    void OnLanding() override;

private:
    Ref<WaterDropEmitter> waterDropEmitter;
};
