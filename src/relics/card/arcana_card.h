#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "fx/cards/card.h"

class AnimEffect;
class Animator;
class Entity;
class Fields;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;
struct Vec2;

// The pooled card (not a spell, despite its name) out of which an enemy steps. After Spawn and InitCardSettings it
// spins to its front, and then switches the enemy's object on.
class Arcana : public Component, public ICard {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Spawn();
    void InitCardSettings(const CardSettings& settings) override;
    // Copies a picture onto the card; with no offset it is centred there.
    void InitSpriteRenderer(SpriteRenderer* parentRenderer, std::optional<Vec2> offset = {}) const;

    bool autoPlaySpawn = false;
    bool useAnimEffect = true;  // Otherwise it never returns to a pool, and only ever plays "Spawn".
    Ref<Entity> entityScript;
    Ref<SceneObject> objRef;
    Ref<Animator> anim;
    Ref<SpriteRenderer> bgRenderer, iconRenderer, shadowRenderer;

private:
    void Play(std::string_view clip, bool isLast) const;
    void Reveal() const;

    Ref<AnimEffect> animEffect;
    Ref<ParticleSystem> pSys;
    bool spawnPlayed = true, flipPlayed = true;
};
