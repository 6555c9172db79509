// Claim results of command 7: melds, gangs, set-aside tiles and hu, for every seat.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "play/claim_layout.h"
#include "play/context.h"
#include "play/play.h"
#include "play/play_state.h"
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

constexpr int kSoundClaim = 2;
// Bubble kinds.
constexpr int kBubbleChi = 0, kBubblePeng = 1, kBubbleGang = 2, kBubbleConcealedGang = 3;
constexpr int kBubbleRedGang = 4, kBubbleAddedGang = 5, kBubbleHu = 6;

// Slot.at bounds-checks, so a slot index outside the hand throws instead of writing past the
// slots.
table::SlotRec& SlotAt(table::HandRec& h, int k) {
  return h.Slot.at(Ix(k));
}

// A WildTile of zero or less means this hand has no wild tile, so no code matches.
bool IsWild(const Ctx& c, int code) {
  return c.table.WildTile > 0 && code == c.table.WildTile;
}

// Meld sizes of a claim: a seated player's own melds stand a little taller.
void LoadClaimSizes(Ctx& c, ClaimView view) {
  view::LoadTileSizes(c.table, view::TileSizes::Melds);
  // After the shared meld sizes load, only entry 0 of TileH is raised, to 60 scaled by Sy, and
  // only for a seated view.
  if (view == ClaimView::Seated) c.table.TileH[0] = view::Sy(c.table, 60);
}

void PlaceMeld(Ctx& c, int pos, int slot, int ctl, int code) {
  view::PlaceMeldTile(c.view, pos, slot, ctl, code, view::Offsets::Scaled);
  // ZOrder(0) raises each placed meld image to the front. BubbleToFront later puts the bubble back
  // above them.
  c.MainForm.MJ_Image(ctl).ZOrder(0);
}

void LogGang(Ctx& c, int pos, int type, int code) {
  auto& t = c.table;
  // Once GangTile is full, later gangs are dropped without a write. GangCount indexes both the
  // tile log and pos's row of GangType.
  if (t.GangCount >= static_cast<int>(t.GangTile.size())) return;
  t.GangType.at(Ix(pos)).at(Ix(t.GangCount)) = type;
  t.GangTile.at(Ix(t.GangCount)) = code;
  ++t.GangCount;
}

// The first slot of the peng of code among the melds of pos, or -1.
int FindPeng(const table::HandRec& h, int first, int code) {
  // Melds take three slots each, starting at first. The limit stops at the meld ending at MeldEnd
  // - 3: with first 1 and MeldEnd 10 it checks slots 1 and 4.
  for (int k = first; k <= h.MeldEnd - 5; k += 3) {
    const auto& s = h.Slot.at(Ix(k));
    if (s.State == table::kSlotPeng && s.Code == code) return k;
  }
  return -1;
}

// A single tile goes onto its peng, or onto its set-aside pile.
void PlaceSingle(Ctx& c, int pos, int ctl, int code, int meldFirst, int scratchSlot) {
  auto& h = c.table.Hand.at(Ix(pos));
  // Order matters: a matching peng wins even for the red dragon or the wild tile, and the tile
  // then goes onto the peng's middle slot.
  const int peng = FindPeng(h, meldFirst, code);
  if (peng >= 0) {
    view::PlaceOnMiddle(c.view, pos, SlotAt(h, peng + 1).Ctl, ctl, code);
  } else if (code == table::kRedDragon || IsWild(c, code)) {
    view::SetAside(c.view, pos, ctl, code, code == table::kRedDragon, view::Offsets::Scaled);
  } else {
    PlaceMeld(c, pos, scratchSlot, ctl, code);
  }
}

// Chooses a bubble and a voice clip by claim kind; an unknown kind returns before any sound or
// bubble change. The claim effect plays only in the seated view. Red dragon and wild set-asides
// get a voice clip only for a watcher.
void Announce(Ctx& c, int pos, int kind, int code, ClaimView view) {
  auto& f = c.MainForm;
  const bool sound = c.ui.SoundOn;
  int bubble = -1;
  std::string clip;
  switch (kind) {
    case kClaimChi:
      bubble = kBubbleChi, clip = "01";
      break;
    case kClaimPeng:
      bubble = kBubblePeng, clip = "02";
      break;
    case kClaimGang:
      bubble = kBubbleGang, clip = "03";
      break;
    case kClaimConcealedGang:
      bubble = kBubbleConcealedGang, clip = "03";
      break;
    case kClaimSingle:
      if (code == table::kRedDragon) {
        bubble = kBubbleRedGang;
        if (view == ClaimView::Watching) clip = "04";
      } else if (IsWild(c, code)) {
        if (view == ClaimView::Watching) clip = "05";
      } else {
        bubble = kBubbleAddedGang, clip = "03";
      }
      break;
    case kClaimHu:
      bubble = kBubbleHu, clip = "09";
      break;
    default:
      return;
  }
  if (sound && view == ClaimView::Seated) ui::PlayEffect(c.sound, kSoundClaim);
  if (bubble >= 0) {
    ShowBubble(c, pos, bubble);
  } else {
    // No word fits a wild tile set aside: no bubble rather than a stale one.
    f.Speak(pos).SetVisible(false);
  }
  if (sound && !clip.empty()) ui::PlayVoice(c.sound, pos, clip);
}

}  // namespace

