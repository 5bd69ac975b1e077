#pragma once

#include "allies/minions/basic_minion.h"
#include "engine/base/ref.h"

class Collider;
class Fields;
class SpriteRenderer;
class Template;
class ThrownItem;
struct Vec2;

// A boulder with a will, which hurls itself high over its target and slams down on it in a burst of earth; an
// empowered one slams twice.
class EarthMinion : public BasicMinion {
public:
    class EarthMinionAttackState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void PlaySpawnEffect(Vec2 position) override;
    void DestroyMinion() override;
    void SetSortingLayer(std::string_view layer);

    float throwHeight = 5;
    float baseFlightTime = 0.75f;
    float atkWindupTime = 0.125f;
    float atkWinddownTime = 1;
    Ref<ThrownItem> thrownItem;
    Ref<Collider> attackCollider;

protected:
    void InitFSM() override;

private:
    Ref<SpriteRenderer> rockSprite;
};
