// After a hand: the prop step that waits for the plug-in's scores, the treasure-chest game with
// its countdown, the rolling prize label and the prop lines of the score sheet.
#include "props/chests.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/form_events.h"
#include "platform/host.h"
#include "props/prop_state.h"
#include "props/props.h"
#include "table/table_state.h"
#include "text/gbk.h"
#include "text/number.h"
#include "ui/main_form.h"

namespace props {

namespace {

// Three groups of kGroup chests; chest i belongs to group i / kGroup, so chest 7 is in group 1
// (chests 5..9).
constexpr int kChests = 15;
constexpr int kGroup = 5;
// Twenty countdown ticks make one counted second.
constexpr int kCountdownTicks = 20;
constexpr int kChestSeconds = 5;
// A glide takes kMoveSteps waits of kMoveStepMs, about 185 ms in all.
constexpr int kMoveSteps = 5;
constexpr int kMoveStepMs = 37;
constexpr int kLabelHeight = 50;
// Pixels per display unit of the countdown label's text.
constexpr int kLabelUnit = 14;
constexpr int kLineHeight = 22;
constexpr int kHideLabelMs = 1000;
// A plug-in that announced scores but never delivers them: the sheet comes without them.
constexpr int kScoreWaitTicks = 200;
// Upper bound for colour numbers accepted from the plug-in.
constexpr std::uint32_t kMaxColour = 16777215;
// kChooseText is shown with clickable own chests. kWaitOthersText is shown when others' chests
// open at the start, and kWaitText on their later ticks.
constexpr const char* kChooseText = "请选择一个宝箱打开";
constexpr const char* kWaitOthersText = "请等待其他玩家打开宝箱";
constexpr const char* kWaitText = "请等待玩家打开宝箱";
// Stripped from GoldText's output and appended again after padding, so amounts can be
// right-aligned.
constexpr const char* kCoins = "金币";

using table::Ix;

// A position takes part in the chest game if either its title or its chest lines are non-empty.
bool HasChestInfo(const PropState& s, int p) {
  return !s.ChestTitle.at(Ix(p)).empty() || !s.ChestLines.at(Ix(p)).empty();
}

// Rounds 4 * Rnd() to the nearest integer; 0.6 gives 2.4, which becomes 2. Callers use it as an
// index within a group of five.
int RandomChest(Ctx& c) {
  return static_cast<int>(std::nearbyint(4 * c.host.Rnd()));
}

// Colour numbers of the plug-in put red in the low byte (255 is red).
std::uint32_t ColourToRgb(std::uint32_t v) {
  // Swaps the low and high bytes and drops bits above 24: 255 (0x0000FF) becomes 0xFF0000, and
  // 0x123456 becomes 0x563412.
  return ((v & 0xFFU) << 16) | (v & 0xFF00U) | ((v >> 16) & 0xFFU);
}

// Empty parts are kept: "a||b" gives {"a", "", "b"}, "" gives {""}, and a trailing separator gives
// a trailing "".
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string_view> Chars(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (b >= 0xF0) {
      n = 4;
    } else if (b >= 0xE0) {
      n = 3;
    } else if (b >= 0xC0) {
      n = 2;
    }
    n = std::min(n, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Joins characters in the half-open range [from, to), clamped to the vector's size.
std::string Join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
  return out;
}

bool InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  return v >= lo && v <= hi;
}

// Everything the chest game reads from the plug-in's tables must lie on or near the table.
bool TablesUsable(const platform::PropChestTables& t) {
  constexpr std::int32_t kLo = -1024;
  constexpr std::int32_t kHi = 2048;
  const auto places = [&](auto const& a) {
    return std::all_of(a.begin(), a.end(), [&](std::int32_t v) { return InRange(v, kLo, kHi); });
  };
  const auto sizes = [](auto const& a) {
    return std::all_of(a.begin(), a.end(), [](std::int32_t v) { return InRange(v, 1, 1024); });
  };
  return places(t.ChestLayout) && places(t.ChestCentre) && places(t.PrizeTarget) &&
         places(t.PropLabelAnchor) && sizes(t.ChestSize) && sizes(t.PrizeSize) &&
         InRange(t.PropTiming[0], 1, 10000) && InRange(t.PropTiming[1], 1, 1000) &&
         t.ClosedChestPicture >= 0 && t.PrizePicture >= 0;
}

// Drops as many trailing bytes as kCoins has, leaving only the number and its formatting.
std::string AmountText(double v) {
  std::string s = text::GoldText(v);
  return s.substr(0, s.size() - std::string_view(kCoins).size());
}

void StopPropTimer(Ctx& c) {
  c.TimerProp.SetEnabled(false);
  c.props.TimerUse = PropTimerUse::None;
}

// One timer serves both the prize frames and label hiding. TimerUse records which, and each start
// replaces whatever use was running.
void StartPropTimer(Ctx& c, PropTimerUse use, int intervalMs) {
  c.props.TimerUse = use;
  c.TimerProp.SetEnabled(false);
  c.TimerProp.SetInterval(intervalMs);
  c.TimerProp.SetEnabled(true);
}

void HideLabel(Ctx& c) {
  c.MainForm.LbProp.SetCaption("");
  c.MainForm.LbProp.SetVisible(false);
}

void HideChest(Ctx& c, int i) {
  auto& img = c.MainForm.ImgProp(i);
  img.SetVisible(false);
  img.SetEnabled(false);
}

// ChestLayout holds lefts at 0..14 and tops at 15..29. Only clickable chests are enabled and get
// the hand pointer.
void PlaceChest(Ctx& c, int i, bool clickable) {
  const auto& t = c.props.Chests;
  auto& img = c.MainForm.ImgProp(i);
  img.Move(t.ChestLayout.at(Ix(i)), t.ChestLayout.at(Ix(kChests + i)), t.ChestSize[0],
           t.ChestSize[1]);
  img.SetPicture(t.ClosedChestPicture);
  img.SetEnabled(clickable);
  img.SetMousePointer(clickable ? platform::kPointerHand : platform::kPointerDefault);
  img.SetVisible(true);
  img.ZOrder(0);
}

// The countdown label: centred on the anchor, 14 pixels per display unit of the text.
void ShowCountdownLabel(Ctx& c, int seconds, const std::string& text) {
  const auto& t = c.props.Chests;
  auto& lb = c.MainForm.LbProp;
  const int w = kLabelUnit * DisplayWidth(text);
  lb.SetAlignment(platform::Align::Center);
  lb.Move(t.PropLabelAnchor[0] - w / 2, t.PropLabelAnchor[1], w, kLabelHeight);
  lb.SetCaption(std::to_string(seconds) + "\n" + text);
  lb.SetVisible(true);
  lb.ZOrder(0);
}

// Moves a control in equal steps to a place, letting the window repaint between them.
void Glide(Ctx& c, platform::Control& img, int left, int top) {
  const int x0 = img.Left();
  const int y0 = img.Top();
  for (int step = 1; step <= kMoveSteps; ++step) {
    img.Move(x0 + (left - x0) * step / kMoveSteps, y0 + (top - y0) * step / kMoveSteps);
    c.host.WaitProcessingEvents(kMoveStepMs);
  }
}

// The result stops waiting: its sheet is due.
Actions TakeSheet(Ctx& c, bool holdLabel) {
  PropState& s = c.props;
  s.ResultPending = false;
  s.ScorePending = false;
  s.ScoreWaitTicks = 0;
  s.ChestGameOn = false;
  const bool draw = s.DrawPending;
  s.DrawPending = false;
  return {ShowSheet{draw, holdLabel}};
}

// The rolling label's lines at frame k of n: title, value and "金币" per position that won.
std::vector<std::string> RollingLines(const PropState& s, int k, int n) {
  int titleWidth = 0;
  int valueWidth = 0;
  for (int p = 0; p < 4; ++p) {
    if (s.PropScore.at(Ix(p)) == 0) continue;
    titleWidth = std::max(titleWidth, DisplayWidth(s.ChestTitle.at(Ix(p))));
    valueWidth = std::max(valueWidth, static_cast<int>(AmountText(s.PropScore.at(Ix(p))).size()));
  }
  std::vector<std::string> lines;
  for (int p = 0; p < 4; ++p) {
    const double score = s.PropScore.at(Ix(p));
    if (score == 0) continue;
    // With a score of 1000 and n = 10, frame 3 shows 300; from frame n on, the exact score is
    // shown.
    const double v = k >= n ? score : std::nearbyint(score * k / n);
    const std::string& title = s.ChestTitle.at(Ix(p));
    const std::string amount = AmountText(v);
    std::string line = title;
    // Padding counts display units, so a double-byte title character takes up two spaces' worth.
    line.append(static_cast<std::size_t>(titleWidth - DisplayWidth(title)) + 1, ' ');
    line.append(static_cast<std::size_t>(std::max(0, valueWidth - static_cast<int>(amount.size()))),
                ' ');
    lines.push_back(line + amount + kCoins);
  }
  return lines;
}

void ShowRollingLabel(Ctx& c, const std::vector<std::string>& lines) {
  const auto& t = c.props.Chests;
  auto& lb = c.MainForm.LbProp;
  int widest = 0;
  std::string caption;
  for (const auto& l : lines) {
    widest = std::max(widest, DisplayWidth(l));
    if (!caption.empty()) caption += "\n";
    caption += l;
  }
  // About eleven pixels per display unit of the bold label font, and a margin.
  const int w = std::max(11 * widest + 40, 120);
  // One line keeps the minimum height of 50; three lines give 74.
  const int h = std::max(kLabelHeight, kLineHeight * static_cast<int>(lines.size()) + 8);
  lb.SetAlignment(platform::Align::Center);
  lb.Move(t.PropLabelAnchor[0] - w / 2, t.PropLabelAnchor[1], w, h);
  lb.SetCaption(caption);
  lb.SetVisible(true);
  lb.ZOrder(0);
}

// Frame 0 shows every amount at zero. The timer then advances one frame per PropTiming[0] ms.
void StartPrizes(Ctx& c) {
  PropState& s = c.props;
  s.PrizeFrame = 0;
  ShowRollingLabel(c, RollingLines(s, 0, s.Chests.PropTiming[1]));
  StartPropTimer(c, PropTimerUse::Prizes, s.Chests.PropTiming[0]);
}

// The first pass hides the rest of each chosen chest's group and disables the chosen one; choosing
// 7 hides 5, 6, 8 and 9. The second pass glides each chosen chest to the centre and hides it.
void OpenChests(Ctx& c, const std::vector<int>& chests) {
  PropState& s = c.props;
  const auto& t = s.Chests;
  for (int chosen : chests) {
    const int group = chosen / kGroup;
    for (int k = group * kGroup; k < (group + 1) * kGroup; ++k) {
      if (k != chosen) HideChest(c, k);
    }
    c.MainForm.ImgProp(chosen).SetEnabled(false);
  }
  for (int chosen : chests) {
    auto& img = c.MainForm.ImgProp(chosen);
    Glide(c, img, t.ChestCentre[0] - t.ChestSize[0] / 2, t.ChestCentre[1] - t.ChestSize[1] / 2);
    img.SetVisible(false);
    // The plug-in may have been shut down while the chest moved.
    if (!s.ChestGameOn) return;
  }
  // The animation starts only if the state is still with-chests after the glides.
  if (s.Prop_GameDllState == kPropsWithChests) CallShowGif(c, true);
  StartPrizes(c);
}

// Setting ChestChosen and clearing the countdown keeps the countdown from opening a second, random
// chest.
void OpenOwn(Ctx& c, int chest) {
  PropState& s = c.props;
  s.ChestChosen = true;
  s.ChestCountdownOn = false;
  s.ChestChoice[0] = chest;
  OpenChests(c, {chest});
}

// Only positions 1..3 that were given a choice in StartChestGame are opened.
void OpenOthers(Ctx& c) {
  std::vector<int> chests;
  for (int p = 1; p < 4; ++p) {
    const int choice = c.props.ChestChoice.at(Ix(p));
    if (choice >= 0) chests.push_back(choice);
  }
  OpenChests(c, chests);
}

// Resets all chest flags before deciding. With no chest info for anyone, the sheet is due at once;
// otherwise the countdown starts and the result waits for the chests.
Actions StartChestGame(Ctx& c) {
  PropState& s = c.props;
  c.MainForm.LbProp.SetCaption("");
  s.ChestChoice.fill(-1);
  s.ChestChosen = false;
  s.OwnChests = false;
  s.ScorePending = false;
  s.ResultPending = false;
  bool any = false;
  for (int p = 0; p < 4; ++p) any = any || HasChestInfo(s, p);
  if (!any) return TakeSheet(c, false);
  s.ChestGameOn = true;
  std::string text;
  // When position 0 has chest info, only group 0 is shown and clickable, and the others' chests
  // are not shown at all.
  if (HasChestInfo(s, 0)) {
    for (int i = 0; i < kGroup; ++i) PlaceChest(c, i, true);
    s.OwnChests = true;
    text = kChooseText;
  } else {
    // Other positions get consecutive groups in seat order; if only 1 and 3 have info, 1 gets
    // chests 0..4 and 3 gets chests 5..9.
    int l = 0;
    for (int p = 1; p < 4; ++p) {
      if (!HasChestInfo(s, p)) continue;
      for (int k = 0; k < kGroup; ++k) PlaceChest(c, kGroup * l + k, false);
      // Their choice is drawn now and opened later by the countdown.
      s.ChestChoice.at(Ix(p)) = kGroup * l + RandomChest(c);
      ++l;
    }
    text = kWaitOthersText;
  }
  ShowCountdownLabel(c, kChestSeconds, text);
  s.ChestSeconds = kChestSeconds;
  s.ChestTick = 0;
  s.ChestCountdownOn = true;
  return {};
}

// Strings are moved out of info, so info is not usable afterwards.
void TakeScores(Ctx& c, platform::PropScoreInfo& info) {
  PropState& s = c.props;
  for (std::size_t p = 0; p < 4; ++p) {
    double score = info.PropScore.at(p);
    // A NaN or infinite score becomes 0, which also removes it from the rolling label.
    if (!std::isfinite(score)) {
      c.host.Log("plugin", "refused: a prop score that is not a number");
      score = 0;
    }
    s.PropScore.at(p) = score;
    s.PropScoreText.at(p) = std::move(info.PropScoreText.at(p));
    s.ChestTitle.at(p) = std::move(info.ChestTitle.at(p));
    s.ChestLines.at(p) = std::move(info.ChestLines.at(p));
  }
}

// The prize starts centred on the chest centre at PrizeSize.
void FlyPrize(Ctx& c, int pos) {
  const auto& t = c.props.Chests;
  auto& img = c.MainForm.ImgPrize(pos);
  img.Move(t.ChestCentre[0] - t.PrizeSize[0] / 2, t.ChestCentre[1] - t.PrizeSize[1] / 2,
           t.PrizeSize[0], t.PrizeSize[1]);
  img.SetPicture(t.PrizePicture);
  img.SetVisible(true);
  img.ZOrder(0);
  // PrizeTarget holds lefts at 0..3 and tops at 4..7.
  Glide(c, img, t.PrizeTarget.at(Ix(pos)), t.PrizeTarget.at(Ix(pos + 4)));
}

// One frame of the prize animation; true once the last has been counted.
bool PrizeStep(Ctx& c) {
  PropState& s = c.props;
  s.PrizeFrame += 1;
  if (s.PrizeFrame >= s.Chests.PropTiming[1]) return true;
  ShowRollingLabel(c, RollingLines(s, s.PrizeFrame, s.Chests.PropTiming[1]));
  return false;
}

}  // namespace

// Counts bytes of the double-byte encoding, so ASCII counts 1 and a Chinese character 2.
int DisplayWidth(const std::string& utf8) {
  return static_cast<int>(text::EncodeDoubleByte(utf8).size());
}

void ClearPropScores(PropState& s) {
  for (auto& t : s.PropScoreText) t.clear();
  s.PropScore.fill(0);
  for (auto& t : s.ChestTitle) t.clear();
  for (auto& t : s.ChestLines) t.clear();
}

// Lowering the state here means the chest code never reads tables that failed the range check.
// Pictures and sizes are preset only while chests are on.
void PrepareChests(Ctx& c) {
  PropState& s = c.props;
  if (s.Prop_GameDllState == kPropsWithChests && !TablesUsable(s.Chests)) {
    c.host.Log("plugin", "refused: chest tables out of range; playing without chests");
    s.Prop_GameDllState = kPropsRunning;
  }
  for (int i = 0; i < kChests; ++i) {
    auto& img = c.MainForm.ImgProp(i);
    HideChest(c, i);
    if (s.Prop_GameDllState == kPropsWithChests) {
      img.SetPicture(s.Chests.ClosedChestPicture);
      img.SetWidth(s.Chests.ChestSize[0]);
      img.SetHeight(s.Chests.ChestSize[1]);
    }
  }
}

// Clearing ChestGameOn is what the loops in OpenChests and LandPrizes test after each glide, so
// they stop early.
void StopChests(Ctx& c) {
  PropState& s = c.props;
  StopPropTimer(c);
  s.ChestCountdownOn = false;
  // A result whose chests were interrupted still gets its sheet from the prop step.
  if (s.ChestGameOn) s.ResultPending = true;
  s.ChestGameOn = false;
  for (int i = 0; i < kChests; ++i) HideChest(c, i);
  for (auto* p : c.MainForm.ImgPrize) p->SetVisible(false);
  HideLabel(c);
}

// numbers holds width, height, left and top. style holds the timer interval in ms, ticks before
// hiding, font size, colour and alignment. Bad geometry refuses the label, while an out-of-range
// style entry is only skipped.
void ShowPropLabel(Ctx& c, const std::string& text, const std::vector<std::int32_t>& numbers,
                   const std::vector<std::int32_t>& style) {
  const std::int32_t w = numbers.at(0);
  const std::int32_t h = numbers.at(1);
  const std::int32_t left = numbers.at(2);
  const std::int32_t top = numbers.at(3);
  // Width 1..1024, height 1..768, and left and top in -1024..2048.
  if (!InRange(w, 1, 1024) || !InRange(h, 1, 768) || !InRange(left, -1024, 2048) ||
      !InRange(top, -1024, 2048)) {
    c.host.Log("plugin", "refused: label outside the table");
    return;
  }
  auto& lb = c.MainForm.LbProp;
  lb.Move(left, top, w, h);
  if (style.size() > 2 && InRange(style[2], 1, 72)) lb.SetFontSize(style[2]);
  if (style.size() > 3 && InRange(style[3], 0, static_cast<std::int32_t>(kMaxColour))) {
    lb.SetForeColor(ColourToRgb(static_cast<std::uint32_t>(style[3])));
  }
  if (style.size() > 4 && InRange(style[4], 0, 2)) {
    lb.SetAlignment(static_cast<platform::Align>(style[4]));
  }
  lb.SetCaption(text);
  lb.SetVisible(true);
  lb.ZOrder(0);
  // The prize animation owns the timer while it runs; its end hides the label anyway.
  if (style.size() > 1 && style[0] >= 1 && style[1] >= 1 &&
      c.props.TimerUse != PropTimerUse::Prizes) {
    // The label hides after style[0] * style[1] ms; 500 and 4 give 2 s.
    c.props.LabelTicksLeft = style[1];
    StartPropTimer(c, PropTimerUse::Label, style[0]);
  }
}

// Runs each tick while a result waits. It gives the sheet at once when no scores are awaited or
// props are inactive, starts the chest game when scores arrive with chests on, and gives up after
// kScoreWaitTicks.
Actions PropStep(Ctx& c) {
  PropState& s = c.props;
  if (!s.ResultPending) return {};
  if (!s.ScorePending || !Active(c.props)) return TakeSheet(c, false);
  platform::PropScoreInfo info;
  if (CallGetScoreInfo(s, info) == 1) {
    TakeScores(c, info);
    if (s.Prop_GameDllState == kPropsWithChests) return StartChestGame(c);
    return TakeSheet(c, false);
  }
  // After 200 ticks without scores, which the log counts as 10 s.
  if (++s.ScoreWaitTicks > kScoreWaitTicks) {
    c.host.Log("plugin", "no prop scores after 10 s; the sheet shows without them");
    return TakeSheet(c, false);
  }
  return {};
}

// From 5 seconds: own chests open at 0 with a random choice, and others' chests open when 2
// remain, so after three counted seconds.
void ChestCountdownTick(Ctx& c) {
  PropState& s = c.props;
  if (!s.ChestCountdownOn) return;
  // Only every twentieth tick counts a second.
  if (++s.ChestTick < kCountdownTicks) return;
  s.ChestTick = 0;
  s.ChestSeconds -= 1;
  if (s.ChestChosen) {
    s.ChestCountdownOn = false;
    return;
  }
  auto& lb = c.MainForm.LbProp;
  if (s.OwnChests) {
    lb.SetCaption(std::to_string(s.ChestSeconds) + "\n" + kChooseText);
    // The caption is updated first, so it shows 0 while the chest glides.
    if (s.ChestSeconds < 1) OpenOwn(c, RandomChest(c));
  } else {
    lb.SetCaption(std::to_string(s.ChestSeconds) + "\n" + kWaitText);
    if (s.ChestSeconds <= 2) {
      s.ChestCountdownOn = false;
      OpenOthers(c);
    }
  }
}

// A PrizesCounted result leaves the timer running; PrizeLines is what stops it.
PropTimerEvent TimerProp_Timer(Ctx& c) {
  PropState& s = c.props;
  switch (s.TimerUse) {
    case PropTimerUse::Prizes:
      if (PrizeStep(c)) return PropTimerEvent::PrizesCounted;
      break;
    case PropTimerUse::Label:
      // Hides the prizes as well, which is what holds them over the sheet when SheetShown started
      // this.
      if (--s.LabelTicksLeft <= 0) {
        StopPropTimer(c);
        HideLabel(c);
        for (auto* p : c.MainForm.ImgPrize) p->SetVisible(false);
      }
      break;
    // A tick with no use recorded just stops the timer.
    case PropTimerUse::None:
      StopPropTimer(c);
      break;
  }
  return PropTimerEvent::None;
}

// The final frame's lines go both to the label and to the sheet, followed by each position's chest
// lines split on '|'; empty parts are skipped.
Actions PrizeLines(Ctx& c) {
  PropState& s = c.props;
  StopPropTimer(c);
  const auto lines = RollingLines(s, s.Chests.PropTiming[1], s.Chests.PropTiming[1]);
  ShowRollingLabel(c, lines);
  Actions out;
  for (const auto& l : lines) out.emplace_back(ShowLine{l, kLineWidth});
  for (const auto& chest : s.ChestLines) {
    if (chest.empty()) continue;
    for (const auto& part : Split(chest, '|')) {
      if (!part.empty()) out.emplace_back(ShowLine{part, kLineWidth});
    }
  }
  return out;
}

// Own prizes fly to position 0 only, and otherwise one prize flies per other position with a
// choice. The sheet then holds the label.
Actions LandPrizes(Ctx& c) {
  PropState& s = c.props;
  if (Active(c.props)) CallShowGif(c, false);
  if (s.OwnChests) {
    FlyPrize(c, 0);
  } else {
    for (int p = 1; p < 4; ++p) {
      if (s.ChestChoice.at(Ix(p)) >= 0) FlyPrize(c, p);
    }
  }
  // A shutdown during the glides has already sent the result back to PropStep through StopChests.
  if (!s.ChestGameOn) return {};  // shut down meanwhile
  return TakeSheet(c, true);
}

// With holdLabel, the label and prizes hide after one 1000 ms tick.
void SheetShown(Ctx& c, bool holdLabel) {
  if (Active(c.props)) InitShowNext(c, false);
  if (!holdLabel) return;
  // The label and the prizes stay a moment over the sheet.
  c.props.LabelTicksLeft = 1;
  StartPropTimer(c, PropTimerUse::Label, kHideLabelMs);
}

// Unlike TakeSheet, no sheet is produced.
void ForgetWaitingResult(PropState& s) {
  s.ScorePending = false;
  s.ResultPending = false;
  s.DrawPending = false;
  s.ScoreWaitTicks = 0;
}

// Old scores are cleared before the plug-in is told the showing ended. ScorePending is set
// separately by MarkScorePending.
void ResultComplete(Ctx& c, bool draw) {
  PropState& s = c.props;
  s.ResultPending = true;
  s.DrawPending = draw;
  s.ScoreWaitTicks = 0;
  ClearPropScores(s);
  CallInitShowEnd(c);
}

// Does nothing unless a result waits or chests are running. Otherwise it cuts the chest game short
// and gives the sheet without the landed prizes.
Actions FinishResultNow(Ctx& c) {
  PropState& s = c.props;
  if (!s.ResultPending && !s.ChestGameOn) return {};
  c.host.Log("plugin", "the next hand is dealt: the sheet shows without the rest of the prop step");
  StopChests(c);
  return TakeSheet(c, false);
}

// Each position's lines and score are read once and then reset, so a second call returns 0 and
// adds nothing. The block is framed by empty items.
double TakePropLines(PropState& s, int p, platform::Control& column, bool withColour) {
  std::string& lines = s.PropScoreText.at(Ix(p));
  if (!lines.empty()) {
    column.AddItem("");
    for (const auto& part : Split(lines, '|')) {
      if (!withColour) {
        column.AddItem(part);
        continue;
      }
      // With colour, the last eight characters carry the colour number: a part of 12 characters
      // shows characters 0..3 and parses 4..11. A part of eight or fewer is parsed whole, and from
      // seven down it is also shown whole.
      const auto chars = Chars(part);
      const std::size_t n = chars.size();
      const std::string tail = n > 8 ? Join(chars, n - 8, n) : part;
      const double colour = text::LeadingNumber(tail);
      if (colour >= 0 && colour <= kMaxColour) {
        column.SetForeColor(ColourToRgb(static_cast<std::uint32_t>(colour)));
      }
      // Exactly eight characters leave an empty item.
      column.AddItem(n > 7 ? Join(chars, 0, n - std::min<std::size_t>(n, 8)) : part);
    }
    column.AddItem("");
  }
  const double score = s.PropScore.at(Ix(p));
  s.PropScore.at(Ix(p)) = 0;
  lines.clear();
  return score;
}

// While chests are off, any click just hides every chest.
void ImgProp_Click(Ctx& c, int index) {
  PropState& s = c.props;
  if (s.Prop_GameDllState != kPropsWithChests) {
    for (int i = 0; i < kChests; ++i) HideChest(c, i);
    return;
  }
  // Only group 0 (0..4) can be clicked, once, and only while the game shows the player's own
  // chests.
  if (s.ChestChosen || !s.OwnChests || !s.ChestGameOn || index < 0 || index >= kGroup) return;
  OpenOwn(c, index);
}

}  // namespace props
