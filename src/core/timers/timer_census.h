#pragma once

// How many timers the timer service holds. Tests and the bench read it to find owners that leave timers running.
namespace TimerCensus {

int Live();

}  // namespace TimerCensus
