// Starting the plug-in, forwarding frames and events to it, carrying out what it asks for on
// the tick, and shutting it down.
#include <algorithm>
#include <charconv>

#include "net/context.h"
#include "net/net.h"
#include "net/net_state.h"
#include "platform/host.h"
#include "props/chests.h"
#include "props/prop_state.h"
#include "props/props.h"
#include "table/table_state.h"
#include "ui/main_form.h"

namespace props {

namespace {

// A plug-in that keeps announcing items is served this many per tick, so the tick stays short.
constexpr int kItemsPerTick = 16;
// Used only in the logged Initdll line. The call itself receives the account, login key, scale and
// parameter.
constexpr const char* kHostKind = "DLL";
constexpr const char* kProfileName = "newvrp";

// One line per call the client makes into the plug-in (the per-tick polls excepted).
void Call(Ctx& c, const std::string& what) {
  // Only writes a log line under "plugin". Each wrapper below logs before it checks for the
  // object, so the log shows every attempted call even when no plug-in is loaded.
  c.host.Log("plugin", what);
}

// The item is dropped after this log line; nothing reaches the actions list or the network.
void Refuse(Ctx& c, const std::string& why) {
  c.host.Log("plugin", "refused: " + why);
}

std::string Flag(bool on) {
  return on ? "true" : "false";
}

// Null when no plug-in is loaded. Callers fetch it afresh for each call and test it, because
// StartProps can reset the object.
platform::PropPlugin* Object(PropState& s) {
  return s.Plugin.get();
}

// ShowPropLabel reads numbers.at(0) to numbers.at(3) as width, height, left and top, so exactly
// four are required. It checks the style's length itself.
void ShowLabelItem(Ctx& c, const platform::PropSendItem& item) {
  if (item.Text.empty() || item.Numbers.size() != 4) {
    Refuse(c, "label item without text or without exactly four numbers");
    return;
  }
  ShowPropLabel(c, item.Text, item.Numbers, item.Style);
}

// The whole text must be one base-10 integer: "2" parses, while "", " 2", "+2" and "2x" fail,
// because from_chars either reports an error or stops before the end.
bool ParsePosition(const std::string& text, int& pos) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, pos);
  return ec == std::errc() && ptr == end;
}

// Carries out what of the item is the bridge's own (a label, a frame to send, a refusal) and
// adds the rest to out.
void TakeItem(Ctx& c, platform::PropSendItem& item, Actions& out) {
  // Kind 0 is a text line, 1 a label, 2 a raw frame, 3 a whisper target, 4 a key press and 5 a
  // player card. Only kinds 0, 3, 4 and 5 add actions to out.
  switch (item.Kind) {
    case 0:
      // An empty text line is dropped without a refusal.
      if (!item.Text.empty()) out.emplace_back(ShowLine{item.Text, kLineWidth});
      break;
    case 1:
      ShowLabelItem(c, item);
      break;
    case 2: {
      // The bytes are copied into a fixed-size wire::Frame, so only an exact length is taken. A
      // longer frame would overrun it and a shorter one would go out padded with zeros.
      if (item.Frame.size() != static_cast<std::size_t>(wire::kFrameSize)) {
        Refuse(c, "frame of " + std::to_string(item.Frame.size()) + " bytes");
        break;
      }
      wire::Frame f{};
      std::copy(item.Frame.begin(), item.Frame.end(), f.begin());
      // Goes straight to the network queue without passing through the actions list.
      net::QueueRawFrame(c.net, f);
      break;
    }
    case 3: {
      int pos = 0;
      // Only positions 1 to 3 are accepted; "0" and "4" are refused like unparsable text.
      if (!ParsePosition(item.Text, pos) || pos < 1 || pos > 3) {
        Refuse(c, "whisper to position '" + item.Text + "'");
        break;
      }
      out.emplace_back(Whisper{pos});
      break;
    }
    case 4:
      // Key codes must lie in 1..255.
      if (item.Numbers.empty() || item.Numbers[0] <= 0 || item.Numbers[0] > 255) {
        Refuse(c, "key item without a key code");
        break;
      }
      out.emplace_back(PressKey{item.Numbers[0]});
      break;
    case 5:
      // Unlike the whisper, position 0 is accepted here.
      if (item.Numbers.empty() || item.Numbers[0] < 0 || item.Numbers[0] > 3) {
        Refuse(c, "player card of a position outside 0..3");
        break;
      }
      out.emplace_back(ShowCard{item.Numbers[0]});
      break;
    default:
      Refuse(c, "item of unknown kind " + std::to_string(item.Kind));
      break;
  }
}

}  // namespace

