#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CircleCollider;
class Fields;
class SpriteRenderer;
class Template;

// A lance that comes down from above and strikes a circle. Its clip does the timing, and removes it.
class LanceStrike : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    void SetPaletteIndex(int index);
    void OnImpact();

    float attackRadius = 1.5f;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCol;
    Ref<SpriteRenderer> lanceSprite;
};