// Position 1 raises each concealed tile in slot order, which leaves later slots on top. Position 3
// sends each to the back in the same order, which leaves later slots underneath. Afterwards each
// existing set-aside pile of pos (ctl > 0) is raised above the row.
void RestackSideRow(Ctx& c, int pos) {
  if (pos != 1 && pos != 3) return;
  auto& h = c.table.Hand.at(Ix(pos));
  for (int k = h.HiddenFirst; k < h.HiddenFirst + h.HiddenCount; ++k) {
    auto& im = c.MainForm.MJ_Image(SlotAt(h, k).Ctl);
    if (pos == 1) {
      im.ZOrder(0);
    } else {
      view::ToBack(c.MainForm, im);
    }
  }
  for (const auto& pile : c.view.display.AsideCtl) {
    const int ctl = pile.at(Ix(pos));
    if (ctl > 0) c.MainForm.MJ_Image(ctl).ZOrder(0);
  }
}

namespace {

// ---- The own seat: the client knows its tiles ----

struct Tile {
  int ctl = -1;
  int code = 0;
  int state = table::kSlotDrawn;
};

// Copies the concealed slots in slot order, so tiles can be taken out by image or by code before
// any slot is rewritten.
std::vector<Tile> OwnConcealed(const table::HandRec& h) {
  std::vector<Tile> v;
  for (int k = h.HiddenFirst; k < h.HiddenFirst + h.HiddenCount; ++k) {
    const auto& s = h.Slot.at(Ix(k));
    v.push_back({s.Ctl, s.Code, s.State});
  }
  return v;
}

// Takes a tile out of the hand: the one with image ctl when it has the code (the sender copied
// it into the meld slots), else the last tile of that code, else the image ctl as it is.
Tile TakeTile(std::vector<Tile>& hand, int ctl, int code) {
  // Looks first for the tile by image. If that image is missing or now holds another code, it
  // searches from the back for the code. std::next(r).base() turns the reverse iterator into a
  // forward one at the same element.
  auto it = std::find_if(hand.begin(), hand.end(), [&](const Tile& t) { return t.ctl == ctl; });
  if (it == hand.end() || it->code != code) {
    auto r =
        std::find_if(hand.rbegin(), hand.rend(), [&](const Tile& t) { return t.code == code; });
    if (r != hand.rend()) it = std::next(r).base();
  }
  if (it == hand.end()) throw std::runtime_error("claimed tile not in the own hand");
  const Tile t = *it;
  hand.erase(it);
  return t;
}

// Writes the remaining concealed tiles back from the new first slot and lays the row out.
void StoreOwnConcealed(Ctx& c, const std::vector<Tile>& hand, int first) {
  // Face-up pictures are redrawn only when TingShown[0] is 1. Otherwise each tile keeps its
  // current picture while being re-placed.
  auto& h = c.table.Hand[0];
  h.HiddenFirst = first;
  h.HiddenCount = static_cast<int>(hand.size());
  view::LoadTileSizes(c.table, view::TileSizes::Concealed, 0);
  for (std::size_t i = 0; i < hand.size(); ++i) {
    const int k = first + static_cast<int>(i);
    SlotAt(h, k) = {hand[i].state, hand[i].code, hand[i].ctl};
    view::PlaceConcealed(c.view, 0, k);
    if (c.table.TingShown[0] == 1)
      view::SetTilePicture(c.MainForm, hand[i].ctl, view::TilePic(hand[i].code, 0));
  }
}

// Works on a local copy of the hand: it takes the meld's tiles out, writes them into the three
// slots ending at MeldEnd, and writes the rest back starting three slots later.
void OwnClaim(Ctx& c, int kind, const std::array<int, 3>& tiles) {
  auto& t = c.table;
  auto& h = t.Hand[0];
  std::vector<Tile> hand = OwnConcealed(h);
  const int me = h.MeldEnd;
  std::array<Tile, 3> meld{};
  Tile fourth{};
  switch (kind) {
    case kClaimChi:
    case kClaimPeng: {
      TakeBackDiscard(c);
      // The claimed tile comes from the table; the other two from the hand, as the sender
      // copied them into the meld slots, or else by their codes.
      std::vector<int> codes(tiles.begin(), tiles.end());
      // Removes the discard's code from the three codes once, or the last code when none matches,
      // leaving the two codes to take from the hand. For example, chi 3, 4, 5 on a discard of 4
      // leaves 3 and 5.
      auto d = std::find(codes.begin(), codes.end(), t.LastDiscard);
      codes.erase(d != codes.end() ? d : codes.end() - 1);
      for (int i = 0; i < 2; ++i)
        meld.at(Ix(i)) = TakeTile(hand, SlotAt(h, me - 2 + i).Ctl, codes.at(Ix(i)));
      // The discard enters as kSlotDrawn; the loop below then gives all three tiles the meld's
      // state.
      meld[2] = {t.LastDiscardCtl, t.LastDiscard, table::kSlotDrawn};
      const int state = kind == kClaimPeng ? table::kSlotPeng : table::kSlotDrawn;
      for (auto& m : meld) m.state = state;
      t.HandOpen = true;
      break;
    }
    case kClaimGang:
    case kClaimConcealedGang: {
      const bool hidden = kind == kClaimConcealedGang;
      if (!hidden) TakeBackDiscard(c);
      const int code = tiles[2];
      for (int i = 0; i < 3; ++i) meld.at(Ix(i)) = TakeTile(hand, SlotAt(h, me - 2 + i).Ctl, code);
      // A concealed gang takes its fourth tile from the hand by code alone. An exposed gang uses
      // LastDiscardCtl and LastDiscard as they stand after TakeBackDiscard.
      fourth = hidden ? TakeTile(hand, -1, code) : Tile{t.LastDiscardCtl, t.LastDiscard};
      for (auto& m : meld) m.state = hidden ? table::kSlotConcealedGang : table::kSlotExposedGang;
      if (!hidden) t.HandOpen = true;
      t.DrawFromHead = false;
      t.KeepLastDiscard = true;
      // Gang type 3 marks a concealed gang and 1 an exposed one; OwnSingle logs 2.
      LogGang(c, 0, hidden ? 3 : 1, code);
      break;
    }
    default:
      return;
  }
  LoadClaimSizes(c, ClaimView::Seated);
  for (int i = 0; i < 3; ++i) {
    const Tile& m = meld.at(Ix(i));
    SlotAt(h, me - 2 + i) = {m.state, m.code, m.ctl};
    PlaceMeld(c, 0, me - 2 + i, m.ctl, m.code);
    if (kind == kClaimConcealedGang) view::SetTilePicture(c.MainForm, m.ctl, 8);
  }
  // fourth.ctl stays -1 for chi and peng, so only a gang lays a fourth tile on the meld's middle
  // tile.
  if (fourth.ctl >= 0) view::PlaceOnMiddle(c.view, 0, meld[1].ctl, fourth.ctl, fourth.code);
  h.MeldEnd = me + 3;
  StoreOwnConcealed(c, hand, h.HiddenFirst + 3);
  view::ShowSortedHand(c.MainForm, table::HandSort(c.table, 0));
}

// Takes the tile from GangPick when that slot lies inside the concealed row, and otherwise by
// code. The tile is recorded as the last discard, with its in-row and claimed flags cleared.
void OwnSingle(Ctx& c, int code) {
  auto& t = c.table;
  auto& h = t.Hand[0];
  std::vector<Tile> hand = OwnConcealed(h);
  const int pick = t.GangPick[0];
  const bool picked = pick >= h.HiddenFirst && pick < h.HiddenFirst + h.HiddenCount;
  const Tile tile = TakeTile(hand, picked ? SlotAt(h, pick).Ctl : -1, code);
  t.LastDiscardCtl = tile.ctl;
  t.LastDiscard = tile.code;
  c.play.LastDiscardInRow = false;
  c.play.LastDiscardClaimed = false;
  t.DrawFromHead = false;
  t.KeepLastDiscard = true;
  StoreOwnConcealed(c, hand, h.HiddenFirst);
  LoadClaimSizes(c, ClaimView::Seated);
  // Meld search starts at slot 1. The scratch slot is MeldEnd - 2, and MeldEnd does not advance
  // for a single tile.
  PlaceSingle(c, 0, tile.ctl, tile.code, 1, h.MeldEnd - 2);
  LogGang(c, 0, 2, code);
  // Sizes return to concealed after PlaceSingle's meld sizes, before the sorted hand is shown.
  view::LoadTileSizes(c.table, view::TileSizes::Concealed, 0);
  view::ShowSortedHand(c.MainForm, table::HandSort(c.table, 0));
}

}  // namespace

