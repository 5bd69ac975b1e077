#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

// A developer's aid: each press of the 5 key on the number row shows the next message of the next dialog, through
// every dialog of the game in turn.
class DialogTester : public Component {
public:
    void Start() override;
    void Update() override;

private:
    std::vector<std::string> entryIDs;
    size_t entry = 0;
    int message = 0;
};
