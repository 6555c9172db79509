#pragma once
// Turn flow: the turn commands, the blink, the decision clock and the speech bubble.
#include <array>

#include "wire/messages.h"

namespace play {

struct Ctx;

void OnDeal(Ctx& c, const wire::Deal& m);
void OnDiscardCmd(Ctx& c, const wire::Discard& m);
void OnDraw(Ctx& c, const wire::Draw& m);
void OnClaimResult(Ctx& c, const wire::ClaimResult& m);
void OnWildTile(Ctx& c, const wire::WildTile& m);
void OnReveal(Ctx& c, const wire::Reveal& m);
void OnDecisionPrompt(Ctx& c, const wire::Prompt& m);
// One seat's tiles of the table rebuilt after a reconnection or for a watcher; the fourth
// rebuilds the wall, the wild tile and the discard rows.
void OnSnapshot(Ctx& c, const wire::Snapshot& m);
// The face-down discard rows of a rebuilt hand.
void RestoreDiscards(Ctx& c);
// The claim display of command 7 for a watcher.
void ShowClaim(Ctx& c, int kind, int seatBit, const std::array<int, 3>& codes);

// What a second of the decision clock leaves to the session.
struct ClockSecond {
  // The own clock ran out: ActOnTimeUp is due.
  bool timeUp = false;
  // Before it, the table's boss key, pressed for a player who has left the table alone.
  bool bossKey = false;
};

// Scheduler steps.
void BlinkStep(Ctx& c);
// A second of the decision clock; what it leaves to the session is ClockTick's.
ClockSecond TurnClockSecond(Ctx& c);
// The hand is over: the last prompt's clock stops, so it neither acts for the player after the
// hand nor counts down the continue countdown, which shares its number.
void StopTurnClock(Ctx& c);
void HideBubble(Ctx& c);

// ---- Turn commands ----
// The seat takes count tiles (4 at the deal, 1 at a draw) from the wall.
void TakeTiles(Ctx& c, int seatBit, int count, const std::array<int, 4>& tiles);
void OnDiscard(Ctx& c, int seatBit, int tile, const wire::TingMark& ting);
// The ting mark of the command being handled (2 or 7).
void ShowTingMark(Ctx& c, int pos, int cmd, const wire::TingMark& ting);
// Speech bubble of kind k at position p.
void ShowBubble(Ctx& c, int pos, int kind);
// The speech bubble on show, if any, in front of every tile.
void BubbleToFront(Ctx& c);
void PlaceIndicator(Ctx& c);
void ShowWildIndicator(Ctx& c, int ctl);
// The unclaimed last discard goes to its owner's rows.
void MoveLastDiscardToRow(Ctx& c);
// Notes a tile placed in the discard rows of pos (code 0: face down).
void RecordRowTile(Ctx& c, int pos, int ctl, int code);
// A claimed discard that already lies in its owner's row leaves it, freeing its place.
void TakeBackDiscard(Ctx& c);
// The claim result of command 7 for a seated player.
void OnClaim(Ctx& c, int kind, int seatBit, const std::array<int, 3>& tiles);

// ---- Claims, gangs, ting and the player's moves ----
// Finds the sequences that claim tile d; sends the only one at once or shows the choice.
void FindChiPairs(Ctx& c, int d);
// Finds the tiles of each offered gang; sends the only one at once or shows the choice.
void FindGangSlots(Ctx& c);
void StartTing(Ctx& c);
// The ting window's choice: 0 open ting, 1 closed ting.
void TingDialogChoice(Ctx& c, int k);

// Move frames, with their local slot changes.
void SendChi(Ctx& c, int a, int b);
void SendPeng(Ctx& c, int d);
void SendExposedGang(Ctx& c, int a);
void SendConcealedGang(Ctx& c, int a);
void SendSingleGang(Ctx& c, int a);
// The gang of a kind found for slot, with the own voice clip of that move.
void SendGang(Ctx& c, int slot, int kind);
void SendHu(Ctx& c);
void SendPass(Ctx& c);
void SendDiscardFrame(Ctx& c, int code);

// Buttons and choice pictures.
void Operation_Click(Ctx& c, int b);
void Chi_Click(Ctx& c, int k);
void Gang_Click(Ctx& c, int k);

// The decision clock's second and the move made when it runs out.
ClockSecond ClockTick(Ctx& c);
// The own clock ran out: it stops, and the client ends the ting choice, or passes what was
// offered and throws the tile drawn last when a discard is due. False when the automatic move
// failed (the log says why).
bool ActOnTimeUp(Ctx& c);
bool AutoAct(Ctx& c);

}  // namespace play
