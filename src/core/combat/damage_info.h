#pragma once

#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"

// How one hit looked and ended. A guest's device runs no damage rules, so the host sends it this for each hit.
struct Health::DamageInfo {
    // The keys are the field names. Three of the vectors also go as separate numbers: "d_dpos_x" and the like.
    std::string ToJson() const;
    // None if the text is not a JSON object. A member that is missing or mistyped keeps its default.
    static std::optional<DamageInfo> FromJson(std::string_view json);
    // The splash of a water or lightning hit; the host and the guest show the same.
    static void ShowElementSplash(ElementType subElement, bool isStatusEffect, Vec2 from, Vec2 at);

    // The overhead number.
    bool d_calcShowDamageNumbers = false;
    std::string d_dmgStr;
    Vec2 d_dpos;  // Where the hit came from.
    Color d_textColor = Color::Clear;
    Color d_borderColor = Color::Clear;
    Vec2 d_currentPosition;
    std::string d_cur;  // The name of the object that it shows over.
    float d_textSize = 0;
    bool d_isCritical = false;
    OverheadNumberIcon d_icon = OverheadNumberIcon::None;

    // The impact.
    bool e_showDamageEffect = false;
    std::string e_impactAudioID;
    bool e_showHitSpark = false;
    HitSparkType hitType = HitSparkType::Small;
    bool isFlash = false;
    float flashTime = 0;
    // A hit turns its target only after this record has gone, so the host leaves these two as they are.
    bool isFaceTarget = false;
    FacingDirection faceTarget = FacingDirection::Up;

    // The outcome.
    bool attackGuarded = false;
    bool attackShielded = false;
    // Guarded, shielded whole or met by invulnerability: it cost no health, so no handler of a hit that was taken runs.
    bool attackBlocked = false;
    bool canHitStun = false;
    Vec2 attackPos;
    int atkDamage = 0;  // As it arrived, before any rule.
    bool isStatusEffect = false;
    std::string attackEntityName;  // "null" without an attacker.
};