void MarkWinner(Ctx& c, int pos) {
  // A negative WinnerPos means no winner yet; later hu claims in the same hand leave it unchanged.
  if (c.table.WinnerPos >= 0) return;
  c.table.WinnerPos = pos;
}

void LayOutHiddenHandClaim(Ctx& c, int pos, int kind, const std::array<int, 3>& tiles,
                           ClaimView view) {
  auto& t = c.table;
  auto& h = t.Hand.at(Ix(pos));
  const bool watching = view == ClaimView::Watching;
  LoadClaimSizes(c, view);
  const int me = h.MeldEnd, hf = h.HiddenFirst, hc = h.HiddenCount;
  // Face-up pictures of the position; the watched seat's concealed tiles stay backs.
  switch (kind) {
    case kClaimChi:
    case kClaimPeng: {
      // Chi or peng: concealed slots hf and hf+1 fill the meld, the discard's image fills the
      // third meld slot, and slot hf+2 moves to hf+hc. The row then runs from hf+3 with hc-2
      // tiles. With hf 4 and hc 13, the meld uses slots 4 and 5, slot 6 moves to 17, and the row
      // becomes slots 7 to 17.
      if (hc < 3) throw std::out_of_range("a meld from fewer than three concealed tiles");
      TakeBackDiscard(c);
      const auto third = SlotAt(h, hf + 2);
      SlotAt(h, me - 2) = SlotAt(h, hf);
      SlotAt(h, me - 1) = SlotAt(h, hf + 1);
      SlotAt(h, me).Ctl = t.LastDiscardCtl;
      for (int i = 0; i < 3; ++i) {
        auto& s = SlotAt(h, me - 2 + i);
        s.Code = tiles.at(Ix(i));
        if (kind == kClaimPeng) s.State = table::kSlotPeng;
      }
      SlotAt(h, hf + hc) = third;
      h.HiddenCount = hc - 2;
      h.HiddenFirst = hf + 3;
      for (int k = me - 2; k <= me; ++k) PlaceMeld(c, pos, k, SlotAt(h, k).Ctl, SlotAt(h, k).Code);
      h.MeldEnd = me + 3;
      // Position 0 re-places its row with concealed sizes, while other rows close their gap with
      // CloseRowAfterClaim.
      if (pos == 0) {
        view::LoadTileSizes(c.table, view::TileSizes::Concealed, 0);
        for (int k = h.HiddenFirst; k < h.HiddenFirst + h.HiddenCount; ++k) {
          view::PlaceConcealed(c.view, 0, k);
          view::SetTilePicture(c.MainForm, SlotAt(h, k).Ctl, 7);
        }
      } else {
        view::CloseRowAfterClaim(c.view, pos);
      }
      break;
    }
    case kClaimGang:
    case kClaimConcealedGang: {
      if (hc < 3) throw std::out_of_range("a gang from fewer than three concealed tiles");
      const bool hidden = kind == kClaimConcealedGang;
      t.DrawFromHead = false;
      t.KeepLastDiscard = true;
      if (!hidden) TakeBackDiscard(c);
      // The first three concealed slots fill the meld in reverse order, with hf going into
      // MeldEnd. A concealed gang's fourth image is the row's last slot. With hf 4 and hc 14, the
      // meld uses slots 4 to 6, the fourth tile is slot 17, and the row becomes slots 7 to 16.
      const auto a = SlotAt(h, hf), b = SlotAt(h, hf + 1), d = SlotAt(h, hf + 2);
      SlotAt(h, me) = a;
      SlotAt(h, me - 1) = b;
      SlotAt(h, me - 2) = d;
      if (hidden) {
        if (hc < 4) throw std::out_of_range("a concealed gang from fewer than four tiles");
        const int fourth = SlotAt(h, hf + hc - 1).Ctl;
        t.LastDiscardCtl = fourth;
        c.play.LastDiscardInRow = false;
        c.play.LastDiscardClaimed = false;
        // The concealed gang is logged only while HiddenGangLog has room; the counter advances
        // only with a write.
        if (t.HiddenGangCount < static_cast<int>(t.HiddenGangLog.size()))
          t.HiddenGangLog.at(Ix(t.HiddenGangCount++)) = {fourth, tiles[2], pos};
      }
      for (int k = me - 2; k <= me; ++k) {
        auto& s = SlotAt(h, k);
        s.Code = tiles[2];
        s.State = hidden ? table::kSlotConcealedGang : table::kSlotExposedGang;
      }
      // The fourth tile of a concealed gang leaves the concealed tiles as well: it lies on the
      // meld, and the count must match the hand the reveal delivers.
      h.HiddenCount = hc - (hidden ? 4 : 3);
      h.HiddenFirst = hf + 3;
      for (int k = me - 2; k <= me; ++k) {
        const int ctl = SlotAt(h, k).Ctl;
        PlaceMeld(c, pos, k, ctl, tiles[2]);
        if (hidden) view::SetTilePicture(c.MainForm, ctl, 36 * pos + 8);
      }
      // For an exposed gang this is the discard image left after TakeBackDiscard; for a concealed
      // one it is the row's last slot set above.
      const int fourth = t.LastDiscardCtl;
      view::PlaceOnMiddle(c.view, pos, SlotAt(h, me - 1).Ctl, fourth, tiles[2]);
      if (hidden && pos != 0) view::SetTilePicture(c.MainForm, fourth, 36 * pos + 8);
      h.MeldEnd = me + 3;
      LogGang(c, pos, hidden ? 3 : 1, tiles[2]);
      break;
    }
    case kClaimSingle: {
      // The row's last concealed slot moves into scratch slot MeldEnd - 2 with the claimed code
      // and becomes the last discard. HiddenFirst stays the same and only the count drops. A red
      // dragon is also copied to slot 0 while RedAside is 0.
      if (hc < 1) throw std::out_of_range("a single tile from an empty hand");
      t.DrawFromHead = false;
      t.KeepLastDiscard = true;
      const int code = tiles[2];
      auto& s = SlotAt(h, me - 2);
      s = SlotAt(h, hf + hc - 1);
      s.Code = code;
      t.LastDiscardCtl = s.Ctl;
      t.LastDiscard = code;
      c.play.LastDiscardInRow = false;
      c.play.LastDiscardClaimed = false;
      h.HiddenCount = hc - 1;
      if (code == table::kRedDragon && h.RedAside == 0) SlotAt(h, 0) = s;
      // The peng search starts at slot 1 for position 0 and at slot 2 for other positions.
      PlaceSingle(c, pos, s.Ctl, code, pos == 0 ? 1 : 2, me - 2);
      LogGang(c, pos, 2, code);
      break;
    }
    case kClaimHu:
      // Hu only names the winner; no tiles move.
      MarkWinner(c, pos);
      break;
    default:
      break;
  }
  // Only the watcher view restacks side rows; the seated view leaves the z-order as placed.
  if (watching) RestackSideRow(c, pos);
}

