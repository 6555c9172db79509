// The player's moves: their frames, the local slot changes made before the server confirms
// them, and the buttons and choice pictures that start them.
#include <exception>

#include "assets/picture_ids.h"
#include "assets/sound_cues.h"
#include "net/context.h"
#include "net/net.h"
#include "net/net_state.h"
#include "platform/host.h"
#include "play/claims.h"
#include "play/context.h"
#include "play/decision.h"
#include "play/play.h"
#include "play/play_state.h"
#include "table/hand_sort.h"
#include "table/table_state.h"
#include "table/ting_choice.h"
#include "ui/main_form.h"
#include "ui/sound.h"
#include "view/view.h"

namespace play {

namespace {

using table::SlotRec;
using view::OpLook;

// Uses .at, so a bad slot index throws std::out_of_range; inside Guarded that becomes a log line
// instead of a crash.
SlotRec& OwnSlot(Ctx& c, int i) {
  return c.table.Hand[0].Slot.at(static_cast<std::size_t>(i));
}

// Every claim frame carries its tiles through this, encoded with the claim tile flag.
int ClaimValue(int code) {
  return table::WireTile(code, table::kClaimTileFlag);
}

// Builds a ClaimResult frame from the own seat bit. The kind values used in this file are 1 pass,
// 4 chi, 8 peng, 16 exposed gang, 32 concealed gang, 64 single gang and 128 hu. Each value is
// narrowed to 16 bits, and TakeTingChoice's result for ClaimResult goes out with the frame.
void SendMove(Ctx& c, int kind, int v1, int v2, int v3) {
  wire::NetMsg m;
  m.Cmd = wire::Num(wire::Cmd::ClaimResult);
  m.Seat = static_cast<std::uint8_t>(c.table.Hand[0].SeatBit);
  m.Value = {static_cast<std::int16_t>(kind), static_cast<std::int16_t>(v1),
             static_cast<std::int16_t>(v2), static_cast<std::int16_t>(v3)};
  net::SendFrame(c.net, m, table::TakeTingChoice(c.table, wire::Cmd::ClaimResult));
}

// Three own slots from a onto the next meld, each with the meld's state.
void CopyToMeld(Ctx& c, int a, int state) {
  // The meld being built occupies slots MeldEnd-2 to MeldEnd. With MeldEnd 5 and a 8, slots 3, 4
  // and 5 receive slots 8, 9 and 10. MeldEnd itself is not advanced here.
  const int me = c.table.Hand[0].MeldEnd;
  for (int k = 0; k < 3; ++k) {
    SlotRec& to = OwnSlot(c, me - 2 + k);
    to = OwnSlot(c, a + k);
    to.State = state;
  }
}

// The checks run in order, so a concealed gang always gets its own clip. A single gang of the red
// dragon plays the ting clip and one of the wild tile the wild gang clip. Anything else plays the
// plain gang clip.
std::string_view GangVoice(const Ctx& c, int kind, int code) {
  if (kind == kGangConcealed) return assets::kVoiceConcealedGang;
  if (kind == kGangSingle && code == table::kRedDragon) return assets::kVoiceTing;
  if (kind == kGangSingle && code == c.table.WildTile) return assets::kVoiceWildGang;
  return assets::kVoiceGang;
}

// The own seat's clip for its own move.
void OwnVoice(Ctx& c, std::string_view suffix) {
  ui::PlayVoice(c.sound, 0, suffix);
}

std::string TileText(int code) {
  return table::TileName(table::Rank(code), table::SuitBit(code));
}

// A choice picture: the own face of slot at 0.8 of the own tile size.
void ShowChoiceTile(Ctx& c, platform::Control& img, int slot, int left, int top,
                    const std::string& tip) {
  // The size is 0.8 of the 48 by 78 own tile (38.4 by 62.4 before Sx and Sy scale it). ZOrder(0)
  // puts the picture in front of the tiles.
  img.SetPicture(assets::pic::kTileBase + view::TilePic(OwnSlot(c, slot).Code, 4));
  img.Move(left, top, view::Sx(c.table, 0.8 * 48), view::Sy(c.table, 0.8 * 78));
  img.SetToolTipText(tip);
  img.SetEnabled(true);
  img.SetVisible(true);
  img.ZOrder(0);
}

// Choice pictures stand in a row just above the Operation buttons.
int ChoiceTop(Ctx& c) {
  // One scaled choice picture height plus a 10-unit scaled gap above the first Operation button.
  return c.MainForm.Operation(0).Top() - view::Sy(c.table, 0.8 * 78) - view::Sy(c.table, 10);
}

void ShowChiChoice(Ctx& c, int candidates) {
  auto& f = c.MainForm;
  const int w = view::Sx(c.table, 0.8 * 48);
  const int gap = view::Sx(c.table, 14);
  const int top = ChoiceTop(c);
  for (int n = 0; n < candidates; ++n) {
    const int a = c.table.ChiPick.at(static_cast<std::size_t>(2 * n));
    const int b = c.table.ChiPick.at(static_cast<std::size_t>(2 * n + 1));
    const std::string tip = "吃 " + TileText(OwnSlot(c, a).Code) + TileText(OwnSlot(c, b).Code) +
                            " (" + std::to_string(n + 1) + ")";
    // Each candidate takes two pictures plus a gap, so candidate 1 starts at Operation(0).Left() +
    // 2w + gap. Its pictures are Chi(2) and Chi(3), matching Chi_Click's k / 2.
    const int left = f.Operation(0).Left() + n * (2 * w + gap);
    ShowChoiceTile(c, f.Chi(2 * n), a, left, top, tip);
    ShowChoiceTile(c, f.Chi(2 * n + 1), b, left + w, top, tip);
  }
  // ChiShown bounds Chi_Click and the digit keys, so only shown candidates can be picked.
  c.play.ChiShown = candidates;
}

void ShowGangChoice(Ctx& c, int candidates) {
  auto& f = c.MainForm;
  const int w = view::Sx(c.table, 0.8 * 48);
  const int gap = view::Sx(c.table, 10);
  const int top = ChoiceTop(c);
  for (int k = 0; k < candidates; ++k) {
    const int slot = c.table.GangPick.at(static_cast<std::size_t>(k));
    const std::string tip =
        "杠 " + TileText(OwnSlot(c, slot).Code) + " (" + std::to_string(k + 1) + ")";
    // A gang candidate is one picture, so candidate k starts k * (w + gap) right of the first
    // button.
    ShowChoiceTile(c, f.Gang(k), slot, f.Operation(0).Left() + k * (w + gap), top, tip);
  }
  c.play.GangShown = candidates;
}

}  // namespace

// ---- Shared steps ----

void StopClock(Ctx& c) {
  // Resetting the countdown here means the next restart begins from the default, not from what was
  // left.
  c.table.Countdown = c.table.DefaultCountdown;
  c.net.net.TaskOn[net::kTaskTurnClock] = false;
  c.net.net.TaskTick[net::kTaskTurnClock] = 0;
  c.MainForm.Time_Img.SetVisible(false);
  c.MainForm.Number.SetVisible(false);
}

// Only touches the clock when it is running, so shown timer images stay as they are otherwise.
void StopTurnClock(Ctx& c) {
  if (c.net.net.TaskOn[net::kTaskTurnClock]) StopClock(c);
}

void RestartOwnClock(Ctx& c) {
  auto& t = c.table;
  // Boss mode gives a one-second countdown, so the player is acted for at the next tick.
  t.Countdown = t.BossMode ? 1 : t.DefaultCountdown;
  t.ClockIsOwn = true;
  c.MainForm.Number.SetCaption(std::to_string(t.Countdown));
  c.MainForm.Number.SetForeColor(0x00FF00);
  c.MainForm.Time_Img.SetVisible(true);
  c.MainForm.Number.SetVisible(true);
  c.MainForm.Time_Img.ZOrder(0);
  c.MainForm.Number.ZOrder(0);
  // The tick restarts at zero, so the first second is counted from this call.
  c.net.net.TaskOn[net::kTaskTurnClock] = true;
  c.net.net.TaskTick[net::kTaskTurnClock] = 0;
}

void HideChoices(Ctx& c) {
  for (auto* img : c.MainForm.Chi) {
    img->SetEnabled(false);
    img->SetVisible(false);
  }
  for (auto* img : c.MainForm.Gang) {
    img->SetEnabled(false);
    img->SetVisible(false);
  }
  // With both counts at zero, Chi_Click, Gang_Click and the digit keys ignore the hidden pictures.
  c.play.ChiShown = 0;
  c.play.GangShown = 0;
}

void DisableButtons(Ctx& c, bool hide) {
  for (int i = 0; i < c.MainForm.Operation.Count(); ++i) {
    view::SetOperationLook(c.MainForm, i, OpLook::Disabled);
    c.MainForm.Operation(i).SetEnabled(false);
    // Without hide, the buttons stay on show but greyed out and unclickable.
    if (hide) c.MainForm.Operation(i).SetVisible(false);
  }
}

void Guarded(Ctx& c, const char* what, const std::function<void()>& step) {
  // Only std::exception is caught; anything else thrown by step still propagates.
  try {
    step();
  } catch (const std::exception& e) {
    c.host.Log("error", std::string(what) + ": " + e.what());
  }
}

void NoTilesForMove(Ctx& c, const char* move) {
  c.host.Log("error", std::string("no own tiles make the offered ") + move);
  // On the own turn nothing needs answering; the player still owes a discard, so discarding is
  // allowed and the clock restarts.
  if (OwnTurn(c.table)) {
    c.table.CanDiscard = true;
    RestartOwnClock(c);
  } else {
    StopClock(c);
    // ActionSent keeps a second pass frame from going out for the same prompt.
    if (!c.table.ActionSent) {
      SendPass(c);
      c.table.ActionSent = true;
    }
  }
}

// ---- Frames ----

void SendGang(Ctx& c, int slot, int kind) {
  // The voice is chosen from the tile code before any slot is copied into the meld.
  OwnVoice(c, GangVoice(c, kind, OwnSlot(c, slot).Code));
  // Any kind other than single or exposed is sent as a concealed gang.
  if (kind == kGangSingle) {
    SendSingleGang(c, slot);
  } else if (kind == kGangExposed) {
    SendExposedGang(c, slot);
  } else {
    SendConcealedGang(c, slot);
  }
}

void SendChi(Ctx& c, int a, int b) {
  auto& t = c.table;
  const int me = t.Hand[0].MeldEnd;
  OwnSlot(c, me - 2) = OwnSlot(c, a);
  OwnSlot(c, me - 1) = OwnSlot(c, b);
  OwnSlot(c, me).Code = t.LastDiscard;
  OwnSlot(c, me).Ctl = t.LastDiscardCtl;
  // A chi sends its three tiles as they lie in the meld: the two own tiles, then the claimed
  // discard.
  SendMove(c, 4, ClaimValue(OwnSlot(c, me - 2).Code), ClaimValue(OwnSlot(c, me - 1).Code),
           ClaimValue(OwnSlot(c, me).Code));
  t.ActionSent = true;
}

void SendPeng(Ctx& c, int d) {
  auto& t = c.table;
  // FindPengPair returns the first of two adjacent own slots. When it finds none, nothing is sent
  // and ActionSent stays as it was.
  const int i = FindPengPair(t, d);
  if (i < 0) return;
  const int me = t.Hand[0].MeldEnd;
  OwnSlot(c, me - 2) = OwnSlot(c, i);
  OwnSlot(c, me - 1) = OwnSlot(c, i + 1);
  OwnSlot(c, me).Code = d;
  OwnSlot(c, me).Ctl = t.LastDiscardCtl;
  for (int k = me - 2; k <= me; ++k) OwnSlot(c, k).State = table::kSlotPeng;
  const int v = ClaimValue(OwnSlot(c, me - 2).Code);
  // The three tiles of a peng are alike, so one value fills all three places.
  SendMove(c, 8, v, v, v);
  t.ActionSent = true;
}

void SendExposedGang(Ctx& c, int a) {
  CopyToMeld(c, a, table::kSlotExposedGang);
  const int v = ClaimValue(OwnSlot(c, c.table.Hand[0].MeldEnd - 2).Code);
  SendMove(c, 16, v, v, v);
  c.table.ActionSent = true;
}

void SendConcealedGang(Ctx& c, int a) {
  CopyToMeld(c, a, table::kSlotConcealedGang);
  // Slot a is read after the copy; it is the source and still holds the tile.
  const int v = ClaimValue(OwnSlot(c, a).Code);
  SendMove(c, 32, v, v, v);
  c.table.ActionSent = true;
}

void SendSingleGang(Ctx& c, int a) {
  // A single gang adds one tile, so only slot MeldEnd-2 is written and only the third value
  // carries it.
  SlotRec& to = OwnSlot(c, c.table.Hand[0].MeldEnd - 2);
  to = OwnSlot(c, a);
  to.State = table::kSlotAddedAlone;
  SendMove(c, 64, 0, 0, ClaimValue(to.Code));
  c.table.ActionSent = true;
}

void SendHu(Ctx& c) {
  SendMove(c, 128, 0, 0, 0);
}

void SendPass(Ctx& c) {
  SendMove(c, 1, 0, 0, 0);
}

void SendDiscardFrame(Ctx& c, int code) {
  wire::NetMsg m;
  m.Cmd = wire::Num(wire::Cmd::Discard);
  m.Seat = static_cast<std::uint8_t>(c.table.Hand[0].SeatBit);
  // A discard carries its tile only in the fourth value, with the discard flag instead of the
  // claim flag.
  m.Value[3] = static_cast<std::int16_t>(table::WireTile(code, table::kDiscardTileFlag));
  net::SendFrame(c.net, m, table::TakeTingChoice(c.table, wire::Cmd::Discard));
}

// ---- Searches that act ----

void FindChiPairs(Ctx& c, int d) {
  auto& t = c.table;
  // The hand is sorted and its leading wild count refreshed before ChiCandidates reads the table.
  view::ShowSortedHand(c.MainForm, table::HandSort(c.table, 0));
  t.Hand[0].WildCount = LeadingWilds(t);
  const auto found = ChiCandidates(t, d);
  // Candidate n is stored flat at ChiPick 2n and 2n+1; .at throws if more candidates come back
  // than the array holds.
  for (std::size_t n = 0; n < found.size(); ++n) {
    t.ChiPick.at(2 * n) = found[n].first;
    t.ChiPick.at(2 * n + 1) = found[n].second;
  }
  if (found.empty()) {
    NoTilesForMove(c, "chi");
  } else if (found.size() == 1) {
    // A single candidate needs no choice: the clock stops, the chi button is hidden and the move
    // goes out at once.
    StopClock(c);
    c.MainForm.Operation(0).SetVisible(false);
    SendChi(c, t.ChiPick[0], t.ChiPick[1]);
  } else {
    ShowChiChoice(c, static_cast<int>(found.size()));
  }
}

void FindGangSlots(Ctx& c) {
  auto& t = c.table;
  const auto found = GangCandidates(t);
  for (std::size_t k = 0; k < found.size(); ++k) {
    t.GangPick.at(k) = found[k].slot;
    c.play.GangKind.at(k) = found[k].kind;
  }
  if (found.empty()) {
    NoTilesForMove(c, "gang");
  } else if (t.DecisionState == 3) {
    SendGang(c, found[0].slot, found[0].kind);
  } else if (found.size() == 1) {
    StopClock(c);
    c.MainForm.Operation(table::kOpGang).SetVisible(false);
    SendGang(c, found[0].slot, found[0].kind);
  } else {
    // Every button but index 2 is hidden; the gang pictures then stand above the button row.
    for (int b : {0, 1, 3, 4, 5}) c.MainForm.Operation(b).SetVisible(false);
    ShowGangChoice(c, static_cast<int>(found.size()));
  }
}

// ---- Buttons ----

void Operation_Click(Ctx& c, int b) {
  auto& t = c.table;
  if (!c.net.net.Online || b < 0 || b >= static_cast<int>(t.OptionState.size())) return;
  // Only an offered button (state 2) counts, and only before a decision is under way (state below
  // 1). A second press is ignored because this press clears every option state.
  if (t.OptionState.at(static_cast<std::size_t>(b)) != 2 || t.DecisionState >= 1) return;
  Guarded(c, "Operation_Click", [&] {
    auto& f = c.MainForm;
    // Most cases below lower the state to 1; hu keeps 2.
    t.DecisionState = 2;
    t.OptionState.fill(0);
    view::SetOperationLook(c.MainForm, b, OpLook::Disabled);
    f.Operation(b).SetEnabled(false);
    // A chi or gang choice keeps the clock running until a tile is picked, so a player who
    // walks away from it is still played for.
    if (b == table::kOpPeng || b == table::kOpHu) StopClock(c);
    // The own tile size returns to the scaled 48 by 78 before any meld slot is laid.
    t.TileW[0] = view::Sx(c.table, 48);
    t.TileH[0] = view::Sy(c.table, 78);
    t.TimeoutCount = 0;
    auto hideAll = [&] {
      for (auto* op : f.Operation) op->SetVisible(false);
    };
    switch (b) {
      case table::kOpChi:
        t.DecisionState = 1;
        t.CanDiscard = false;
        // Button 0 stays visible because the chi choice pictures are placed relative to it.
        for (int i = 1; i < 6; ++i) f.Operation(i).SetVisible(false);
        OwnVoice(c, assets::kVoiceChi);
        FindChiPairs(c, t.LastDiscard);
        break;
      case table::kOpPeng:
        t.DecisionState = 1;
        t.CanDiscard = false;
        hideAll();
        OwnVoice(c, assets::kVoicePeng);
        // The pair is checked first, so a failed search takes the logged no-tiles path instead of
        // sending nothing.
        if (FindPengPair(t, t.LastDiscard) < 0) {
          NoTilesForMove(c, "peng");
        } else {
          SendPeng(c, t.LastDiscard);
        }
        break;
      case table::kOpGang:
        t.DecisionState = 1;
        t.CanDiscard = false;
        for (int i : {0, 1, 3, 4, 5}) f.Operation(i).SetVisible(false);
        // With option bit 32 in the prompt, the hand is re-sorted before the gang search.
        if ((t.GangOptions & 32) != 0)
          view::ShowSortedHand(c.MainForm, table::HandSort(c.table, 0));
        FindGangSlots(c);
        break;
      case table::kOpTing:
        t.DecisionState = 1;
        hideAll();
        StartTing(c);
        break;
      case table::kOpHu:
        // Hu sends at once and leaves the clock and ActionSent untouched.
        t.CanDiscard = false;
        SendHu(c);
        OwnVoice(c, assets::kVoiceHu);
        hideAll();
        break;
      default:  // pass
        t.DecisionState = 1;
        hideAll();
        // On the own turn a pass only declines the offers: the discard is still due.
        if (!OwnTurn(t)) {
          StopClock(c);
          SendPass(c);
          t.ActionSent = true;
          // Zeroing the countdown leaves nothing for the clock to count down after the pass.
          t.Countdown = 0;
        }
        break;
    }
    // Buttons hidden above are also greyed and disabled, so none can be pressed again this prompt.
    DisableButtons(c, false);
  });
}

void Chi_Click(Ctx& c, int k) {
  auto& t = c.table;
  // k is a picture index: k 3 picks candidate 1, whose tiles are ChiPick 2 and 3. While decision
  // state is 3 the pictures are ignored.
  if (!c.net.net.Online || t.DecisionState == 3 || k < 0 || k / 2 >= c.play.ChiShown) return;
  Guarded(c, "Chi_Click", [&] {
    StopClock(c);
    const int n = k / 2;
    // The chosen pair is copied to the front of ChiPick; for candidate 0 the copy changes nothing.
    t.ChiPick[0] = t.ChiPick.at(static_cast<std::size_t>(2 * n));
    t.ChiPick[1] = t.ChiPick.at(static_cast<std::size_t>(2 * n + 1));
    SendChi(c, t.ChiPick[0], t.ChiPick[1]);
    HideChoices(c);
    c.MainForm.Operation(table::kOpChi).SetVisible(false);
  });
}

void Gang_Click(Ctx& c, int k) {
  auto& t = c.table;
  // k must name a shown gang picture; during decision state 3 the pictures are ignored.
  if (!c.net.net.Online || t.DecisionState == 3 || k < 0 || k >= c.play.GangShown) return;
  Guarded(c, "Gang_Click", [&] {
    StopClock(c);
    const int s = t.GangPick.at(static_cast<std::size_t>(k));
    const int kind = c.play.GangKind.at(static_cast<std::size_t>(k));
    HideChoices(c);
    for (auto* op : c.MainForm.Operation) op->SetVisible(false);
    // The kind found with the tile decides the move: a red dragon may make a concealed gang
    // of four as well as the fourth tile of a peng.
    SendGang(c, s, kind);
    // The front of GangPick is left holding the slot that was sent.
    t.GangPick[0] = s;
  });
}

}  // namespace play
