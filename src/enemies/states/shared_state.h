#pragma once

#include <stdexcept>

#include "enemies/enemy.h"

class FSM;

// A state written once for owners of several classes, a plain kind and its elite or every boss, that it reaches through
// `Owner`: a small abstract class of what the state needs of them, which each owner implements beside its Enemy base.
// The state sees its owner as an Enemy in `parent` and as an Owner in `owner`; adding it to an enemy that is no Owner
// throws.
//
//     // What a leap needs of its owner.
//     class Leaper {
//     public:
//         virtual ThrownItem& LeapCarrier() = 0;
//     protected:
//         ~Leaper() = default;
//     };
//     class LeapState : public SharedState<Leaper, Enemy::SkillState> { ... owner.LeapCarrier() ... };
//     class Lancer : public Enemy, public Leaper { ... };
//     class SuperLancer : public MiniBoss, public Leaper { ... };
template <class Owner, class Base>
class SharedState : public Base {
public:
    template <class... Args>
    SharedState(std::string stateName, FSM* parentFSM, Enemy* self, Args&&... args)
        : Base(std::move(stateName), parentFSM, self, std::forward<Args>(args)...), owner(OwnerOf(*self)) {}

    Owner& owner;

private:
    static Owner& OwnerOf(Enemy& self) {
        if (auto* found = dynamic_cast<Owner*>(&self)) return *found;
        throw std::invalid_argument(self.ClassName() + " lacks what one of its states needs of its owner");
    }
};
