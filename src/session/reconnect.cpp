/*
 * Runs the reconnect dialog with two timers. TimerReconnect counts ReconnectDelay down once a tick
 * and, when it falls below 1, hands over to TimerCount, which makes one attempt a tick until
 * kReconnectAttempts are used. StartReconnect covers a lost connection and StartConnectRetries the
 * start-up one, marked by FirstConnect; both go through LoadReconnect, which resets the count.
 * Reconnect turns the login frame into a reconnect request with the session key and ticket, trims
 * any unfinished received frame and reopens the link directly or through the proxy.
 * OnReconnectResult resumes sending on acceptance and ends the program on refusal.
 */
#include "session/reconnect.h"

#include <string>

#include "assets/picture_ids.h"
#include "net/net.h"
#include "platform/messages.h"
#include "props/props.h"
#include "session/client.h"
#include "session/connection.h"
#include "session/control_bar.h"
#include "session/program.h"
#include "session/seat_common.h"
#include "session/table_reset.h"
#include "ui/messages.h"
#include "ui/ui.h"
#include "view/view.h"

namespace session {

namespace {

namespace pic = assets::pic;

constexpr int kLayeredOpacity = 200;
// Byte offset of the four-byte reconnect ticket in the login frame.
constexpr int kTicketAt = 268;

void ShowDelay(Client& c) {
  c.frmReconnect.lbTime.SetCaption(std::to_string(c.net.ReconnectDelay) + " 秒后自动重连");
}

// Whole frames still waiting are kept for dispatch; the start of a frame the lost connection
// never finished would shift every frame of the new one, so it goes.
void DropUnfinishedFrame(Client& c) {
  net::Ring& r = c.net.RecvRing;
  // Bytes past the last whole frame: with two frames and 10 bytes waiting, partial is 10.
  const int partial = r.Waiting() % wire::kFrameSize;
  if (partial == 0) return;
  c.host.Log("reconnect", "dropped " + std::to_string(partial) +
                              " bytes of a frame the lost connection left unfinished");
  // Moves the write position back by partial. Adding kRingSize first keeps the result non-negative
  // when the position has wrapped, so 4 with partial 10 becomes kRingSize minus 6.
  r.WritePos = (r.WritePos + net::kRingSize - partial) % net::kRingSize;
}

}  // namespace

FrmReconnectT::FrmReconnectT()
    : platform::Form("frmReconnect", {0, 0, 260, 130}),
      lbTime(AddLabel("lbTime", {0, 30, 260, 24})),
      pbReconnect(AddImage("pbReconnect", {30, 80, 80, 30})),
      pbCancel(AddImage("pbCancel", {150, 80, 80, 30})) {
  SetCaption("重新连接");
  SetPicture(pic::kReconnectPanel);
  lbTime.SetAlignment(platform::Align::Center);
  lbTime.SetFontSize(11);
  lbTime.SetForeColor(0xFFF2C0);
  pbReconnect.SetMousePointer(platform::kPointerHand);
  pbCancel.SetMousePointer(platform::kPointerHand);
}

void FrmReconnectEvents::OnClick(platform::Control* control) {
  if (control == &c_.frmReconnect.pbReconnect) {
    pbReconnect_Click(c_);
  } else if (control == &c_.frmReconnect.pbCancel) {
    // Giving up may clear the table: never under a handler that waits inside a tick.
    RunOutsideTick(c_, [&c = c_] { pbCancel_Click(c); });
  }
}

void StartReconnect(Client& c) {
  c.host.Log("reconnect", "connection lost; reconnecting");
  c.net.FirstConnect = false;
  // LoadReconnect zeroes ReconnectTries, so a loss during a pending rejoin saves the count first
  // and keeps counting from it instead of starting over.
  const int tried = c.net.RejoinPending ? c.net.ReconnectTries : 0;
  LoadReconnect(c);
  c.net.ReconnectTries = tried;
  c.net.RejoinPending = true;
  session::ShowLinkState(c);
}

void StartConnectRetries(Client& c) {
  LoadReconnect(c);
  c.net.FirstConnect = true;
  // No countdown before the next attempt: the connection has only just been asked for.
  c.TimerReconnect.SetEnabled(false);
  c.TimerCount.SetEnabled(true);
}

void LoadReconnect(Client& c) {
  auto& f = c.frmReconnect;
  f.SetOpacity(kLayeredOpacity);
  f.pbReconnect.SetPicture(pic::kReconnectNow);
  f.pbCancel.SetPicture(pic::kReconnectCancel);
  f.Loaded = true;
  c.net.ReconnectTries = 0;
  c.net.ReconnectDelay = 1;
  ShowDelay(c);
  c.TimerReconnect.SetEnabled(true);
  c.TimerCount.SetEnabled(false);
}

void UnloadReconnect(Client& c) {
  c.TimerReconnect.SetEnabled(false);
  c.TimerCount.SetEnabled(false);
  c.frmReconnect.SetVisible(false);
  // The link state is redrawn only when the dialog was loaded, so unloading an unloaded dialog, as
  // DropConnection may do, leaves the link state as it was.
  const bool was = c.frmReconnect.Loaded;
  c.frmReconnect.Loaded = false;
  if (was) session::ShowLinkState(c);
}

// With the delay of 1 that LoadReconnect sets, the first tick takes it to 0, stops this timer,
// shows 1 again and starts the attempts.
void TimerReconnect_Timer(Client& c) {
  net::NetState& n = c.net;
  n.ReconnectDelay -= 1;
  ShowDelay(c);
  if (n.ReconnectDelay < 1) {
    c.TimerReconnect.SetEnabled(false);
    n.ReconnectDelay = 1;
    ShowDelay(c);
    c.TimerCount.SetEnabled(true);
  }
}

// Skips what remains of the countdown: attempts start on TimerCount's next tick.
void pbReconnect_Click(Client& c) {
  c.TimerReconnect.SetEnabled(false);
  c.net.ReconnectDelay = 1;
  ShowDelay(c);
  c.TimerCount.SetEnabled(true);
  c.frmReconnect.SetVisible(false);
}

void TimerCount_Timer(Client& c) {
  net::NetState& n = c.net;
  // Through a proxy the connection is there once its tunnel is open, not when the proxy answers.
  if (c.host.Winsock1().State() == platform::kSockConnected && n.DirectLink) {
    c.TimerCount.SetEnabled(false);
    UnloadReconnect(c);
    return;
  }
  // A proxy handshake still under way now is given up by the next attempt (StartProxy), so the
  // attempts keep their rhythm whatever the proxy does.
  if (n.ReconnectTries < kReconnectAttempts) {
    // The count rises before each attempt, so the first attempt is logged as attempt 1.
    n.ReconnectTries += 1;
    session::ShowLinkState(c);
    if (n.FirstConnect) {
      // Start-up's own connection: the same attempts, its own texts.
      c.host.Log("connect", "attempt " + std::to_string(n.ReconnectTries) + " of " +
                                std::to_string(kReconnectAttempts));
      platform::Socket& sock = c.host.Winsock1();
      sock.Close();
      sock.Connect();
      n.TaskOn[net::kTaskLogin] = true;
      n.TaskTick[net::kTaskLogin] = 0;
    } else {
      Reconnect(c);
    }
    return;
  }
  c.TimerCount.SetEnabled(false);
  // Out of attempts: a connection the lobby asked for goes back to the lobby. Any other first
  // connection or reconnection shows its own message and ends the program.
  if (n.FirstConnect && n.LobbyConnect) {
    LobbyConnectFailed(c, "连接服务器失败，请检查您的网络！");
    return;
  }
  if (n.FirstConnect) {
    platform::ShowMessage(c.host, "连接服务器失败，请检查您的网络！", "");
    session::RestoreLobby(c);
    platform::EndProgram(c.host, "could not connect to the game server");
  }
  platform::ShowMessage(c.host, "重连失败，请检查您的网络！", "");
  session::RestoreLobby(c);
  platform::EndProgram(c.host,
                       "reconnection failed " + std::to_string(kReconnectAttempts) + " times");
}

void Reconnect(Client& c) {
  net::NetState& n = c.net;
  ui::SysmsgClear(c.MainForm, 0);
  ui::SysmsgClear(c.MainForm, 1);
  ui::SysmsgAdd(c.MainForm, c.host, 0, "正在重新连接服务器...");
  c.host.Log("reconnect", "attempt " + std::to_string(n.ReconnectTries) + " of " +
                              std::to_string(kReconnectAttempts));
  wire::Frame& f = n.LoginFrame;
  // The login frame becomes the reconnect request: the command, the two session key bytes, then
  // the ticket lowest byte first at kTicketAt, so a ticket of 258 is written as 2, 1, 0, 0.
  f[wire::kOffCmd] = wire::Num(wire::Cmd::ReconnectRequest);
  f[wire::kOffKey] = n.SessionKey[0];
  f[wire::kOffKey + 1] = n.SessionKey[1];
  for (int i = 0; i < 4; ++i) {
    f.at(static_cast<std::size_t>(kTicketAt + i)) =
        static_cast<std::uint8_t>((n.ReconnectTicket >> (8 * i)) & 0xFF);
  }
  n.DirectLink = true;
  platform::Socket& sock = c.host.Winsock1();
  sock.Close();
  // Runs after Close and before the new connection, so only bytes from the lost link are trimmed.
  DropUnfinishedFrame(c);
  if (c.app.ProxyKind == 0) {
    sock.SetRemote(c.app.ServerHost, c.app.ServerPort);
    sock.Connect();
    n.TaskOn[net::kTaskLogin] = true;
    n.TaskTick[net::kTaskLogin] = 0;
    n.LoginAnnounced = false;
  } else if (c.app.ProxyKind == 5) {
    n.TaskOn[net::kTaskLogin] = false;
    // keepQueued is true here, where the lobby's connect passes false, so what was queued is meant
    // to go out once OnReconnectResult accepts.
    session::StartProxy(c, /*keepQueued=*/true);
  }
}

void LobbyConnectFailed(Client& c, const std::string& text) {
  c.host.Log("connect",
             "no connection; back to the lobby, which may send its connect message again");
  platform::ShowMessage(c.host, text, "");
  c.MainForm.SetState(platform::WindowState::Minimized);
  session::RestoreLobby(c);
  session::GiveUpTable(c);
}

void pbCancel_Click(Client& c) {
  // Cancelling abandons the table only when the socket is not connected; otherwise only the dialog
  // goes.
  if (c.host.Winsock1().State() != platform::kSockConnected) {
    c.MainForm.SetState(platform::WindowState::Minimized);
    session::RestoreLobby(c);
    session::GiveUpTable(c);
  }
  UnloadReconnect(c);
}

void OnReconnectResult(Client& c, const wire::ReconnectResult& m) {
  net::NetState& n = c.net;
  const int result = m.Result;
  // Only result 1 is an acceptance; any other value is a refusal.
  if (result == 1) {
    ui::SysmsgClear(c.MainForm, 0);
    ui::SysmsgClear(c.MainForm, 1);
    ui::SysmsgAdd(c.MainForm, c.host, 0, "正在重连服务器，请等待...！");
    n.Online = true;
    // The request was the login of this connection: its answer has come.
    n.LoginPending = false;
    n.Reconnected = true;
    n.RejoinPending = false;
    // What was queued while the connection was down goes out now, in order.
    n.TaskOn[net::kTaskSend] = true;
    if (props::Active(c.props)) props::RecState(c.propsCtx, 3, true);
    // Counts whole frames waiting in the send ring: three frames' worth of bytes logs 3.
    c.host.Log("reconnect", "accepted; " + std::to_string(n.SendRing.Waiting() / wire::kFrameSize) +
                                " queued frames to send");
    session::ShowLinkState(c);
    return;
  }
  if (props::Active(c.props)) props::Shutdown(c.propsCtx);
  platform::ShowMessage(c.host, "重连服务器失败，退出后请重新入座！", "");
  session::RestoreLobby(c);
  platform::EndProgram(c.host, "the server refused the reconnection");
}

}  // namespace session
