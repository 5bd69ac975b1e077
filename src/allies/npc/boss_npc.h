#pragma once

#include "allies/npc/npc.h"
#include "core/element_type.h"

class Fields;

// A boss beaten in this run, come to the ending as a guest, in the colours of its element. It plays its clips when the
// ending's parade says, and once the parade is over a player may talk to it: it strikes a pose of its own as its dialog
// begins, and goes back to standing by when the talk ends. The ice keeper arrives frozen and breaks out of her shell.
class BossNpc : public Npc {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Exiting() override;

    void Play(std::string_view clip, float normalizedTime = 0) const;
    // Shatters an encasement of ice about it; its clips call it.
    void Unfortify();
    // For the clips that freeze it; standing on a stage, it needs no guard.
    void FortifyStatus(bool) {}

    // The pose that a dialog id begins with, or none.
    static std::string_view PoseOf(std::string_view dialogID);

    using Npc::anim;
    ElementType element = ElementType::Neutral;
    std::string idleClip;  // What it plays while it stands by during the parade.

protected:
    bool HandleConditionalInteraction() override;
};