// Most wrappers below do nothing unless this holds. StartProps and Shutdown are the only places in
// this file that set the state.
bool Active(const PropState& s) {
  return s.Prop_GameDllState > 0;
}

// Shutdown keeps the object, so this can be true while Active is false. StartProps then reuses the
// object instead of loading it again.
bool ObjectExists(const PropState& s) {
  return s.Plugin != nullptr;
}

void StartProps(Ctx& c, const std::string& account, const std::string& loginKey, int propParam) {
  PropState& s = c.props;
  auto& form = c.MainForm;
  form.Bank.SetVisible(true);
  form.Bank.ZOrder(0);
  // Tables and scores from an earlier run are cleared before anything can fail, so an early return
  // leaves none of them behind.
  s.Chests = {};
  ClearPropScores(s);

  // Loading is tried only while online and at most until it fails once; LoadFailed stays set for
  // the rest of the run.
  if (!s.Plugin && c.net.net.Online && !s.LoadFailed) {
    s.Plugin = c.host.LoadPropPlugin();
    // The host has said why; a missing library is not looked for again this run.
    if (!s.Plugin) s.LoadFailed = true;
  }
  // Set before the checks below, so every early return leaves props off.
  s.Prop_GameDllState = kPropsOff;
  if (!s.Plugin || !c.net.net.Online) return;

  // Any vertical scale other than exactly 1.0 is sent as 2; for example, 1.25 gives 2.
  std::int32_t scale = c.table.ScaleY == 1.0F ? 1 : 2;
  std::int32_t param = propParam;
  Call(c, std::string("Initdll ") + kHostKind + " " + kProfileName + " " + std::to_string(scale) +
              " " + std::to_string(param));
  // On refusal the object is discarded, so the next StartProps loads a fresh one. LoadFailed stays
  // false, which allows that reload.
  if (!s.Plugin->Initdll(account, loginKey, scale, param)) {
    // Without props at this table; the object goes, and the next seating starts it afresh.
    c.host.Log("plugin", "the plug-in refused to start; playing without props");
    s.Plugin.reset();
    s.Prop_GameDllState = kPropsNotStarted;
    return;
  }
  // GetBaoInfo fills s.Chests. Its result alone decides whether the state is with chests or plain
  // running.
  const bool chests = s.Plugin->GetBaoInfo(s.Chests);
  s.Prop_GameDllState = chests ? kPropsWithChests : kPropsRunning;
  // May lower the state from with-chests to running if the tables fail the range check, and logs
  // that itself.
  PrepareChests(c);
  s.PropReady = true;
  c.host.Log("plugin", chests ? "running with chests" : "running");
}

// Does nothing unless Active. The object is kept, and StopChests turns an interrupted chest game
// back into a pending result.
void Shutdown(Ctx& c, int mode) {
  PropState& s = c.props;
  if (s.Prop_GameDllState <= 0) return;
  std::int32_t m = mode;
  Call(c, "InitExit " + std::to_string(mode));
  if (platform::PropPlugin* p = Object(c.props)) p->InitExit(m);
  s.Prop_GameDllState = kPropsNotStarted;
  s.PropReady = false;
  StopChests(c);
}

// Returns true when no plug-in is loaded, and false only when the plug-in refuses. Unlike most
// wrappers it does not check Active.
bool SetUserinfo(Ctx& c, const table::PlayerRec& player, const std::string& account, int seatBit,
                 int pos, bool own) {
  Call(c, "SetUserinfo " + player.NickName + " " + account + " " + std::to_string(seatBit) + " " +
              std::to_string(pos) + " " + Flag(own));
  platform::PropPlugin* p = Object(c.props);
  if (p == nullptr) return true;
  platform::PropUser u;
  u.NickName = player.NickName;
  u.Account = account;
  u.SeatBit = seatBit;
  u.Position = pos;
  u.Own = own;
  u.Sex = player.Sex;
  // Any nonzero Num2 becomes a tag of 1.
  u.Tag = player.Num2 != 0 ? 1 : 0;
  u.Title = player.Title;
  const bool ok = p->SetUserinfo(u);
  if (!ok) c.host.Log("plugin", "SetUserinfo refused; playing without props");
  return ok;
}

