// qintara-snapshot --state NAME --scale 1|small
//                  [--dialog settings|rules|ting|exit|leave|reconnect|chat|phrases|voices
//                   [--rules FILE] [--phrases FILE]] [--link up|retry|down] --out FILE.png
// The main window in a named table state, painted as the client paints it, optionally with a
// dialog opened over it (the rules text read from FILE; the chat history after a few lines both
// ways; the text or voice phrase list read from the phrase file) and the connection indicator
// as asked.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "chat/chat.h"
#include "host/form_widget.h"
#include "host/picture_store.h"
#include "net/net.h"
#include "play/ting_form.h"
#include "session/connection.h"
#include "session/control_bar.h"
#include "table_states.h"
#include "ui/ui.h"

namespace {

// A few lines both ways: the seats' lines, a whisper to the player, the player's own line, and a
// whisper being typed.
void ShowSomeChat(Client& c) {
  // Only empty nicknames and zero seat bits are filled, so values the built table state already
  // set are kept.
  const std::array<const char*, 4> names{"玩家", "阿虎", "小美", "老李"};
  const std::array<int, 4> seats{4, 2, 1, 8};
  for (std::size_t p = 0; p < 4; ++p) {
    if (c.table.Player.at(p).NickName.empty()) c.table.Player.at(p).NickName = names.at(p);
    if (c.table.Hand.at(p).SeatBit == 0) c.table.Hand.at(p).SeatBit = seats.at(p);
  }
  c.net.Online = true;
  const std::string own = c.table.Player[0].NickName;
  const std::string left = c.table.Player[1].NickName;
  const std::string across = c.table.Player[2].NickName;
  chat::ShowChatLine(c.chatCtx, left + "说道: 大家好，很高兴见到各位！", 1, 0, 0, 0);
  chat::ShowChatLine(c.chatCtx, own + "说道: 今天手气真不错，这把一定要和牌", 0, 0, 0, 0);
  // The whisper from seat 2 to the player passes the extra arguments that the plain lines leave at
  // zero.
  chat::ShowChatLine(c.chatCtx, across + "对" + own + "说: 快点吧，我等到花儿都谢了", 2, 1, 'a', 1);
  chat::ShowChatLine(c.chatCtx, left + "说道: 他妈的又是一张东风 fuck", 1, 0, 0, 0);
  // Puts the chat box into a whisper to seat 2, then appends a draft to whatever text that leaves
  // in the box.
  chat::SetWhisper(c.chatCtx, 2);
  c.MainForm.Chat.SetText(c.MainForm.Chat.Text() + "别着急，慢慢来");
}

}  // namespace

