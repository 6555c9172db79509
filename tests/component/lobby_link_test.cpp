// The lobby link: the four lobby messages in every state of the client, the lobby helpers, the
// boss key and the window coming back.
#include <gtest/gtest.h>

#include "net/net.h"
#include "session/program.h"
#include "support/client_fixture.h"
#include "ui/ui.h"
#include "view/view.h"

namespace qtest {
namespace {

using Numbers = std::vector<std::uint32_t>;

// The four client states every lobby message is tried in; Enter brings the client into each one,
// and Name turns each into part of a parameterised test name.
enum class State { LoginPending, InHand, Idle, LobbyGone };

// Gives the readable state name used by the case-naming lambda below; "?" is reached only for a
// value outside the four enumerators.
const char* Name(State s) {
  switch (s) {
    case State::LoginPending:
      return "LoginPending";
    case State::InHand:
      return "InHand";
    case State::Idle:
      return "Idle";
    case State::LobbyGone:
      return "LobbyGone";
  }
  return "?";
}

// Fixture that enters a state and then records only what a single lobby message causes: lobby
// posts, lobby sends and socket bytes written after Enter.
class LobbyLink : public ClientTest {
 protected:
  // Brings the client into a state; afterwards the lobby's record starts empty.
  void Enter(State s) {
    // A pending login is reached by starting the client and letting 250 ms of virtual time pass,
    // while still asserting the login has not been answered.
    if (s == State::LoginPending) {
      Start();
      Advance(250);
      ASSERT_TRUE(c.net.LoginPending);
    } else {
      StartLoggedIn();
      ASSERT_FALSE(c.net.LoginPending);
      // A hand is under way from command 4 on; its handler is not needed to be in one.
      if (s == State::InHand) c.net.InHand = true;
      // With the lobby's windows cleared, lookups of the lobby window find nothing, which is what
      // LobbyGone stands for.
      if (s == State::LobbyGone) host.lobby.windows.clear();
    }
    // Every state must leave the socket connected, so the leave cases can show it being closed.
    ASSERT_EQ(host.socket.State(), platform::kSockConnected);
    host.lobby.posted.clear();
    host.lobby.sent.clear();
    // Byte offset into the socket record; NewCommands reads only frames written after this point.
    sentBefore = host.socket.sent.size();
  }
  // Delivery runs inside host.Run; if the callback never runs, the -1 starting value comes back,
  // and the tests expect 0.
  std::int32_t Deliver(std::uint32_t msg, std::int32_t w = 0, std::int32_t l = 0) {
    std::int32_t r = -1;
    host.Run([&] { r = host.lobby.Deliver(msg, w, l); });
    return r;
  }
  // Commands written since Enter.
  std::vector<int> NewCommands() const {
    std::vector<int> out;
    // The new bytes are split back into frames, and each frame's command byte at wire::kOffCmd is
    // kept in the order it was sent.
    const auto all = SplitFrames(std::span(host.socket.sent).subspan(sentBefore));
    for (const auto& f : all) out.push_back(f[wire::kOffCmd]);
    return out;
  }

