#pragma once

#include "engine/scene/component.h"

// Marks its object as an ally for as long as it exists, so that whatever seeks allies (a teleporting strike, a
// summon) finds it.
class TelestrikeObject : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};
