#pragma once

class Health;

// A boss or an exit's guard in its armour, which cannot be staggered, takes its blows without the hurt flash, whose
// coming back tells of an opening. So that every blow that lands still shows on it, one that its armour takes lights
// the figure and the parts that flash with it at half the hurt flash's strength, for as long. A blow that a guard, a
// shield or a spell of invulnerability stops, or that shows no impact, lights nothing.
void FlashArmouredHits(Health& health);