void BubbleToFront(Ctx& c) {
  // The meld just laid out was brought to front tile by tile; its words go over it.
  if (c.table.BubbleOn) c.MainForm.Speak(c.table.BubblePos).ZOrder(0);
}

void OnClaim(Ctx& c, int kind, int seatBit, const std::array<int, 3>& tiles) {
  // Only the low four bits of seatBit name the seat. Other positions are laid out from the claim's
  // codes, while position 0 is rebuilt from its known tiles. Kinds 1 and below get no
  // announcement.
  const int p = table::SeatPosOf(c.table.Hand[0].SeatBit, seatBit & 0x0F);
  if (p != 0) {
    if (kind > 1) Announce(c, p, kind, tiles[2], ClaimView::Seated);
    LayOutHiddenHandClaim(c, p, kind, tiles, ClaimView::Seated);
    BubbleToFront(c);
    return;
  }
  switch (kind) {
    case kClaimSingle:
      OwnSingle(c, tiles[2]);
      break;
    case kClaimHu:
      MarkWinner(c, 0);
      break;
    default:
      OwnClaim(c, kind, tiles);
      break;
  }
}

// The claim display of command 7 for a watcher.
void ShowClaim(Ctx& c, int kind, int seatBit, const std::array<int, 3>& codes) {
  // Unlike OnClaim, every position, 0 included, goes through the hidden-hand layout. Announcements
  // wait for SnapDone and skip position 0.
  const int p = table::SeatPosOf(c.table.Hand[0].SeatBit, seatBit & 0x0F);
  if (p != 0 && c.view.display.SnapDone && kind > 1)
    Announce(c, p, kind, codes[2], ClaimView::Watching);
  LayOutHiddenHandClaim(c, p, kind, codes, ClaimView::Watching);
  BubbleToFront(c);
}

}  // namespace play
