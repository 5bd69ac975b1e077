// The horse mask that quickens its wearer's run, the rainbow trail that paints the way behind, and the unicorn mask
// that the two make together.

#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/bases/headgear.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

namespace {

// Two ribbons of rainbow: one streaming from the body, one along the floor under the feet.
class RainbowTrails {
public:
    static const Template* EmitterTemplate() { return Template::Find("PlayerSkills/RainbowTrailEmitter"); }
    static constexpr float bodyRate = 15;

    void Make(Entity& owner) {
        if (!bodyTrail) {
            SceneObject* body = owner.hurtBoxTransform ? &*owner.hurtBoxTransform : &owner.Object();
            bodyTrail = Spawning::MakeCopy(EmitterTemplate(), body, body->Position());
            if (bodyTrail) {
                if (const auto particles = bodyTrail->Get<ParticleSystem>()) particles->rate = bodyRate;
            }
        }
        if (!floorTrail) floorTrail = Spawning::MakeCopy(EmitterTemplate(), &owner.Object(), owner.Position());
    }
    void Destroy() {
        if (bodyTrail) bodyTrail->Destroy();
        if (floorTrail) floorTrail->Destroy();
        bodyTrail = floorTrail = nullptr;
    }

private:
    Ref<SceneObject> bodyTrail, floorTrail;
};

// A pop of confetti and a horn, for a player who has just put on a rainbow.
void Celebrate(Player& player) {
    EmitEffect("ConfettiEffect", {75, player.HurtBoxPosition()});
    Sounds::PlayAudioWithDistance("PopSnap", player.Position());
    Sounds::PlayAudioWithDistance("PartyHorn", player.Position());
}

// Puts a faster run and a shorter wait before the sprint on a player, or takes them off.
void SetRunMods(Player& player, const NumVarStatMod* speed, const NumVarStatMod& delay, bool status) {
    if (speed && player.movement) player.movement->moveSpeedStat.Modify(*speed, status);
    player.runSpeedupStat.Modify(delay, status);
}

// Moves 8 % faster and sprints after 0.8 s of running instead of 2; with the rainbow trail it becomes the unicorn mask.
class HorseMaskItem : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "HorseMaskItem";

    HorseMaskItem() : HeadgearItem(staticID, "Headgear/HorseMask") {}
    std::string ExtraInfo() override { return PercentToStr(speedMod, "+"); }

    void Activate() override {
        if (!parentEntity || SetItemCreated()) return;
        HeadgearItem::Activate();
        SetStatus(true);
    }
    void Deactivate() override {
        if (!parentEntity) return;
        HeadgearItem::Deactivate();
        SetStatus(false);
    }

private:
    void SetStatus(bool status) {
        if (SetParentAsPlayer()) SetRunMods(*parentPlayer, &speedMod, delayMod, status);
    }

    NumVarStatMod speedMod = Multiplicative(0.08f);
    NumVarStatMod delayMod = Multiplicative(-0.6f);
};

REGISTER_RELIC(HorseMaskItem);

// Rainbows stream from the holder, who sprints after 1.4 s of running instead of 2; with the horse mask it becomes
// the unicorn mask.
class RainbowTrail : public Item {
public:
    static constexpr std::string_view staticID = "RainbowTrail";

    RainbowTrail() : Item(staticID) {}

    void Activate() override {
        if (!parentEntity || SetItemCreated()) return;
        trails.Make(*parentEntity);
        if (!SetParentAsPlayer()) return;
        SetRunMods(*parentPlayer, nullptr, delayMod, true);
        Celebrate(*parentPlayer);
    }
    void Deactivate() override {
        if (SetParentAsPlayer()) SetRunMods(*parentPlayer, nullptr, delayMod, false);
        trails.Destroy();
    }

private:
    NumVarStatMod delayMod = Multiplicative(-0.3f);
    RainbowTrails trails;
};

REGISTER_RELIC(RainbowTrail);

// The horse mask and the rainbow trail as one: 10 % faster, a sprint after 0.5 s of running, and rainbows behind.
class UnicornMask : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "UnicornMask";

    UnicornMask() : HeadgearItem(staticID, "Headgear/UnicornMask") {}
    std::string ExtraInfo() override { return PercentToStr(speedMod, "+"); }

    void Activate() override {
        if (!parentEntity) return;
        HeadgearItem::Activate();
        trails.Make(*parentEntity);
        if (!SetParentAsPlayer()) return;
        SetRunMods(*parentPlayer, &speedMod, delayMod, true);
        Celebrate(*parentPlayer);
    }
    void Deactivate() override {
        if (!parentEntity) return;
        HeadgearItem::Deactivate();
        if (SetParentAsPlayer()) SetRunMods(*parentPlayer, &speedMod, delayMod, false);
        trails.Destroy();
    }

private:
    NumVarStatMod speedMod = Multiplicative(0.1f);
    NumVarStatMod delayMod = Multiplicative(-0.75f);
    RainbowTrails trails;
};

REGISTER_RELIC(UnicornMask);

}  // namespace
