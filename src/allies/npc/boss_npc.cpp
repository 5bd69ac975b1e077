#include "allies/npc/boss_npc.h"

#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"

REGISTER_COMPONENT(BossNpc);

void BossNpc::Bind(Fields& f) { f("element", element)("idleClip", idleClip); }

// Its sprites take the palette row of its element, as the boss's own did in its fight.
void BossNpc::Awake() {
    anim = Get<Animator>();
    const int* row = Enemy::elementToPalette().Find(element);
    for (SpriteRenderer* sprite : GetAllInChildren<SpriteRenderer>()) {
        if (row && sprite->GetMaterial().palette) sprite->GetMaterial().paletteIndex = static_cast<float>(*row);
    }
}

void BossNpc::Start() {
    if (!idleClip.empty()) Play(idleClip);
}

void BossNpc::Play(std::string_view clip, float normalizedTime) const {
    if (anim) anim->Play(clip, normalizedTime);
}
