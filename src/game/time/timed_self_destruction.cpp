#include "game/time/timed_self_destruction.h"

REGISTER_COMPONENT(TimedSelfDestruction);

void TimedSelfDestruction::Awake() { lifeTimeStopwatchID = VodezUzavaduzu::Begin(lifeTime); }

void TimedSelfDestruction::Update() {
    if (VodezUzavaduzu::Check(lifeTimeStopwatchID)) DestroyObject();
}
