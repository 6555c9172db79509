// Ting: the candidates raised for the ting discard, and the window that chooses between open
// and closed ting.
#include "play/context.h"
#include "play/decision.h"
#include "play/play.h"
#include "play/play_state.h"
#include "play/ting_form.h"
#include "table/table_state.h"
#include "ui/main_form.h"
#include "view/context.h"
#include "view/view.h"

namespace play {

namespace {

// The window's size; ShowTingForm centres the window with these same two values, so they must
// agree with the geometry given to the Form constructor.
constexpr int kFormW = 300;
constexpr int kFormH = 160;
constexpr std::uint32_t kBack = 0x1E5A3C;
// kChoice is the background of an unmarked choice and kMarked that of the marked one;
// MarkTingChoice swaps only these two colours.
constexpr std::uint32_t kChoice = 0xC89B3C;
constexpr std::uint32_t kMarked = 0xFFD24A;

}  // namespace

// The events read a choice by its array index, and TingDialogChoice maps index 0 to TingChoice 2
// and index 1 to TingChoice 3, so the order of the captions and tips must follow that mapping.
TingFormT::TingFormT()
    : platform::Form("frmTing", {0, 0, kFormW, kFormH}),
      Prompt(AddLabel("Prompt", {20, 14, 260, 26})),
      imgTing(AddArray(platform::ControlKind::Label, "imgTing", 2, {0, 0, 110, 56})) {
  SetCaption("听牌选择");
  SetBackColor(kBack);
  Prompt.SetCaption("请选择听牌方式");
  Prompt.SetForeColor(0xFFFFFF);
  Prompt.SetFontSize(12);
  Prompt.SetAlignment(platform::Align::Center);
  const char* names[2] = {"明听", "暗听"};
  const char* tips[2] = {"明听：亮出手牌 (1)", "暗听：手牌不亮出 (2)"};
  // The two choices sit at x 30 and 160 (30 + 130), each 110 wide, so they end at 140 and 270
  // inside the 300-wide window.
  for (int k = 0; k < 2; ++k) {
    auto& b = imgTing(k);
    b.Move(30 + k * 130, 56, 110, 56);
    b.SetCaption(names[k]);
    b.SetToolTipText(tips[k]);
    b.SetFontSize(18);
    b.SetFontBold(true);
    b.SetForeColor(0x3A1A00);
    b.SetBackColor(kChoice);
    b.SetAlignment(platform::Align::Center);
    b.SetMousePointer(platform::kPointerHand);
  }
  auto& hint = AddLabel("Hint", {20, 124, 260, 22});
  hint.SetCaption("明听亮出手牌，暗听不亮出");
  hint.SetForeColor(0xCFE8D8);
  hint.SetAlignment(platform::Align::Center);
}

// k is -1 for no mark, which leaves both choices in kChoice; Enter in OnKeyDown acts only when
// TingMark is 0 or more.
void MarkTingChoice(Ctx& c, int k) {
  c.play.TingMark = k;
  for (int i = 0; i < 2; ++i) c.frmTing.imgTing(i).SetBackColor(i == k ? kMarked : kChoice);
}

// Centring example: a main window at left 100 and 800 wide gives left 100 + (800 - 300) / 2 = 350.
// The mark starts cleared, and the main window stays disabled until UnloadTingForm enables it
// again.
void ShowTingForm(Ctx& c) {
  const platform::Rect& main = c.MainForm.Geometry();
  c.frmTing.SetGeometry({main.left + (main.width - kFormW) / 2,
                         main.top + (main.height - kFormH) / 2, kFormW, kFormH});
  MarkTingChoice(c, -1);
  c.frmTing.SetTopmost(true);
  c.frmTing.SetVisible(true);
  c.MainForm.SetEnabled(false);
}

// Called from TingDialogChoice, EndTingChoice and the ting time-out; it also clears the mark so a
// reopened window starts with none.
void UnloadTingForm(Ctx& c) {
  c.frmTing.SetVisible(false);
  c.MainForm.SetEnabled(true);
  c.play.TingMark = -1;
}

// The candidates are lowered only while ting is still being selected; a mark other than 2 or 3
// leaves TingDeclared as it was.
void EndTingChoice(Ctx& c, int mark) {
  auto& t = c.table;
  if (c.frmTing.Visible()) UnloadTingForm(c);
  if (t.TingSelecting) {
    const auto& h = t.Hand[0];
    for (int i = h.HiddenFirst; i < h.HiddenFirst + h.HiddenCount; ++i)
      view::SetRaised(c.view, h.Slot.at(static_cast<std::size_t>(i)).Ctl, false);
    t.TingSelecting = false;
  }
  if (mark == 2 || mark == 3) t.TingDeclared = true;
}

// Without the dialog the choice is set straight to 2, the value TingDialogChoice gives index 0.
// Each concealed slot whose code matches a non-zero candidate is raised, so two slots with the
// same code both rise.
void StartTing(Ctx& c) {
  auto& t = c.table;
  if (t.TingDialog) {
    ShowTingForm(c);
  } else {
    t.TingChoice = 2;
  }
  t.TingSelecting = true;
  t.Countdown = t.DefaultCountdown;
  const auto& h = t.Hand[0];
  for (int code : t.TingCandidates) {
    if (code == 0) continue;
    for (int i = h.HiddenFirst; i < h.HiddenFirst + h.HiddenCount; ++i) {
      const auto& s = h.Slot.at(static_cast<std::size_t>(i));
      if (s.Code == code) view::SetRaised(c.view, s.Ctl, true);
    }
  }
}

// Any index other than 0 or 1 is ignored and the window stays open. The clock is restarted so the
// ting discard gets the full time after the choice.
void TingDialogChoice(Ctx& c, int k) {
  if (k != 0 && k != 1) return;
  c.table.TingChoice = k == 0 ? 2 : 3;
  c.table.Countdown = c.table.DefaultCountdown;
  UnloadTingForm(c);
}

// ---- Input of the window ----

platform::PressResult TingFormEvents::OnMouseDown(platform::Control* /*control*/, int /*button*/,
                                                  int /*shift*/, int /*x*/, int /*y*/) {
  // A press does nothing by itself; the choice is taken in OnClick.
  return platform::PressResult::None;
}

void TingFormEvents::OnMouseMove(platform::Control* control, int /*button*/, int /*shift*/,
                                 int /*x*/, int /*y*/) {
  // Hovering marks the choice under the pointer by its array index.
  if (control != nullptr && control->Name() == "imgTing") MarkTingChoice(c_, control->Index());
}

void TingFormEvents::OnClick(platform::Control* control) {
  if (control != nullptr && control->Name() == "imgTing") TingDialogChoice(c_, control->Index());
}

// The keys 1 and 2 choose at once; Left and Right only move the mark, and Enter then takes it.
void TingFormEvents::OnKeyDown(platform::Control* /*control*/, int keyCode, int /*shift*/) {
  constexpr int kLeft = 37, kRight = 39;
  if (keyCode == '1') {
    TingDialogChoice(c_, 0);
  } else if (keyCode == '2') {
    TingDialogChoice(c_, 1);
  } else if (keyCode == kLeft) {
    MarkTingChoice(c_, 0);
  } else if (keyCode == kRight) {
    MarkTingChoice(c_, 1);
  } else if (keyCode == platform::kKeyReturn && c_.play.TingMark >= 0) {
    TingDialogChoice(c_, c_.play.TingMark);
  }
}

void TingFormEvents::OnClose() {
  // Closing picks index 1, closed ting. TingDialogChoice hides the window, so a second close finds
  // it invisible and does nothing.
  if (c_.frmTing.Visible()) TingDialogChoice(c_, 1);
}

}  // namespace play
