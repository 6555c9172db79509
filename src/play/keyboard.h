#pragma once
// Playing from the keyboard: the arrow keys raise one own tile after another, Enter throws the
// raised tile, and letters press the offered buttons (C chi, P peng, G gang, T ting, H hu,
// Space or Backspace pass); the digits pick a shown chi or gang choice.

namespace play {

struct Ctx;

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;

// A key reaching the table (no text box holds the keyboard). True when the key was used for
// play (nothing else should act on it).
bool KeyPlay(Ctx& c, int keyCode, int shift);

}  // namespace play
