// The decision prompt (command 6) and the table snapshot (command 40).
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/picture_ids.h"
#include "net/context.h"
#include "net/net_state.h"
#include "platform/host.h"
#include "play/claim_layout.h"
#include "play/context.h"
#include "play/decision.h"
#include "play/play.h"
#include "play/play_state.h"
#include "table/hand_sort.h"
#include "table/tiles.h"
#include "ui/main_form.h"
#include "view/context.h"
#include "view/view.h"
#include "view/view_state.h"

namespace play {

namespace {

using table::Ix;

constexpr std::uint32_t kGreen = 0x00FF00;
// Option bits of the prompt.
constexpr int kOptPass = 1, kOptChi = 4, kOptPeng = 8, kOptGangs = 16 | 32 | 64, kOptHu = 128;
constexpr int kMaxConcealed = 14;

void StartClock(Ctx& c) {
  auto& f = c.MainForm;
  f.Number.Move(f.Time_Img.Left() + view::Sx(c.table, 48), f.Time_Img.Top() + view::Sy(c.table, 5));
  f.Number.SetCaption(std::to_string(c.table.Countdown));
  f.Number.SetForeColor(kGreen);
  f.Time_Img.SetVisible(true);
  f.Number.SetVisible(true);
  f.Time_Img.ZOrder(0);
  f.Number.ZOrder(0);
  c.net.net.TaskOn[net::kTaskTurnClock] = true;
  c.net.net.TaskTick[net::kTaskTurnClock] = 0;
  c.net.net.TurnSecond = c.host.SecondsSinceMidnight();
}

void OwnPrompt(Ctx& c, const wire::Prompt& m) {
  const int options = m.Value[0] & 0xFF;
  auto& t = c.table;
  auto& f = c.MainForm;
  t.ActionSent = false;
  t.DecisionState = 0;
  t.OptionState.fill(0);
  const auto offer = [&](int b) {
    f.Operation(b).SetEnabled(true);
    view::SetOperationLook(c.MainForm, b, view::OpLook::Offered);
    t.OptionState.at(Ix(b)) = 2;
  };
  for (int bit = 1; bit <= 128; bit <<= 1) {
    if ((options & bit) == 0) continue;
    if (bit == kOptPass) {
      offer(table::kOpPass);
    } else if (bit == kOptChi) {
      if (!t.TingDeclared) offer(table::kOpChi);
    } else if (bit == kOptPeng) {
      if (!t.TingDeclared) offer(table::kOpPeng);
    } else if ((bit & kOptGangs) != 0) {
      offer(table::kOpGang);
      t.GangOptions = options;
    } else if (bit == kOptHu) {
      offer(table::kOpHu);
    }
  }
  if (m.TingOffered) {
    t.TingDialog = m.TingDialog;
    f.Operation(table::kOpTing).SetEnabled(true);
    view::SetOperationLook(c.MainForm, table::kOpTing, view::OpLook::Offered);
    t.OptionState[table::kOpTing] = 2;
    for (int k = 0; k < 14; ++k) t.TingCandidates.at(Ix(k)) = m.TingCandidates.at(Ix(k));
  }
  const bool gangOrHu = (options & (kOptGangs | kOptHu)) != 0;
  if (!t.TingDeclared || gangOrHu) {
    for (auto* op : f.Operation) {
      op->SetVisible(true);
      op->ZOrder(0);
    }
  }
  if ((t.Hand[0].HiddenCount - 2) % 3 == 0) t.CanDiscard = true;
  if (t.BossMode) {
    t.Countdown = 1;
  } else {
    const int s = m.Clock;
    t.Countdown = s < 2 ? 8 : s;
  }
  if (t.TingDeclared && !gangOrHu) t.Countdown = 0;
  t.ClockIsOwn = true;
  f.Time_Img.Move(f.Imgwealth.Left(), f.Imgwealth.Top() - view::Sy(c.table, 200));
}

void OtherPrompt(Ctx& c, const wire::Prompt& m, int pos) {
  auto& t = c.table;
  auto& f = c.MainForm;
  t.Countdown = t.BossMode ? 1 : m.Clock;
  t.ClockIsOwn = false;
  switch (pos) {
    case 1:
      f.Time_Img.Move(f.Host.Left(), f.Host.Top() + f.Host.Height() + view::Sy(c.table, 20));
      break;
    case 2:
      f.Time_Img.Move(f.Tou(2).Left() - view::Sx(c.table, 20),
                      f.Host.Top() - view::Sy(c.table, 40));
      break;
    case 3:
      f.Time_Img.Move(f.Vorel.Left(), f.Vorel.Top() + f.Vorel.Height());
      break;
    default:
      // The watched player's own turn: the clock stands where the player's own would.
      f.Time_Img.Move(f.Imgwealth.Left(), f.Imgwealth.Top() - view::Sy(c.table, 200));
      break;
  }
}

// Takes the next wall image of the rebuild.
int NextSnapImage(Ctx& c) {
  const int i = (c.table.WallHead + c.view.display.SnapTaken) % table::kTileCount;
  ++c.view.display.SnapTaken;
  return i;
}

// ---- The table snapshot, seat by seat ----

// Counts the seat's snapshot and notes its discards and the wall taken at both ends: the first
// of a sequence starts the count, the others widen what the wall has lost.
void CountSnapshot(Ctx& c, const wire::Snapshot& m, int p) {
  auto& v = c.view.display;
  v.SnapDiscards.at(Ix(p)) = m.Arg2;
  ++c.table.SeatNameCount;
  if (c.table.SeatNameCount == 1) {
    v.SnapTaken = 0;
    v.SnapHeadUsed = m.Value[1];
    v.SnapTailUsed = m.Value[3];
  } else {
    v.SnapHeadUsed = std::max(v.SnapHeadUsed, static_cast<int>(m.Value[1]));
    v.SnapTailUsed = std::min(v.SnapTailUsed, static_cast<int>(m.Value[3]));
  }
}

struct SnapTiles {
  std::vector<int> exposed, concealed;
};

// The snapshot's tiles by their tags, in the frame's order.
SnapTiles SortSnapTiles(const wire::Snapshot& m) {
  SnapTiles tiles;
  for (const auto& pair : m.Pairs) {
    const int tag = pair.Tag;
    const int code = pair.Code;
    if (tag == 2) tiles.exposed.push_back(code);
    if (tag == 1) {
      if (static_cast<int>(tiles.concealed.size()) >= kMaxConcealed)
        throw std::out_of_range("a snapshot with more than 14 concealed tiles");
      tiles.concealed.push_back(code);
    }
  }
  return tiles;
}

// Red dragons and wild tiles among the exposed ones go onto the seat's set-aside piles.
void SetAsideSnapTiles(Ctx& c, int p, std::vector<int>& exposed) {
  for (auto it = exposed.begin(); it != exposed.end();) {
    const bool red = *it == table::kRedDragon;
    if (!red && *it != c.table.WildTile) {
      ++it;
      continue;
    }
    const int img = NextSnapImage(c);
    view::SetAside(c.view, p, img, *it, red, view::Offsets::Unscaled);
    c.MainForm.MJ_Image(img).SetVisible(true);
    it = exposed.erase(it);
  }
}

// Takes out the gangs: four like tiles in a row of the frame.
std::vector<int> TakeSnapGangs(std::vector<int>& exposed) {
  std::vector<int> gangs;
  for (std::size_t k = 0; k + 3 < exposed.size();) {
    const auto first = exposed.begin() + static_cast<std::ptrdiff_t>(k);
    if (std::count(first, first + 4, exposed[k]) == 4) {
      gangs.push_back(exposed[k]);
      exposed.erase(first, first + 4);
    } else {
      ++k;
    }
  }
  return gangs;
}

// Position 3's tiles lie behind the tiles placed before them; every other position's in front.
void StackSnapTile(Ctx& c, int p, int ctl) {
  auto& im = c.MainForm.MJ_Image(ctl);
  if (p == 3) {
    view::ToBack(c.MainForm, im);
  } else {
    im.ZOrder(0);
  }
}

// Puts the next wall image on the seat's next meld slot; a state of kSlotEmpty keeps the slot's.
int PlaceSnapMeldTile(Ctx& c, int p, int code, int state) {
  auto& h = c.table.Hand.at(Ix(p));
  const int img = NextSnapImage(c);
  auto& s = h.Slot.at(Ix(h.MeldEnd - 2));
  s.Ctl = img;
  s.Code = code;
  if (state != table::kSlotEmpty) s.State = state;
  view::PlaceMeldTile(c.view, p, h.MeldEnd - 2, img, s.Code, view::Offsets::Unscaled);
  StackSnapTile(c, p, img);
  ++h.MeldEnd;
  return img;
}

// Like a claimed gang, a gang takes three slots and its fourth tile lies on the middle one:
// four slots each would leave no room for the draws.
void LaySnapGangs(Ctx& c, int p, const std::vector<int>& gangs) {
  auto& h = c.table.Hand.at(Ix(p));
  for (int code : gangs) {
    h.HiddenFirst += 3;
    int middle = -1;
    for (int j = 0; j < 3; ++j) {
      const int img = PlaceSnapMeldTile(c, p, code, table::kSlotExposedGang);
      if (j == 1) middle = img;
    }
    const int fourth = NextSnapImage(c);
    view::PlaceOnMiddle(c.view, p, middle, fourth, code);
    c.MainForm.MJ_Image(fourth).SetVisible(true);
  }
}

// The other exposed tiles, sorted, with three like tiles marked as a peng. They take the slots a
// claim would give them, so later claims and the added-gang search find them.
void LaySnapMelds(Ctx& c, int p, std::vector<int> exposed) {
  auto& h = c.table.Hand.at(Ix(p));
  const int n = static_cast<int>(exposed.size());
  h.HiddenFirst += n;
  table::SortTiles(exposed);
  for (int k = 0; k + 2 < n; ++k) {
    if (exposed[Ix(k)] == exposed[Ix(k + 1)] && exposed[Ix(k)] == exposed[Ix(k + 2)]) {
      for (int j = 0; j < 3; ++j) h.Slot.at(Ix(h.MeldEnd - 2 + k + j)).State = table::kSlotPeng;
    }
  }
  for (int code : exposed) PlaceSnapMeldTile(c, p, code, table::kSlotEmpty);
}

// The concealed tiles, as backs, after the melds.
void LaySnapConcealed(Ctx& c, int p, const std::vector<int>& concealed) {
  auto& h = c.table.Hand.at(Ix(p));
  for (int code : concealed) {
    ++h.HiddenCount;
    const int k = h.HiddenFirst + h.HiddenCount - 1;
    auto& s = h.Slot.at(Ix(k));
    s.Ctl = NextSnapImage(c);
    s.Code = code;
    s.State = table::kSlotDrawn;
    view::PlaceConcealed(c.view, p, k, true);
    view::SetTilePicture(c.MainForm, s.Ctl, 36 * p + 7);
    StackSnapTile(c, p, s.Ctl);
  }
}

// ---- The fourth snapshot: what the whole table shows ----

// The wall keeps the tiles between the head and the tail the seats have not taken.
void RebuildSnapWall(Ctx& c) {
  auto& t = c.table;
  const auto& v = c.view.display;
  if (v.SnapTailUsed % 2 != 0) {
    t.WallTail = (t.WallTail + v.SnapTailUsed + 1) % table::kTileCount;
  } else {
    t.WallTail = ((t.WallTail + v.SnapTailUsed - 3) % table::kTileCount + table::kTileCount) %
                 table::kTileCount;
  }
  const int s = (t.WallHead + v.SnapHeadUsed) % table::kTileCount;
  const auto show = [&](int from, int to) {
    for (int i = from; i <= to; ++i) view::ShowWallTile(c.view, i);
  };
  if (s < t.WallTail) {
    show(s, t.WallTail);
  } else {
    show(s, table::kTileCount - 1);
    show(0, t.WallTail);
  }
  if (v.SnapTailUsed % 2 != 0) {
    view::ShowWallTile(c.view, (t.WallTail + 1) % table::kTileCount);
  } else {
    c.MainForm.MJ_Image((t.WallTail + table::kTileCount - 1) % table::kTileCount).SetVisible(false);
  }
}

// A player back at the table sees the own tiles at once, not only after the next move.
void ShowOwnSnapFaces(Ctx& c) {
  const auto& own = c.table.Hand[0];
  view::ShowSortedHand(c.MainForm, table::HandSort(c.table, 0));
  for (int k = own.HiddenFirst; k < own.HiddenFirst + own.HiddenCount; ++k) {
    const auto& slot = own.Slot.at(Ix(k));
    view::SetTilePicture(c.MainForm, slot.Ctl, view::TilePic(slot.Code, 4));
  }
}

// After the last seat: the wild tile, the wall, the indicator and the discard rows.
void FinishSnapshots(Ctx& c) {
  auto& t = c.table;
  auto& v = c.view.display;
  t.SeatNameCount = 0;
  auto& vr = c.MainForm.VR_Image;
  vr.SetPicture(assets::pic::kTileBase + 144 + view::TilePic(t.WildTile, 0));
  vr.SetVisible(true);
  RebuildSnapWall(c);
  t.IndicatorCtl = NextSnapImage(c);
  ShowWildIndicator(c, t.IndicatorCtl);
  RestoreDiscards(c);
  t.WallHead = (t.WallHead + v.SnapHeadUsed) % table::kTileCount;
  v.SnapDone = true;
  if (!t.WatchMode) ShowOwnSnapFaces(c);
}

}  // namespace

void OnDecisionPrompt(Ctx& c, const wire::Prompt& m) {
  const int own = c.table.Hand[0].SeatBit;
  // A chi or gang choice still on show belongs to a decision this prompt has overtaken.
  HideChoices(c);
  // A watcher sees the watched player's clock, never the player's buttons.
  if ((m.Seat & 0x0F) == own && !c.table.WatchMode) {
    OwnPrompt(c, m);
  } else {
    OtherPrompt(c, m, table::SeatPosOf(own, m.Seat & 0x0F));
  }
  StartClock(c);
}

void OnSnapshot(Ctx& c, const wire::Snapshot& m) {
  const int p = table::SeatPosOf(c.table.Hand[0].SeatBit, m.Seat & 0x0F);
  CountSnapshot(c, m, p);
  SnapTiles tiles = SortSnapTiles(m);
  view::LoadTileSizes(c.table, view::TileSizes::Melds);
  SetAsideSnapTiles(c, p, tiles.exposed);
  LaySnapGangs(c, p, TakeSnapGangs(tiles.exposed));
  LaySnapMelds(c, p, std::move(tiles.exposed));
  view::LoadTileSizes(c.table, view::TileSizes::Concealed);
  LaySnapConcealed(c, p, tiles.concealed);
  // Position 3's tiles went behind as they were placed; position 1's row is stacked as a claim
  // leaves it.
  if (p == 1) RestackSideRow(c, p);
  if (c.table.SeatNameCount >= 4) FinishSnapshots(c);
}

void RestoreDiscards(Ctx& c) {
  auto& t = c.table;
  auto& v = c.view.display;
  view::LoadTileSizes(c.table, view::TileSizes::WallAndDiscards);
  for (int p = 0; p < 4; ++p) {
    for (int k = 0; k < v.SnapDiscards.at(Ix(p)); ++k) {
      if (v.SnapTaken > v.SnapHeadUsed) return;
      const int img = NextSnapImage(c);
      t.LastDiscardCtl = img;
      t.LastDiscardPos = p;
      view::PlaceDiscard(c.view, p, img);
      RecordRowTile(c, p, img, 0);
      view::SetTilePicture(c.MainForm, img, 36 * p + 8);
      // A restored discard already lies in its row: the next draw must not place it again.
      c.play.LastDiscardInRow = true;
      c.play.LastDiscardClaimed = false;
    }
  }
}

}  // namespace play
