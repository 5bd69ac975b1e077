#pragma once

// When an enemy may use a skill.
struct SkillRules {
    // For a skill that the enemy never chooses by itself.
    static constexpr SkillRules Scripted() { return {.autoRegister = false}; }

    int difficulty = 0;  // The lowest at which it is used.
    int priority = 0;    // The highest wins.
    // How far off the target must be.
    float minRadius = 0;
    float maxRadius = 0;
    float cooldown = 0;        // From the skill's start. It is never less than two seconds.
    bool autoRegister = true;  // Otherwise only the enemy's own code enters it.
};
