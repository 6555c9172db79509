/*
 * Turns the server's player information into a player record and shows it at a position, maps an
 * avatar key to a portrait, and empties a position when its player leaves. ClearPosition is the
 * leaving path: it marks the table reset due, optionally tells the table who left and forgets the
 * name. It then calls EmptyPosition for the display and records, and ForgetLeaver for the count
 * and the plug-in.
 */
#include "session/seat_common.h"

#include "props/props.h"
#include "score/score.h"
#include "session/client.h"
#include "session/table_reset.h"
#include "table/table_state.h"
#include "text/gbk.h"
#include "text/number.h"
#include "ui/messages.h"
#include "ui/ui.h"
#include "wire/messages.h"

namespace session {

namespace {

using table::Ix;

}  // namespace

table::PlayerRec ParsePlayer(const wire::PlayerInfo& m) {
  // Keys, the account and the voice fields are decoded as single-byte text, and names and labels
  // as two-byte text; an empty avatar key becomes m1.
  const auto single = [](const auto& field) { return text::DecodeSingleByte(field, field.size()); };
  const auto twoByte = [](const auto& field) {
    return text::DecodeDoubleByte(field, field.size());
  };
  table::PlayerRec r;
  r.NickName = twoByte(m.NickName);
  r.Face = single(m.Face);
  if (r.Face.empty()) r.Face = "m1";
  r.Sex = m.Sex;
  r.Title = twoByte(m.Title);
  r.Num1 = m.Num1;
  r.Num2 = m.Num2;
  r.Gold = m.Gold;
  r.Num4 = m.Num4;
  r.Group = twoByte(m.Group);
  r.Num5 = m.Num5;
  r.Num6 = m.Num6;
  r.Num7 = m.Num7;
  r.Stat = m.Stat;
  r.Account = single(m.Account);
  r.Caption = twoByte(m.Caption);
  r.VoiceA = single(m.VoiceA);
  r.VoiceB = single(m.VoiceB);
  r.UserId = m.UserId;
  return r;
}

int FaceIndex(const std::string& face) {
  auto digit = [&face](std::size_t i) {
    const char ch = face[i];
    return ch >= '0' && ch <= '9' ? ch - '0' : -1;
  };
  int f = 0;
  // Reads the digits after the first character. m7 gives 6, and w10 gives 9, then 19 below. m0
  // gives -1 and m12 gives 11, and the range check turns both into 0. The first character is only
  // tested for w.
  if (face.size() == 2 && digit(1) >= 0) {
    f = digit(1) - 1;
  } else if (face.size() == 3 && digit(1) >= 0 && digit(2) >= 0) {
    f = digit(1) * 10 + digit(2) - 1;
  }
  // "m0" and other keys outside the ten portraits show the first one.
  if (f > 9 || f < 0) f = 0;
  if (!face.empty() && face[0] == 'w') f += 10;
  return f;
}

int FaceGif(int face) {
  // Indexes 0..9 count from kFaceGifBase and 10..19 from kFaceGifWomenBase, so 3 gives 194 and 12
  // gives 403.
  return face < 10 ? kFaceGifBase + face : kFaceGifWomenBase + face - 10;
}

void ShowPlayer(Client& c, int p) {
  const table::PlayerRec& pl = c.table.Player.at(Ix(p));
  const int f = FaceIndex(pl.Face);
  c.MainForm.Tou(p).SetPicture(FaceGif(f));
  score::SetScoreAvatar(c.Score, p, f);
  c.MainForm.Nid(p).SetCaption("[" + pl.Caption + "] " + pl.NickName);
  ui::ShowCash(c.MainForm, c.host, p, text::GoldText(pl.Gold));
  c.MainForm.Level(p).SetCaption(pl.Group);
  score::SetRecordPlayer(c.Hero, p, pl.NickName, f);
  c.table.NameCard.at(Ix(p)) = {pl.NickName, f};
}

std::string ClockText(Client& c) {
  const auto s = static_cast<long>(c.host.SecondsSinceMidnight());
  // For example, 3725 seconds since midnight reads 1:2:5.
  return std::to_string(s / 3600) + ":" + std::to_string(s / 60 % 60) + ":" +
         std::to_string(s % 60);
}

void EmptyPosition(ui::MainFormT& form, table::TableState& table, int p) {
  form.OK(p).SetVisible(false);
  form.Tou(p).SetPicture(0);
  form.Nid(p).SetCaption("");
  form.Cash(p).SetCaption("");
  form.Level(p).SetCaption("");
  table.Hand.at(Ix(p)).Account.clear();
  table.Player.at(Ix(p)) = {};
}

void ForgetLeaver(Client& c, int p, bool byTableStatus) {
  c.disp.SeatedOthers -= 1;
  if (props::Active(c.props)) props::ClearUser(c.propsCtx, p);
  props::WealthPlayerLeft(c.propsCtx, p, byTableStatus);
}

void ClearPosition(Client& c, int t, bool withMessage) {
  MarkTableResetDue(c.disp);
  if (withMessage) {
    ui::SysmsgClear(c.MainForm, 0);
    ui::SysmsgAdd(c.MainForm, c.host, 0,
                  c.table.Player.at(Ix(t)).NickName + "退出了游戏 " + ClockText(c));
    ui::SysmsgClear(c.MainForm, 1);
  }
  // OtherNames has one slot per other position, so position t uses slot t - 1.
  c.disp.OtherNames.at(Ix(t - 1)).clear();
  EmptyPosition(c.MainForm, c.table, t);
  ForgetLeaver(c, t, false);
}

}  // namespace session
