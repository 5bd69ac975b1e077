#pragma once

// Sets what the game keeps in statics from one scene to the next back to what a new process starts with, so that a
// test finds no run, settings, saved data, wallets or flags left by the one before it. Run after each test.
void ForgetTheGame();