  std::size_t sentBefore = 0;
};

// One row of the message table: the lobby message, the state it arrives in, the numbers the client
// must post back, and whether it must leave.
struct WndCase {
  std::uint32_t msg;
  State state;
  Numbers posted;  // the client's answers to the lobby
  bool leaves;     // sends the leave frame and closes the connection
};

// Combines the lobby fixture with gtest's parameter interface so each WndCase row runs as its own
// test.
class GameWndProcCase : public LobbyLink, public ::testing::WithParamInterface<WndCase> {};

TEST_P(GameWndProcCase, AnswersAndLeavesAsTheStateSays) {
  const WndCase& k = GetParam();
  Enter(k.state);
  // Captured before delivery, so the staying branch can check the message left a pending login
  // exactly as it was.
  const bool wasPending = c.net.LoginPending;
  EXPECT_EQ(Deliver(k.msg), 0);
  EXPECT_FALSE(host.Ended()) << host.EndReason();
  EXPECT_EQ(host.lobby.PostedNumbers(), k.posted);
  // Leaving means the only frame written is command 16, the socket is closed, both flags are
  // cleared and the TimerBong timer is stopped.
  if (k.leaves) {
    EXPECT_EQ(NewCommands(), std::vector<int>{16}) << "the leave frame";
    EXPECT_EQ(host.socket.State(), platform::kSockClosed);
    EXPECT_FALSE(c.net.InHand);
    EXPECT_FALSE(c.net.LoginPending);
    EXPECT_FALSE(c.TimerBong.Enabled());
  } else {
    EXPECT_TRUE(NewCommands().empty());
    EXPECT_EQ(host.socket.State(), platform::kSockConnected) << "the client stays";
    EXPECT_EQ(c.net.InHand, k.state == State::InHand);
    EXPECT_EQ(c.net.LoginPending, wasPending);
  }
}

// 1125 is answered 1125 only inside a hand and 1024 otherwise. 771 is answered 1126 while a login
// is pending and 1125 in a hand, and only when idle is it answered 1024 and followed by leaving.
// Without the lobby, nothing is posted for either. 1024 leaves in every state and posts nothing.
INSTANTIATE_TEST_SUITE_P(
    Messages, GameWndProcCase,
    ::testing::Values(
        // 1125, is a hand being played?
        WndCase{1125, State::LoginPending, {1024}, false},
        WndCase{1125, State::InHand, {1125}, false}, WndCase{1125, State::Idle, {1024}, false},
        WndCase{1125, State::LobbyGone, {}, false},
        // 771, may the player leave now?
        WndCase{771, State::LoginPending, {1126}, false},
        WndCase{771, State::InHand, {1125}, false}, WndCase{771, State::Idle, {1024}, true},
        WndCase{771, State::LobbyGone, {}, false},
        // 1024, leave now: always, and without an answer.
        WndCase{1024, State::LoginPending, {}, true}, WndCase{1024, State::InHand, {}, true},
        WndCase{1024, State::Idle, {}, true}, WndCase{1024, State::LobbyGone, {}, true}),
    [](const auto& param) {
      // Gives test names such as "771_Idle".
      return std::to_string(param.param.msg) + "_" + Name(param.param.state);
    });

// Beyond the frames, an idle leave also hides tile image 5 and the timer image and empties the
// first system message list.
TEST_F(LobbyLink, LeaveRequestOutsideAHandClearsTheTable) {
  Enter(State::Idle);
  c.MainForm.MJ_Image(5).SetVisible(true);
  c.MainForm.Time_Img.SetVisible(true);
  Deliver(771);
  EXPECT_FALSE(c.MainForm.MJ_Image(5).Visible());
  EXPECT_FALSE(c.MainForm.Time_Img.Visible());
  EXPECT_TRUE(c.MainForm.Sysmsg(0).Items().empty());
}

// The peer has already closed, so the leave order writes no frame and the socket stays closed.
TEST_F(LobbyLink, LeaveOrderWhileNotConnectedSendsNothing) {
  Enter(State::Idle);
  host.socket.PeerClose();
  Deliver(1024);
  EXPECT_TRUE(NewCommands().empty());
  EXPECT_EQ(host.socket.State(), platform::kSockClosed);
}

TEST_F(LobbyLink, ConnectMessageLogsInAgainWithALoginFrame) {
  Enter(State::Idle);
  Deliver(1024);
  // A stale command byte is planted so the test can check that message 22 restores command 18 in
  // the login frame.
  c.net.LoginFrame[wire::kOffCmd] = 28;  // a reconnection attempt left its command behind
  c.ui.ButtonState[2] = 1;
  c.MainForm.Time_Img.SetVisible(true);
  c.MainForm.Number.SetVisible(true);
  // Connection count taken before message 22, so the test can show that message 22 makes exactly
  // one new connection.
  const int connects = host.socket.connects;
  host.lobby.posted.clear();

  Deliver(22);
  EXPECT_EQ(host.socket.connects, connects + 1);
  EXPECT_EQ(host.socket.remoteHost, "127.0.0.1");
  EXPECT_EQ(host.socket.remotePort, 7000);
  EXPECT_TRUE(c.net.LoginPending);
  EXPECT_TRUE(c.net.DirectLink);
  EXPECT_EQ(c.net.LoginFrame[wire::kOffCmd], 18);
  EXPECT_EQ(c.ui.ButtonState[2], 0);
  EXPECT_EQ(c.MainForm.AnNiu(2).Picture(), ui::ButtonPicture(c.table, 4));
  EXPECT_FALSE(c.MainForm.Time_Img.Visible());
  EXPECT_FALSE(c.MainForm.Number.Visible());

  // Within 250 ms exactly one frame goes out, and 22 is posted to the lobby first; 771 follows
  // only after the server's reply to the login is pushed.
  const std::size_t before = host.socket.sent.size();
  Advance(250);
  const auto frames = SplitFrames(std::span(host.socket.sent).subspan(before));
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0][wire::kOffCmd], 18) << "a login, not a reconnection";
  EXPECT_EQ(host.lobby.PostedNumbers(), Numbers{22}) << "announced before the login frame";
  Push(FrameBuilder(18).v(3, 1).v(1, 8));
  Advance(100);
  EXPECT_EQ(host.lobby.PostedNumbers(), (Numbers{22, 771}));
}

