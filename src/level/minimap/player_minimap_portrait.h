#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

struct Color;
class SceneObject;
class SpriteRenderer;
class Template;

// A player's marker on the maps, in the colour of the outfit.
class PlayerMinimapPortrait : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void LateUpdate() override;

    void Initialize(SceneObject* playerTrans, Color playerCapeColor);

private:
    Ref<SceneObject> playerTransform;
    Ref<SpriteRenderer> portraitCircleRenderer, portraitHoodRenderer;
};
