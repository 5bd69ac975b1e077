#pragma once

class Health;

// A boss or an exit's guard in its armour, which cannot be staggered, takes its blows without the hurt flash, whose
// coming back tells of an opening. So that the blows that land still show on it, one that its armour takes lights the
// figure and the parts that flash with it at half the hurt flash's strength, for as long by the real clock, however
// time is slowed; then it stays dark as long again, so that under a stream of blows it flickers and still shows its own
// colours. A blow that a guard, a shield or a spell of invulnerability stops, or that shows no impact, lights nothing.
void FlashArmouredHits(Health& health);