// Leaving the table never ends the program while the lobby is there: a connection the lobby
// asked for that cannot be made hands the player back to the lobby, which may ask again.
TEST_F(LobbyLink, AConnectMessageWhoseConnectionFailsGoesBackToTheLobbyAndWaits) {
  Enter(State::Idle);
  Deliver(1024);
  host.socket.connectMode = vhost::FakeSocket::ConnectMode::Refuse;
  const int connects = host.socket.connects;
  Deliver(22);
  // 3000 × 22 + 1000 = 67,000 ms of virtual time, the span in which the test expects the first
  // connection and 21 retries to have been made.
  Advance(3000 * 22 + 1000);
  EXPECT_FALSE(host.Ended());
  EXPECT_EQ(host.socket.connects - connects, 22) << "the first connection and 21 attempts";
  // A single failure box is shown, the table is minimised, the lobby is sent a restore and the
  // link caption reads unconnected.
  ASSERT_EQ(host.messageBoxes.size(), 1U);
  EXPECT_EQ(host.messageBoxes.back().text, "连接服务器失败，请检查您的网络！");
  EXPECT_EQ(c.MainForm.State(), platform::WindowState::Minimized);
  ASSERT_FALSE(host.lobby.sent.empty());
  EXPECT_EQ(host.lobby.sent.back().wParam, platform::kScRestore);
  EXPECT_EQ(c.MainForm.LinkText.Caption(), "未连接");
  // A further minute of virtual time brings no more connection attempts.
  Advance(60'000);
  EXPECT_EQ(host.socket.connects - connects, 22) << "nothing more until the lobby asks";
  host.lobby.posted.clear();
  // Answered 1024, the idle answer, since the failed attempt left no login pending.
  Deliver(771);
  EXPECT_EQ(host.lobby.PostedNumbers(), Numbers{1024}) << "no login is pending any more";

  // Once connections are accepted, a new 22 logs in with one frame and shows no second message
  // box.
  host.socket.connectMode = vhost::FakeSocket::ConnectMode::Accept;
  const std::size_t before = host.socket.sent.size();
  Deliver(22);
  Advance(250);
  const auto frames = SplitFrames(std::span(host.socket.sent).subspan(before));
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0][wire::kOffCmd], 18);
  EXPECT_EQ(host.messageBoxes.size(), 1U);
}

TEST_F(LobbyLink, ConnectMessageWhileConnectedStartsAFreshConnection) {
  Enter(State::Idle);
  // The socket record is cleared so SentCommands shows only what message 22 writes: a single
  // login, over a connection left open.
  host.socket.sent.clear();
  Deliver(22);
  Advance(250);
  EXPECT_EQ(SentCommands(), std::vector<int>{18});
  EXPECT_EQ(host.socket.State(), platform::kSockConnected);
}

