#pragma once

#include "engine/base/ref.h"
#include "rooms/destructibles/destructible.h"

class BoolVarStat;
class Fields;
class Routine;
class SceneObject;
class Sprite;
class SpriteRenderer;

// Crates, barrels, shelves and benches: they splinter, and shed snow on an ice floor.
class WoodDestructible : public Destructible {
public:
    class WoodDestructibleHurtState;

    void Bind(Fields& f) override;
    void Awake() override;
    void InitFSM() override;
    void Break() override;

    int woodBreakParticleCount = 30;

protected:
    virtual void PlayElementalEffect(int count);
};

// A dressmaker's dummy in a cloak of some outfit's colours, or bare once that outfit is sold.
class OutfitDestructible : public WoodDestructible {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Break() override;

    const Sprite* soldOutSprite = nullptr;
    bool useSoldOutSprite = false;
    Ref<SpriteRenderer> outfitSprite, outfitIcon;

private:
    static constexpr int cloakPaletteCount = 21;
};

// A painting, from its top left corner. The game counts those that are destroyed.
class Painting : public WoodDestructible {
public:
    void Start() override;
    void InitFSM() override;

protected:
    void PlayElementalEffect(int count) override;

private:
    class PaintingDeadState;
};

// A boarded-up doorway, which loses its two boards as it weakens.
class BarricadedDoor : public WoodDestructible {
public:
    void Awake() override;
    void InitFSM() override;

private:
    class BarricadedDoorHurtState;
    class BarricadedDoorDeadState;

    void ShedBoard(const Ref<SceneObject>& board, float belowHealth) const;

    Ref<SceneObject> barricade0, barricade1;
};

// Blows up a moment after it breaks, unless it has fallen into a pit by then.
class ExplosiveBarrel : public Destructible {
public:
    void Awake() override;
    void InitFSM() override;
    void Break() override;

    // While true, the blasts hurt only enemies.
    static BoolVarStat& ignorePlayerStat();

private:
    static constexpr float explodeDelay = 0.25f, explodeScale = 2.25f;

    Routine DelayedExplosion();

    // It counts as destroyed only once it has burst; until then a second blow lights no second fuse.
    bool fuseLit = false;
};

// Shatters, and is gone.
class Pot : public Destructible {
public:
    void Break() override;
};
