#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Image;

// On the key page, the button that does each action for each player on this machine: the first player's keys or pad
// beside the second player's pad. It shows only while two play here.
class PlayerBindings : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    struct Row {
        std::string action;  // As GameUI::GetInputSprite names it.
        Ref<Image> first, second;
    };
    std::vector<Row> rows;
};