TEST_F(LobbyLink, OtherMessagesGoToTheWindowsOwnProcedureUnchanged) {
  Enter(State::Idle);
  // A system command and 1126, which is not one of the four lobby messages, both reach the
  // window's own procedure with their parameters as given, and nothing is posted to the lobby.
  EXPECT_EQ(Deliver(platform::kWmSysCommand, platform::kScRestore, 0), 0);
  Deliver(1126, -7, 123456);
  ASSERT_EQ(host.lobby.passedOn.size(), 2U);
  EXPECT_EQ(host.lobby.passedOn[0].msg, platform::kWmSysCommand);
  EXPECT_EQ(host.lobby.passedOn[0].wParam, platform::kScRestore);
  EXPECT_EQ(host.lobby.passedOn[1].msg, 1126U);
  EXPECT_EQ(host.lobby.passedOn[1].wParam, -7);
  EXPECT_EQ(host.lobby.passedOn[1].lParam, 123456);
  EXPECT_TRUE(host.lobby.posted.empty());
  EXPECT_EQ(host.socket.State(), platform::kSockConnected);
}

// Both helpers send a system command to the window titled "VorelLodge"; once that window is gone,
// minimising ends the program and logs the failure.
TEST_F(LobbyLink, RestoreAndMinimiseSendTheSystemCommandOrEndWithoutTheLobby) {
  Enter(State::Idle);
  host.Run([&] { session::RestoreLobby(c); });
  host.Run([&] { session::MinimizeLobby(c); });
  ASSERT_EQ(host.lobby.sent.size(), 2U);
  EXPECT_EQ(host.lobby.sent[0].title, "VorelLodge");
  EXPECT_EQ(host.lobby.sent[0].msg, platform::kWmSysCommand);
  EXPECT_EQ(host.lobby.sent[0].wParam, platform::kScRestore);
  EXPECT_EQ(host.lobby.sent[1].wParam, platform::kScMinimize);
  EXPECT_FALSE(host.Ended());

  host.lobby.windows.clear();
  host.Run([&] { session::MinimizeLobby(c); });
  EXPECT_TRUE(host.Ended());
  EXPECT_TRUE(host.HasLog("lobby-out", "274 minimise not found"));
}

TEST_F(LobbyLink, BlankLobbyTitleMakesRestoreAndMinimiseDoNothing) {
  Enter(State::Idle);
  host.lobby.windows.clear();
  // A title that is empty or only spaces makes both helpers return early, even with no lobby
  // window present: nothing ends and nothing is sent.
  for (const char* title : {"", "   "}) {
    c.app.LobbyTitle = title;
    host.Run([&] {
      session::RestoreLobby(c);
      session::MinimizeLobby(c);
    });
    EXPECT_FALSE(host.Ended()) << "[" << title << "]";
  }
  EXPECT_TRUE(host.lobby.sent.empty());
}

TEST_F(LobbyLink, PostWithoutTheLobbyOnlyLogs) {
  Enter(State::Idle);
  host.lobby.windows.clear();
  // Posting to a missing lobby only writes a log line; the program keeps running.
  host.Run([&] { session::PostToLobby(c, 1127); });
  EXPECT_FALSE(host.Ended());
  EXPECT_TRUE(host.HasLog("lobby-out", "1127 not found"));
}

TEST_F(LobbyLink, BackToLobbyMinimisesTheTableAndRestoresTheLobby) {
  Enter(State::Idle);
  host.Run([&] { session::BackToLobby(c); });
  EXPECT_FALSE(host.Ended());
  EXPECT_EQ(c.MainForm.State(), platform::WindowState::Minimized);
  ASSERT_EQ(host.lobby.sent.size(), 1U);
  EXPECT_EQ(host.lobby.sent[0].wParam, platform::kScRestore);

  host.lobby.windows.clear();
  // With the lobby gone, the restore step ends the program.
  host.Run([&] { session::BackToLobby(c); });
  EXPECT_TRUE(host.Ended());
}

