#pragma once

// The currency of a wallet. The numbers are saved with the game data.
enum class WalletType { gold, plat };
