// The wealth and dice multipliers the server decides and the table shows, and the bank button.
#include <stdexcept>

#include "assets/picture_ids.h"
#include "props/prop_state.h"
#include "props/props.h"
#include "table/table_state.h"
#include "ui/main_form.h"
#include "ui/scale.h"
#include "wire/messages.h"

namespace props {

namespace {

constexpr const char* kWealthTip = "财富加倍 ×";
constexpr const char* kDiceTip = "骰子加倍 ×";

// Which row of the caption table places lbwealth.
enum class WealthRow { NewMultiple, PlayerInfo, PlayersGone };

using table::Ix;

// Values of 2^31 or more throw overflow_error instead of wrapping negative, and callers assign
// only after the return, so WealthMultiple keeps its old value. For example, 0x7FFFFFFF gives
// 2147483647, while 0x80000000 throws.
std::int32_t CheckedMultiple(std::uint32_t v) {
  if (v >= 0x80000000U) throw std::overflow_error("wealth multiple does not fit 31 bits");
  return static_cast<std::int32_t>(v);
}

// The tip reads lbwealth's current caption, so it is rebuilt after every caption change. While
// WealthMultiple is 0, both tooltips are cleared.
void UpdateWealthTips(Ctx& c) {
  auto& f = c.MainForm;
  const std::string tip =
      c.props.WealthMultiple != 0 ? std::string(kWealthTip) + f.lbwealth.Caption() : "";
  f.Imgwealth.SetToolTipText(tip);
  f.lbwealth.SetToolTipText(tip);
}

// Shows a number in lbwealth with the font and place its row of the caption table gives.
void ShowWealthCaption(Ctx& c, std::int32_t value, WealthRow row) {
  auto& lb = c.MainForm.lbwealth;
  // Three or more digits count as big, and a scale of 1 or more counts as full. For example, 120
  // in the NewMultiple row at full scale gets font 13 at (Sx 52, Sy 622). A value of 8 in the
  // PlayerInfo row at scale 0.8 gets font 18 at (Sx 56 + 8, Sy 620).
  const bool big = value > 99;
  const bool full = c.table.ScaleX >= 1.0F;
  lb.SetCaption(std::to_string(value));
  // WealthAtHandStart puts this value back after the hand start's table reset.
  c.props.WealthShown = value;
  switch (row) {
    // This row changes only the font and keeps the label where it already is.
    case WealthRow::PlayersGone:
      lb.SetFontSize(full ? (big ? 12 : 16) : (big ? 11 : 15));
      break;
    case WealthRow::NewMultiple:
    case WealthRow::PlayerInfo: {
      const bool info = row == WealthRow::PlayerInfo;
      lb.SetFontSize(big ? 13 : 18);
      const int x =
          big ? ui::Sx(c.table, 52) + (full ? 0 : 10) : ui::Sx(c.table, 56) + (full ? 0 : 8);
      int y = 0;
      if (full) {
        y = big ? ui::Sy(c.table, 622) : ui::Sy(c.table, info ? 618 : 616);
      } else {
        y = big ? ui::Sy(c.table, info ? 623 : 619) : ui::Sy(c.table, 620);
      }
      lb.Move(x, y);
      break;
    }
  }
  UpdateWealthTips(c);
}

// The smallest positive wealth value of the four positions, 0 when there is none.
std::int32_t SmallestWealth(const PropState& s) {
  // Zero marks an empty position and is skipped. For example, {0, 4, 2, 0} gives 2.
  std::int32_t best = 0;
  for (std::int32_t v : s.WealthValue) {
    if (v > 0 && (best == 0 || v < best)) best = v;
  }
  return best;
}

void ShowWealth(Ctx& c, bool on) {
  c.MainForm.Imgwealth.SetVisible(on);
  c.MainForm.lbwealth.SetVisible(on);
  if (on) {
    c.MainForm.Imgwealth.ZOrder(0);
    c.MainForm.lbwealth.ZOrder(0);
  }
  UpdateWealthTips(c);
}

}  // namespace

void WealthFromPlayerInfo(Ctx& c, int pos, const wire::PlayerInfo& m) {
  PropState& s = c.props;
  auto& f = c.MainForm;
  // Each PlayerInfo replaces the multiple. A zero hides the display and leaves the other
  // positions' WealthValue entries as they were.
  s.WealthMultiple = CheckedMultiple(m.Wealth);
  if (s.WealthMultiple != 0) {
    s.WealthValue.at(Ix(pos)) = s.WealthMultiple;
    ShowWealthCaption(c, SmallestWealth(s), WealthRow::PlayerInfo);
  }
  // The legend follows the message's own flag, whether or not a multiple is set.
  f.lbfont(0).SetVisible(m.WealthLegend);
  f.lbfont(1).SetVisible(s.WealthMultiple != 0);
  f.lbfont(2).SetVisible(s.WealthMultiple != 0);
  ShowWealth(c, s.WealthMultiple != 0);
}

void WealthPlayerLeft(Ctx& c, int pos, bool byTableStatus) {
  PropState& s = c.props;
  if (s.WealthMultiple != 0) {
    // When no positive value remains, the caption keeps its last number. Visibility is
    // re-evaluated only for table-status departures.
    s.WealthValue.at(Ix(pos)) = 0;
    const std::int32_t shown = SmallestWealth(s);
    if (shown > 0) {
      ShowWealthCaption(c, shown, byTableStatus ? WealthRow::PlayersGone : WealthRow::PlayerInfo);
    }
  }
  if (byTableStatus) ShowWealth(c, s.WealthMultiple != 0);
}

void WealthAtHandStart(Ctx& c, const wire::HandStart& m) {
  PropState& s = c.props;
  auto& f = c.MainForm;
  s.DiceMultipleOn = m.DiceMultiple;
  // The dice tip uses lblDifen's caption as it stands at the hand start.
  const std::string diceTip = s.DiceMultipleOn ? std::string(kDiceTip) + f.lblDifen.Caption() : "";
  f.imgBeishu.SetToolTipText(diceTip);
  f.lblDifen.SetToolTipText(diceTip);
  if (s.WealthMultiple != 0) {
    // The table reset of the hand start put "1" in the caption: show the multiplier again.
    f.lbwealth.SetCaption(std::to_string(s.WealthShown));
    // This is the hand-start multiplier text, and it is empty while the multiplier is off.
    s.WealthMultipleText = f.lbwealth.Caption();
  } else {
    s.WealthMultipleText.clear();
  }
  ShowWealth(c, s.WealthMultiple != 0);
}

void WealthMultiplierUpdate(Ctx& c, const wire::TableStatus& m) {
  PropState& s = c.props;
  // A new multiple from the table status cannot switch the display on: it only updates a
  // multiplier already active.
  if (s.WealthMultiple == 0) {
    ShowWealth(c, false);
    return;
  }
  s.WealthMultiple = CheckedMultiple(m.NewMultiple);
  ShowWealthCaption(c, s.WealthMultiple, WealthRow::NewMultiple);
  ShowWealth(c, true);
}

void Bank_Click(Ctx& c) {
  SetBankState(c, 0);
}

void Bank_MouseMove(ui::MainFormT& form) {
  // Tag "1" marks the lit picture, so repeated mouse moves don't set it again. RestoreBank undoes
  // this only when the tag is "1".
  if (form.Bank.Tag() == "1") return;
  form.Bank.SetTag("1");
  form.Bank.SetPicture(assets::pic::kBankLit);
}

void RestoreBank(ui::MainFormT& form) {
  if (form.Bank.Tag() != "1") return;
  form.Bank.SetTag("0");
  form.Bank.SetPicture(assets::pic::kBank);
}

}  // namespace props