TEST_F(LobbyLink, BossKeyHidesBothWindowsEvenWithTheChatFocused) {
  Enter(State::Idle);
  c.MainForm.SetFocus(&c.MainForm.Chat);
  c.app.ChatFocused = true;
  // 112 is the key these tests use as the boss key; the chat having the focus must not keep it
  // from working.
  KeyMain(113);  // F2 is no boss key
  EXPECT_FALSE(c.table.BossMode);
  EXPECT_TRUE(host.lobby.sent.empty());

  c.Information.SetVisible(true);
  c.Talk.SetVisible(true);
  KeyMain(112);
  EXPECT_TRUE(c.table.BossMode);
  EXPECT_FALSE(c.Information.Visible());
  EXPECT_FALSE(c.Talk.Visible());
  EXPECT_EQ(c.MainForm.State(), platform::WindowState::Minimized);
  ASSERT_EQ(host.lobby.sent.size(), 1U);
  EXPECT_EQ(host.lobby.sent[0].wParam, platform::kScMinimize);
  EXPECT_FALSE(host.Ended());
}

// On another form the boss key minimises that form and leaves the main table as it was, yet one
// message still goes to the lobby.
TEST_F(LobbyLink, BossKeyOnAnotherFormMinimisesThatForm) {
  Enter(State::Idle);
  auto& dialog = c.frmOtherExit;
  dialog.SetVisible(true);
  host.KeyDown("frmOtherExit", 112);
  EXPECT_EQ(dialog.State(), platform::WindowState::Minimized);
  EXPECT_EQ(c.MainForm.State(), platform::WindowState::Normal);
  EXPECT_EQ(host.lobby.sent.size(), 1U);
}

TEST_F(LobbyLink, BossKeyWithTheLobbyGoneEnds) {
  Enter(State::LobbyGone);
  KeyMain(112);
  EXPECT_TRUE(host.Ended());
  // Ending happens only after the table has already been minimised.
  EXPECT_EQ(c.MainForm.State(), platform::WindowState::Minimized) << "earlier steps ran";
}

TEST_F(LobbyLink, WindowComingBackEndsBossModeAndMinimisesTheLobby) {
  Enter(State::Idle);
  KeyMain(112);
  // Non-default values so the restore can be seen setting the countdown to 8 and the timeout count
  // to 0.
  c.table.DefaultCountdown = 0;
  c.table.TimeoutCount = 3;
  c.app.ChatFocused = false;
  host.lobby.sent.clear();

  // Still minimised: nothing happens.
  host.Run([&] { session::Form_Resize(c); });
  EXPECT_TRUE(host.lobby.sent.empty());
  EXPECT_TRUE(c.table.BossMode);

  // Only a resize back to the normal state leaves boss mode, moves the focus to the chat box and
  // minimises the lobby.
  c.MainForm.SetState(platform::WindowState::Normal);
  host.Run([&] { session::Form_Resize(c); });
  EXPECT_FALSE(c.table.BossMode);
  EXPECT_EQ(c.table.DefaultCountdown, 8);
  EXPECT_EQ(c.table.TimeoutCount, 0);
  EXPECT_EQ(c.MainForm.Focused(), &c.MainForm.Chat) << "the chat box is given the focus";
  EXPECT_FALSE(c.app.ChatFocused) << "until the box itself reports it";
  EXPECT_FALSE(c.MainForm.Topmost()) << "brought to front, not left topmost";
  ASSERT_EQ(host.lobby.sent.size(), 1U);
  EXPECT_EQ(host.lobby.sent[0].wParam, platform::kScMinimize);
}

// Outside boss mode a resize keeps the countdown as it is but still sends the lobby one system
// command.
TEST_F(LobbyLink, WindowComingBackWithoutBossModeKeepsTheCountdown) {
  Enter(State::Idle);
  c.table.DefaultCountdown = 10;
  host.Run([&] { session::Form_Resize(c); });
  EXPECT_EQ(c.table.DefaultCountdown, 10);
  EXPECT_EQ(host.lobby.sent.size(), 1U);
}

}  // namespace
}  // namespace qtest
