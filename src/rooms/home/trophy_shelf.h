#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Collider;
class Fields;
class Player;
class SceneObject;

// A shelf of trophies, one for each mode with a run on record. A player who walks up to it and looks at it opens the
// run history; looking away or stepping off closes it.
class TrophyShelf : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Shows the trophy of each mode that has a record.
    void UpdateTrophies() const;
    // Closes the run history, if the shelf opened it.
    void Disable();

    Ref<SceneObject> trophyStandard, trophySpeed, trophyEndless;
    bool activated = false;

private:
    static bool SomethingElseIsOpen();
    static Player* PlayerOf(Collider& other);

    Ref<Player> curPlayer;
};