void ClearUser(Ctx& c, int pos) {
  Call(c, "ClearUser " + std::to_string(pos));
  if (platform::PropPlugin* p = Object(c.props)) p->ClearUser(pos);
}

// Calls whenever the object exists, unlike the overload below, which needs Active and passes -1 as
// the position.
void RecState(Ctx& c, int kind, bool on, int pos) {
  Call(c, "rec_state " + std::to_string(kind) + " " + Flag(on) + " " + std::to_string(pos));
  if (platform::PropPlugin* p = Object(c.props)) p->rec_state(kind, on, pos);
}

void RecState(Ctx& c, int kind, bool on) {
  if (!Active(c.props)) return;
  Call(c, "rec_state " + std::to_string(kind) + " " + Flag(on));
  if (platform::PropPlugin* p = Object(c.props)) p->rec_state(kind, on, -1);
}

void Ainit(Ctx& c, const std::string& file) {
  Call(c, "Ainit " + file);
  if (platform::PropPlugin* p = Object(c.props)) p->Ainit(file);
}

void InitShowNext(Ctx& c, bool on) {
  Call(c, "InitShowNext " + Flag(on));
  if (platform::PropPlugin* p = Object(c.props)) p->InitShowNext(on);
}

// The log records only the command byte at wire::kOffCmd.
void RecMsg(Ctx& c, wire::Frame& frame) {
  if (!Active(c.props)) return;
  Call(c, "Rec_MSG " + std::to_string(frame[wire::kOffCmd]));
  if (platform::PropPlugin* p = Object(c.props)) p->Rec_MSG(frame);
}

void SetKeyDown(Ctx& c, int keyCode) {
  if (!Active(c.props)) return;
  Call(c, "SetKeyDown " + std::to_string(keyCode));
  if (platform::PropPlugin* p = Object(c.props)) p->SetKeyDown(keyCode);
}

void FixBuffPos(Ctx& c) {
  if (!Active(c.props)) return;
  Call(c, "FixBuffPos");
  if (platform::PropPlugin* p = Object(c.props)) p->FixBuffPos();
}

void SetBankState(Ctx& c, int state) {
  if (!Active(c.props)) return;
  Call(c, "setbankstate " + std::to_string(state));
  if (platform::PropPlugin* p = Object(c.props)) p->setbankstate(state);
}

// Always asks with false.
void UpdataMyProp(Ctx& c) {
  if (!Active(c.props)) return;
  Call(c, "UpdataMyProp false");
  if (platform::PropPlugin* p = Object(c.props)) p->UpdataMyProp(false);
}

// PropStep waits for the plug-in's scores only when this was set. Otherwise the pending result
// gets its sheet at once.
void MarkScorePending(PropState& s) {
  s.ScorePending = true;
}

// Caps the plug-in's count at kItemsPerTick; if it reports 40, then 16 are served this tick and
// the rest on later ticks. Returns 0 before PropReady or without an object.
int ItemsDue(PropState& s) {
  platform::PropPlugin* p = Object(s);
  if (!s.PropReady || p == nullptr) return 0;
  return std::min(p->CheckSendBuff(), kItemsPerTick);
}

// Returns true even when the item was refused, so a caller looping over ItemsDue moves on to the
// next item.
bool TakeItem(Ctx& c, Actions& out) {
  platform::PropPlugin* p = Object(c.props);
  if (p == nullptr) return false;
  platform::PropSendItem item;
  if (!p->GetSendBuff(item)) return false;
  TakeItem(c, item, out);
  return true;
}

bool ServesItems(const PropState& s) {
  return s.PropReady;
}

void CallInitShowEnd(Ctx& c) {
  Call(c, "InitShowEnd");
  if (platform::PropPlugin* p = Object(c.props)) p->InitShowEnd();
}

// Returns 0 without an object. PropStep treats only 1 as delivered scores.
int CallGetScoreInfo(PropState& s, platform::PropScoreInfo& out) {
  platform::PropPlugin* p = Object(s);
  return p != nullptr ? p->GetScoreInfo(out) : 0;
}

// The first argument is always 1.
void CallShowGif(Ctx& c, bool on) {
  Call(c, std::string("ShowGif 1 ") + Flag(on));
  if (platform::PropPlugin* p = Object(c.props)) p->ShowGif(1, on);
}

}  // namespace props
