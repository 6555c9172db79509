#pragma once
// The player's mouse on the tiles and on the table picture.

namespace play {

struct Ctx;

// Tile image i (MJ_Image index); x and y in the image's own pixels.
void MJ_Image_MouseDown(Ctx& c, int index, int button, int shift, int x, int y);
void MJ_Image_MouseMove(Ctx& c, int index, int button, int shift, int x, int y);
void MJ_Image_MouseUp(Ctx& c, int index, int button, int shift, int x, int y);

// The table picture Pic1; x and y in table pixels.
void Pic1_MouseMove(Ctx& c, int button, int shift, int x, int y);
void Pic1_MouseUp(Ctx& c, int button, int shift, int x, int y);

// ---- The own tiles ----
// True when ctl shows one of the own concealed tiles; the slot, or -1.
bool InOwnHand(const Ctx& c, int ctl);
int OwnSlotOf(const Ctx& c, int ctl);
// Discards the own tile of image ctl: centre of the table, row closed up, hand re-sorted. The
// frame goes out when send is true and the hand is due to discard.
void DiscardOwnTile(Ctx& c, int ctl, bool send);
// Answers the open prompt with a pass (hides the buttons; the clock stops unless a discard is
// still due).
void PassDecision(Ctx& c);

}  // namespace play