int main(int argc, char** argv) {
  // Unless a platform is already set, Qt uses its offscreen platform, so the tool runs without a
  // window system.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString state = "midhand", scale = "1", out, dialog, rules, link, phrases;
  const QStringList args = QCoreApplication::arguments();
  // Arguments are read as name and value pairs; an unknown name is skipped with its value, and a
  // trailing name without a value is ignored.
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args.at(i) == "--state")
      state = args.at(i + 1);
    else if (args.at(i) == "--scale")
      scale = args.at(i + 1);
    else if (args.at(i) == "--out")
      out = args.at(i + 1);
    else if (args.at(i) == "--dialog")
      dialog = args.at(i + 1);
    else if (args.at(i) == "--link")
      link = args.at(i + 1);
    else if (args.at(i) == "--rules")
      rules = args.at(i + 1);
    else if (args.at(i) == "--phrases")
      phrases = args.at(i + 1);
  }
  // Only --out and --scale are checked; an unknown dialog or link value opens and changes nothing.
  // Exit code 2 marks bad usage, 1 a failure while running.
  if (out.isEmpty() || (scale != "1" && scale != "small")) {
    std::fprintf(stderr,
                 "usage: qintara-snapshot --state "
                 "empty|wall|midhand|drawsheet|winsheet|history|replay:FILE[:FRAMES] "
                 "--scale 1|small --out FILE.png\n");
    return 2;
  }
  try {
    // The scale "small" becomes true; "1" becomes false.
    auto table = snapshot::BuildTable(state.toStdString(), scale == "small");
    Client& c = *table->client;
    const auto& form = c.MainForm;
    if (link == "up") {
      c.net.Online = true;
    } else if (link == "retry") {
      table->host.Run([&] { session::StartReconnect(c); });
      // Set after StartReconnect, so it replaces whatever count that call left.
      c.net.ReconnectTries = 3;
    } else if (link == "down") {
      c.net.Online = false;
      // Every task flag is cleared as well as Online.
      c.net.TaskOn.fill(false);
    }
    const platform::Form* over = nullptr;
    if (dialog == "settings") {
      ui::ToggleSettings(c.uiCtx);
      over = &c.VosSet;
    } else if (dialog == "rules") {
      std::ifstream in(rules.toStdString(), std::ios::binary);
      // The rules file is copied byte for byte into the virtual host as rule.ini in the program
      // folder before the dialog opens; a file that cannot be opened yields an empty rule.ini.
      table->host.files.files[table->host.files.programFolder + "/rule.ini"] =
          std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
      session::ToggleRules(c);
      over = &c.rule;
    } else if (dialog == "ting") {
      play::ShowTingForm(c.playCtx);
      over = &c.frmTing;
    } else if (dialog == "exit") {
      table->host.Run([&] { session::ToggleExitDialog(c); });
      over = &c.frmExit;
    } else if (dialog == "leave") {
      table->host.Run([&] { session::ShowLeaveDialog(c, "玩家小美,退出了游戏！游戏结束！"); });
      over = &c.frmOtherExit;
    } else if (dialog == "reconnect") {
      table->host.Run([&] {
        // StartReconnect runs first, then the link-state click, both in one host.Run.
        session::StartReconnect(c);
        session::LinkState_Click(c);
      });
      over = &c.frmReconnect;
    } else if (dialog == "chat" || dialog == "phrases" || dialog == "voices") {
      ShowSomeChat(c);
      if (dialog == "chat") {
        chat::ToggleHistory(c.chatCtx);
        over = &c.Talk;
      } else {
        std::ifstream in(phrases.toStdString(), std::ios::binary);
        table->host.files.files[table->host.files.programFolder + "/chat.ini"] =
            std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
        chat::ShowPhraseList(c.chatCtx, dialog == "voices" ? 2 : 1);
        // Selects index 1, or nothing (-1) when the list is empty.
        c.huifu.List1.SetListIndex(c.huifu.List1.Items().empty() ? -1 : 1);
        over = &c.huifu;
      }
    }
    // The indicator is refreshed after the link and dialog changes, so the painted window shows
    // them.
    table->host.Run([&] { session::ShowLinkState(c); });
    host::PictureStore pictures;
    // The image has the main window's size, and every window is drawn in its coordinates.
    QImage img(form.Geometry().width, form.Geometry().height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    host::FormWidget::PaintForm(p, form, pictures);
    // Result windows over the table, where the window system would put them.
    for (const platform::Form* sheet :
         std::initializer_list<const platform::Form*>{&c.Score, &c.Hero, &c.Information}) {
      // Hidden sheets are skipped. Each visible one is offset from the main window's origin, given
      // a translucent shadow 3 pixels down and right, clipped to its size, painted and framed with
      // a one-pixel border; save and restore undo the offset and clip before the next sheet.
      if (!sheet->Visible()) continue;
      const auto& g = sheet->Geometry();
      p.save();
      p.translate(g.left - form.Geometry().left, g.top - form.Geometry().top);
      p.fillRect(QRect(3, 3, g.width, g.height), QColor(0, 0, 0, 90));  // its shadow
      p.setClipRect(QRect(0, 0, g.width, g.height));
      host::FormWidget::PaintForm(p, *sheet, pictures);
      p.setPen(QColor(0x7A, 0x2E, 0x12));
      p.drawRect(QRect(0, 0, g.width - 1, g.height - 1));
      p.restore();
    }
    if (over != nullptr) {
      const auto& g = over->Geometry();
      // The dialog is drawn last, on top of everything, without save and restore since nothing
      // follows; its 0 to 255 opacity maps to Qt's 0.0 to 1.0, e.g. 204 gives 0.8.
      p.translate(g.left - form.Geometry().left, g.top - form.Geometry().top);
      p.setClipRect(0, 0, g.width, g.height);
      p.setOpacity(over->Opacity() / 255.0);
      host::FormWidget::PaintForm(p, *over, pictures);
    }
    // The painter is ended before the image is saved.
    p.end();
    if (!img.save(out)) {
      std::fprintf(stderr, "qintara-snapshot: cannot write %s\n", qPrintable(out));
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qintara-snapshot: %s\n", e.what());
    return 1;
  }
  return 0;
}
