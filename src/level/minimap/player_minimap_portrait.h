#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

struct Color;
class SceneObject;
class SpriteRenderer;

// A player's marker on the maps, in the colour of the outfit.
class PlayerMinimapPortrait : public Component {
public:
    static const ::Template* Template() { return ::Template::Find("Player/PlayerMinimapPortrait"); }

    void Awake() override;
    void LateUpdate() override;

    void Initialize(SceneObject* playerTrans, Color playerCapeColor);

private:
    Ref<SceneObject> playerTransform;
    Ref<SpriteRenderer> portraitCircleRenderer, portraitHoodRenderer;
};
