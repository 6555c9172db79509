// The commands that carry a hand forward: deal, draw, discard, the wild tile and the reveal.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "assets/picture_ids.h"
#include "assets/sound_cues.h"
#include "net/context.h"
#include "net/net_state.h"
#include "platform/host.h"
#include "play/context.h"
#include "play/play.h"
#include "play/play_state.h"
#include "play/tile_input.h"
#include "play/ting_form.h"
#include "table/hand_sort.h"
#include "table/table_state.h"
#include "table/tiles.h"
#include "ui/main_form.h"
#include "ui/sound.h"
#include "ui/ui.h"
#include "ui/ui_state.h"
#include "view/context.h"
#include "view/view.h"
#include "view/view_state.h"

namespace play {

namespace {

using table::Ix;

// Hidden and shown three times each: the last discard ends visible.
constexpr int kBlinkSteps = 6;
// Values of the ting mark on a discard; they match the TingChoice values 2 and 3 and the test in
// EndTingChoice.
constexpr int kTingOpen = 2;
constexpr int kTingClosed = 3;
// Kinds passed to view::BubblePicture by ShowBubble.
constexpr int kBubbleClosedTing = 7;
constexpr int kBubbleOpenTing = 8;

// .at throws std::out_of_range for a position outside the hand array.
table::HandRec& HandAt(Ctx& c, int pos) {
  return c.table.Hand.at(Ix(pos));
}

// Only the low four bits of seatBit are used, and SeatPosOf maps them against the own seat, so
// position 0 is always the own hand.
int PosOf(const Ctx& c, int seatBit) {
  return table::SeatPosOf(c.table.Hand[0].SeatBit, seatBit & 0x0F);
}

// Dice 3 and 4 give 7, odd: OnWildTile then takes the indicator from the wall head; an even total
// counts it back from the tail.
bool DiceOdd(const Ctx& c) {
  return (c.table.Dice[0] + c.table.Dice[1]) % 2 != 0;
}

// A blink may stop in its hidden phase, so the tile is shown again before the count is zeroed.
void StopBlink(Ctx& c) {
  const int ctl = c.view.display.BlinkCtl;
  if (c.play.DiscardBlinkLeft > 0 && ctl >= 0 && ctl < table::kTileCount)
    c.MainForm.MJ_Image(ctl).SetVisible(true);
  c.play.DiscardBlinkLeft = 0;
}

// The turned-up indicator on wall side s: sized for that side and raised off its stack.
void TurnUpIndicator(Ctx& c, int ctl, int side) {
  if (ctl < 0 || ctl >= table::kTileCount) return;
  struct Look {
    int w, h, raise;
  };
  // Width, height and raise per wall side in unscaled pixels, scaled by Sx and Sy; side indexes
  // this with .at, which is why callers clamp it to 0..3.
  constexpr std::array<Look, 4> kLooks{{{36, 50, 22}, {48, 35, 20}, {30, 36, 16}, {48, 35, 20}}};
  const Look& l = kLooks.at(Ix(side));
  const view::Place at = view::WallPlace(c.table, ctl);
  auto& img = c.MainForm.MJ_Image(ctl);
  img.Move(at.left, at.top - view::Sy(c.table, l.raise), view::Sx(c.table, l.w),
           view::Sy(c.table, l.h));
  view::SetTilePicture(c.MainForm, ctl, view::TilePic(c.table.IndicatorTile, side));
  img.SetVisible(true);
  img.ZOrder(0);
}

// A replacement draw never takes the indicator; on the tail side it is shown again on top.
void AfterTailTake(Ctx& c) {
  // Runs after WallTail has already moved on. With odd dice the indicator is placed again from the
  // new tail side. With even dice, an indicator at or beyond the tail is shown again on top, and
  // when the tail has just reached it the tail steps past it; an indicator at control 0 is also
  // shown again once the tail is at 111 or more.
  auto& t = c.table;
  if (DiceOdd(c)) {
    PlaceIndicator(c);
    return;
  }
  if (t.IndicatorCtl < 0) return;
  if (t.IndicatorCtl >= t.WallTail) {
    if (t.WallTail == t.IndicatorCtl) t.WallTail = table::NextWallTail(t.WallTail);
    ShowWildIndicator(c, t.IndicatorCtl);
  } else if (t.IndicatorCtl == 0 && t.WallTail >= 111) {
    ShowWildIndicator(c, t.IndicatorCtl);
  }
}

// Writes the shown concealed codes into the slots of pos.
void TakeShownHand(Ctx& c, int pos, const wire::Bytes<14>& shown) {
  auto& h = HandAt(c, pos);
  // n is bounded by both the hidden count and the 14 shown codes, so slots beyond a shorter list
  // keep their codes.
  const int n = std::min(h.HiddenCount, static_cast<int>(shown.size()));
  for (int k = 0; k < n; ++k) h.Slot.at(Ix(h.HiddenFirst + k)).Code = shown.at(Ix(k));
}

// A pic0 of 0 or more puts that one picture on every concealed tile; a negative pic0 gives each
// tile the picture of its own code in set.
void PictureConcealed(Ctx& c, int pos, int pic0, int set) {
  auto& h = HandAt(c, pos);
  for (int k = 0; k < h.HiddenCount; ++k) {
    const auto& s = h.Slot.at(Ix(h.HiddenFirst + k));
    view::SetTilePicture(c.MainForm, s.Ctl, pic0 >= 0 ? pic0 : view::TilePic(s.Code, set));
  }
}

}  // namespace

// ---- Wall takes ----

void RecordRowTile(Ctx& c, int pos, int ctl, int code) {
  // A tile past the row's capacity, read from row 0's size, is dropped without a record.
  auto& n = c.play.RowCount.at(Ix(pos));
  if (n >= static_cast<int>(c.play.RowCtl[0].size())) return;
  c.play.RowCtl.at(Ix(pos)).at(Ix(n)) = ctl;
  c.play.RowCode.at(Ix(pos)).at(Ix(n)) = code;
  ++n;
}

void TakeTiles(Ctx& c, int seatBit, int count, const std::array<int, 4>& tiles) {
  auto& t = c.table;
  const bool watch = t.WatchMode;
  const int p = PosOf(c, seatBit);
  // The previous discard is moved into its row before the draw unless a gang keeps it, it is
  // already there or claimed, or it is the player's own discard and the drawer is not at position
  // 3. A single draw first waits 400 ms while events are processed.
  if (!t.KeepLastDiscard && t.LastDiscardCtl >= 0 && !c.play.LastDiscardInRow &&
      !c.play.LastDiscardClaimed && (t.LastDiscardPos != 0 || p == 3)) {
    if (count == 1) c.host.WaitProcessingEvents(400);
    MoveLastDiscardToRow(c);
  }

  auto& h = HandAt(c, p);
  view::LoadTileSizes(c.table, view::TileSizes::Concealed);
  // Each tile fills the next free slot, HiddenFirst + HiddenCount. A deal of four always comes
  // from the head and takes tiles[i]; a single draw takes tiles[3] and comes from the tail only
  // while DrawFromHead is false.
  for (int i = 0; i < count; ++i) {
    const int k = h.HiddenFirst + h.HiddenCount;
    auto& s = h.Slot.at(Ix(k));
    int img = 0;
    if (count != 1 || t.DrawFromHead) {
      img = t.WallHead;
      t.WallHead = table::NextWallHead(t.WallHead);
    } else {
      img = t.WallTail;
      t.WallTail = table::NextWallTail(t.WallTail);
      AfterTailTake(c);
    }
    s.State = table::kSlotDrawn;
    s.Code = count == 1 ? tiles[3] : tiles.at(Ix(i));
    s.Ctl = img;
    ++h.HiddenCount;
    view::PlaceConcealed(c.view, p, k);
    if (watch && p == 0) view::SetTilePicture(c.MainForm, img, 7);
    auto& im = c.MainForm.MJ_Image(img);
    im.SetVisible(true);
    // Side rows overlap: the nearer tile covers the farther one.
    if (p == 3) {
      view::ToBack(c.MainForm, im);
    } else {
      im.ZOrder(0);
    }
    if (count == 1 && t.WildTile > 0) view::StandApart(c.view, p, img);
  }
  if (count == 1) {
    // After a single draw the next draw comes from the head again, so a tail draw needs
    // DrawFromHead cleared first.
    t.DrawFromHead = true;
    // A gang keeps its tile off the discard rows for the replacement draw only.
    t.KeepLastDiscard = false;
  }

  // The own deal is complete: a moment of backs, then the sorted faces.
  if (p == 0 && t.WildTile == -1 && (h.HiddenCount == 14 || (h.HiddenCount == 13 && !h.IsDealer))) {
    // Runs only before a wild tile is announced (WildTile -1), once the dealer holds 14 or another
    // seat 13. A watcher waits 800 ms instead of 1000 and keeps the backs, with no sort.
    PictureConcealed(c, 0, 7, 0);
    c.host.WaitProcessingEvents(watch ? 800 : 1000);
    if (!watch)
      view::ShowSortedHand(c.MainForm, table::SortHandWildFirst(c.table, 0, h.HiddenCount));
    t.DrawFromHead = true;
  }
}

// Discard sizes are loaded only to place the tile and record it in its row; then the concealed
// sizes of that position come back. LastDiscardInRow stops a second placement.
void MoveLastDiscardToRow(Ctx& c) {
  auto& t = c.table;
  const int ctl = t.LastDiscardCtl;
  if (ctl < 0 || ctl >= table::kTileCount || c.play.LastDiscardInRow || c.play.LastDiscardClaimed)
    return;
  StopBlink(c);
  const int p = t.LastDiscardPos;
  view::LoadTileSizes(c.table, view::TileSizes::WallAndDiscards, p);
  view::PlaceDiscard(c.view, p, ctl);
  RecordRowTile(c, p, ctl, t.LastDiscard);
  c.MainForm.MJ_Image(ctl).SetVisible(true);
  view::LoadTileSizes(c.table, view::TileSizes::Concealed, p);
  c.play.LastDiscardInRow = true;
}

// Marked claimed first, so TakeTiles and MoveLastDiscardToRow leave it alone. If it was already in
// a row, the row origin returns to the saved LastDiscLeft and LastDiscTop and the counts drop by
// one, never below zero.
void TakeBackDiscard(Ctx& c) {
  StopBlink(c);
  c.play.LastDiscardClaimed = true;
  if (!c.play.LastDiscardInRow) return;
  const int p = c.table.LastDiscardPos;
  auto& h = HandAt(c, p);
  h.DiscLeft = c.view.display.LastDiscLeft;
  h.DiscTop = c.view.display.LastDiscTop;
  if (p == 3 && c.view.display.RightDiscCount > 0) --c.view.display.RightDiscCount;
  auto& n = c.play.RowCount.at(Ix(p));
  if (n > 0) --n;
  c.play.LastDiscardInRow = false;
}

// ---- Discards ----

void OnDiscard(Ctx& c, int seatBit, int tile, const wire::TingMark& ting) {
  // Another seat, or the player while watching, throws from its last concealed slot, whose code is
  // set to the tile. For the own hand a removal happens only while a discard is due: 14 tiles give
  // (14 - 2) % 3 == 0, while 13 give 2, the hand after a local discard. The search keeps the last
  // slot with the code and removes it without sending a frame.
  auto& t = c.table;
  const int p = PosOf(c, seatBit);
  StopBlink(c);
  if (c.ui.SoundOn) ui::PlayEffect(c.sound, assets::kSoundDiscard);
  t.LastDiscard = tile;
  t.LastDiscardPos = p;
  if (c.ui.SoundOn) ui::PlayVoice(c.sound, p, ui::TileVoiceSuffix(tile));

  auto& h = HandAt(c, p);
  if (p != 0 || t.WatchMode) {
    if (h.HiddenCount < 1) throw std::out_of_range("a discard from an empty hand");
    auto& s = h.Slot.at(Ix(h.HiddenFirst + h.HiddenCount - 1));
    s.Code = tile;
    t.LastDiscardCtl = s.Ctl;
    view::ShowCurrentDiscard(c.view, p, s.Ctl, tile);
    --h.HiddenCount;
  } else if ((h.HiddenCount - 2) % 3 == 0) {
    // The server discarded for the player (the clock ran out at its end): take the tile out
    // here so the own hand stays in step.
    int found = -1;
    for (int k = h.HiddenFirst; k < h.HiddenFirst + h.HiddenCount; ++k) {
      if (h.Slot.at(Ix(k)).Code == tile) found = k;
    }
    if (found >= 0) DiscardOwnTile(c, h.Slot.at(Ix(found)).Ctl, false);
    // Nothing is left to choose: a ting still being chosen ends with the server's tile.
    EndTingChoice(c, ting.Mark);
  }
  // A fresh discard is neither in a row nor claimed.
  c.play.LastDiscardInRow = false;
  c.play.LastDiscardClaimed = false;

  if (DiceOdd(c) && t.IndicatorCtl >= 0 && t.IndicatorCtl < table::kTileCount)
    c.MainForm.MJ_Image(t.IndicatorCtl).ZOrder(0);
  ShowTingMark(c, p, 2, ting);

  // BlinkStep counts kBlinkSteps down, toggling this tile.
  if (t.LastDiscardCtl >= 0) {
    c.view.display.BlinkCtl = t.LastDiscardCtl;
    c.play.DiscardBlinkLeft = kBlinkSteps;
  }
}

// cmd 2 comes from a discard and cmd 7 from a claim result. An open ting shows another seat's hand
// from ShownHand, sorted, with a bubble; the own hand shows its faces. TingShown lets a later
// claim show an open ting hand again. A closed ting shows only the icon, and another seat's
// concealed tiles all take one picture per position.
void ShowTingMark(Ctx& c, int pos, int cmd, const wire::TingMark& ting) {
  auto& t = c.table;
  auto& f = c.MainForm;
  const int mark = ting.Mark;
  const auto own = [&] {
    PictureConcealed(c, 0, -1, 0);
    f.imgTing(0).SetVisible(true);
  };
  if (cmd == 2 && mark == kTingOpen) {
    if (c.ui.SoundOn) ui::PlayVoice(c.sound, pos, assets::kVoiceTing);
    if (pos != 0) {
      TakeShownHand(c, pos, ting.ShownHand);
      PictureConcealed(c, pos, -1, pos);
      f.imgTing(pos).SetVisible(true);
      ShowBubble(c, pos, kBubbleOpenTing);
      view::ShowSortedHand(c.MainForm, table::HandSort(c.table, pos));
    } else {
      own();
    }
    t.TingShown.at(Ix(pos)) = 1;
  } else if (cmd == 2 && mark == kTingClosed) {
    f.imgTing(pos).SetVisible(true);
    if (pos != 0) {
      PictureConcealed(c, pos, 36 * pos + 8, pos);
      ShowBubble(c, pos, kBubbleClosedTing);
    }
  } else if (cmd == 7 && mark == kTingOpen && t.TingShown.at(Ix(pos)) == 1) {
    if (pos != 0) {
      TakeShownHand(c, pos, ting.ShownHand);
      view::ShowSortedHand(c.MainForm, table::HandSort(c.table, pos));
    } else {
      own();
    }
  }
}

// Every other bubble is hidden, so only one shows at a time. BubblePos lets HideBubble find it,
// and the bubble task's tick restarts at zero.
void ShowBubble(Ctx& c, int pos, int kind) {
  auto& f = c.MainForm;
  auto& sp = f.Speak(pos);
  sp.SetPicture(view::BubblePicture(pos, kind));
  sp.ZOrder(0);
  sp.SetVisible(true);
  for (int q = 0; q < f.Speak.Count(); ++q) {
    if (q != pos) f.Speak(q).SetVisible(false);
  }
  c.table.BubbleOn = true;
  c.table.BubblePos = pos;
  c.net.net.TaskTick[net::kTaskBubble] = 0;
}

// ---- The wild tile ----

void PlaceIndicator(Ctx& c) {
  const auto& t = c.table;
  // The side comes from the tail with odd dice and from the indicator's own control otherwise: for
  // example control 75 gives 75 / 34 = 2.
  const int side = (DiceOdd(c) ? t.WallTail : t.IndicatorCtl) / 34;
  TurnUpIndicator(c, t.IndicatorCtl, std::clamp(side, 0, 3));
}

void ShowWildIndicator(Ctx& c, int ctl) {
  TurnUpIndicator(c, ctl, std::clamp(c.table.WallTail / 34, 0, 3));
}

void OnWildTile(Ctx& c, const wire::WildTile& m) {
  auto& t = c.table;
  // Only the low byte of each value is kept.
  t.IndicatorTile = m.Value[3] & 0xFF;
  t.WildTile = m.Value[2] & 0xFF;
  const int total = t.Dice[0] + t.Dice[1];
  if (total % 2 != 0) {
    t.IndicatorCtl = t.WallHead;
    t.WallHead = table::NextWallHead(t.WallHead);
  } else {
    // Counts 2 * total - 2 back from the tail, wrapping. For a total of 6 and WallTail 5 it gives
    // 5 - 10 = -5; in C++ -5 % N is -5, so adding N and taking % N again gives N - 5.
    t.IndicatorCtl = ((t.WallTail - (2 * total - 2)) % table::kTileCount + table::kTileCount) %
                     table::kTileCount;
  }
  // An indicator on the tail pushes the tail one control forward, so the next tail draw skips it.
  if (t.IndicatorCtl == t.WallTail) t.WallTail = (t.WallTail + 1) % table::kTileCount;
  view::RollDice(c.view, 2, {t.Dice[0], t.Dice[1], 0, 0});
  PlaceIndicator(c);
  auto& vr = c.MainForm.VR_Image;
  vr.SetPicture(view::kTileGifBase + view::TilePic(t.WildTile, 4));
  vr.SetVisible(true);
  vr.ZOrder(0);
  // The own hand is sorted again with the now-known wild tile first.
  if (!t.WatchMode)
    view::ShowSortedHand(c.MainForm, table::SortHandWildFirst(c.table, 0, t.Hand[0].HiddenCount));
}

// ---- The reveal ----

void OnReveal(Ctx& c, const wire::Reveal& m) {
  // For another seat, e is the first empty reveal entry of that seat. Up to four codes, Value[3]
  // down to Value[0], fill entries e onward and their slots; each lowers HiddenCount, and the loop
  // stops when the count reaches 0. Once seats 1 to 3 all hold none, each revealed hand is laid
  // out as meld tiles.
  auto& t = c.table;
  auto& pl = c.play;
  const int p = PosOf(c, m.Seat);
  if (p != 0) {
    auto& h = HandAt(c, p);
    int e = 0;
    while (e < 14 && pl.RevealList.at(Ix(e)).at(Ix(p)) != 0) ++e;
    for (int k = 0; k < 4 && h.HiddenCount > 0; ++k) {
      const int code = m.Value.at(Ix(3 - k));
      pl.RevealList.at(Ix(e + k)).at(Ix(p)) = code;
      h.Slot.at(Ix(h.HiddenFirst + e + k)).Code = code;
      --h.HiddenCount;
    }
    if (t.Hand[1].HiddenCount == 0 && t.Hand[2].HiddenCount == 0 && t.Hand[3].HiddenCount == 0) {
      // Every revealed hand lies face up along its row, like a meld.
      view::LoadTileSizes(c.table, view::TileSizes::Melds);
      for (int q = 1; q <= 3; ++q) {
        auto& hq = HandAt(c, q);
        for (int k = 0; k < 14 && pl.RevealList.at(Ix(k)).at(Ix(q)) != 0; ++k) {
          const auto& s = hq.Slot.at(Ix(hq.HiddenFirst + k));
          view::PlaceMeldTile(c.view, q, hq.HiddenFirst + k, s.Ctl, s.Code, view::Offsets::Scaled);
          auto& im = c.MainForm.MJ_Image(s.Ctl);
          if (q == 3) {
            view::ToBack(c.MainForm, im);
          } else {
            im.ZOrder(0);
          }
        }
      }
    }
  }
  // Bonus tiles are recorded only for the first reveal. n counts the non-zero codes among the
  // five. The first two controls are the tail and the control after it, and the rest follow from
  // the head: with n 4 and head 20, RevealCtl[2] is 20 and RevealCtl[3] is 21. RevealClick uses
  // these controls.
  if (pl.RevealCount == 0) {
    int n = 0;
    for (int k = 0; k < 5; ++k) {
      pl.RevealCode.at(Ix(k)) = m.BonusTiles.at(Ix(k));
      n += pl.RevealCode.at(Ix(k)) != 0 ? 1 : 0;
    }
    pl.RevealCount = n;
    if (n > 0) {
      pl.RevealCtl[0] = t.WallTail;
      pl.RevealCtl[1] = table::NextWallTail(t.WallTail);
      for (int k = 2; k < n; ++k) pl.RevealCtl.at(Ix(k)) = (t.WallHead + k - 2) % table::kTileCount;
    }
  }
}

// ---- Command handlers ----

void OnDeal(Ctx& c, const wire::Deal& m) {
  // A new deal never keeps a discard back for a gang.
  c.table.KeepLastDiscard = false;
  if (c.ui.SoundOn) ui::PlayEffect(c.sound, assets::kSoundTake);
  TakeTiles(c, m.Seat, 4, {m.Value[0], m.Value[1], m.Value[2], m.Value[3]});
}

void OnDraw(Ctx& c, const wire::Draw& m) {
  TakeTiles(c, m.Seat, 1, {m.Value[0], m.Value[1], m.Value[2], m.Value[3]});
}

void OnDiscardCmd(Ctx& c, const wire::Discard& m) {
  OnDiscard(c, m.Seat, m.Value[3], m.Ting);
}

// A watcher only sees the claim, while a player applies it; either way an open ting mark on the
// claim is shown again with cmd 7.
void OnClaimResult(Ctx& c, const wire::ClaimResult& m) {
  const std::array<int, 3> tiles{m.Value[1], m.Value[2], m.Value[3]};
  if (c.table.WatchMode) {
    ShowClaim(c, m.Value[0], m.Seat, tiles);
  } else {
    OnClaim(c, m.Value[0], m.Seat, tiles);
  }
  ShowTingMark(c, PosOf(c, m.Seat), 7, m.Ting);
}

// ---- Scheduler steps ----

void BlinkStep(Ctx& c) {
  // With 6 steps the tile is hidden after counts 5, 3 and 1 and shown after 4, 2 and 0, so it ends
  // visible.
  auto& pl = c.play;
  if (pl.DiscardBlinkLeft <= 0) return;
  const int ctl = c.view.display.BlinkCtl;
  if (ctl < 0 || ctl >= table::kTileCount) {
    pl.DiscardBlinkLeft = 0;
    return;
  }
  if (ctl != c.table.LastDiscardCtl || pl.LastDiscardInRow || pl.LastDiscardClaimed) {
    // The tile was claimed or moved on: it stays in sight wherever it went.
    c.MainForm.MJ_Image(ctl).SetVisible(true);
    pl.DiscardBlinkLeft = 0;
    return;
  }
  --pl.DiscardBlinkLeft;
  c.MainForm.MJ_Image(ctl).SetVisible(pl.DiscardBlinkLeft % 2 == 0);
}

ClockSecond TurnClockSecond(Ctx& c) {
  return ClockTick(c);
}

// Hides only the bubble at the position ShowBubble recorded.
void HideBubble(Ctx& c) {
  c.MainForm.Speak(c.table.BubblePos).SetVisible(false);
  c.table.BubbleOn = false;
}

}  // namespace play
