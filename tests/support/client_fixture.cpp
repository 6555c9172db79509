/*
 * Drives a whole client through the virtual host in tests. Start-up and incoming frames go in
 * through the host's fake socket, time moves on the host clock, and the bytes the client writes
 * are read back as frames. Input to the main window goes either through host helpers that find a
 * control by name or through the fixture's own FormInput, and each call runs inside host.Run. The
 * point helpers turn table or control coordinates into window pixels and fail the test when the
 * hit test lands elsewhere, so a test cannot press what the player could not reach.
 */
#include "support/client_fixture.h"

#include <stdexcept>

#include "session/program.h"

namespace qtest {

namespace {

// Names a control for failure messages. A null hit means the point fell on the form itself, and an
// array member gets its index in brackets, e.g. index 2 reads as the name followed by (2); a
// negative index marks a control outside any array.
std::string Described(const platform::Control* hit) {
  if (hit == nullptr) return "the frame";
  return hit->Index() < 0 ? hit->Name() : hit->Name() + "(" + std::to_string(hit->Index()) + ")";
}

// Only a window on screen takes the pointer.
void RequireShown(const platform::Form& f) {
  if (!f.Visible()) throw std::logic_error("form " + f.Name() + " is not shown");
}

}  // namespace

std::string CommandLine(const std::string& account, const std::string& host, int port) {
  // Joins the fields with '$' in a fixed order; only the account, host and port vary, and every
  // other field is a fixed literal.
  return account + "$key123$" + host + "$" + std::to_string(port) + "$一号桌$0$$0$$$0$$$1$0$";
}

// host is declared before client, so it exists when the client is built on it; c refers to the
// object client owns, and mainEvents and mainInput are initialised after c because they are
// declared after it. The lobby window is added before any start-up runs.
ClientTest::ClientTest() : client(std::make_unique<Client>(host)), c(*client) {
  host.lobby.windows.insert("VorelLodge");
}

void ClientTest::Start(const std::string& commandLine) {
  // Start-up runs inside host.Run; the command line is captured by reference and used only during
  // the call.
  host.Run([&] { session::Form_Load(c, commandLine); });
}

void ClientTest::StartLoggedIn() {
  Start();
  // The login frame is pushed only after 250 ms of host time, and 100 ms more follow so the client
  // has host time to handle it.
  Advance(250);
  Push(FrameBuilder(18).v(3, 1).v(1, 8).key(0x12, 0x34));
  Advance(100);
}

void ClientTest::Push(const wire::Frame& frame) {
  host.socket.Deliver(frame);
}

void ClientTest::Push(std::span<const std::uint8_t> bytes) {
  host.socket.Deliver(bytes);
}

std::vector<int> ClientTest::SentCommands() const {
  std::vector<int> out;
  // Takes the command byte at wire::kOffCmd of each sent frame, in send order.
  for (const auto& f : Sent()) out.push_back(f[wire::kOffCmd]);
  return out;
}

void ClientTest::ClickMain(std::string_view control, int index) {
  // The host hit-tests the named control in the main window and delivers the event to mainEvents;
  // index -1 means a control outside any array.
  host.Click({&c.MainForm, &mainEvents}, control, index);
}

void ClientTest::MouseMoveMain(std::string_view control, int index) {
  host.MouseMove({&c.MainForm, &mainEvents}, control, index);
}

void ClientTest::KeyMain(int keyCode, int shift) {
  host.KeyDown({&c.MainForm, &mainEvents}, keyCode, shift);
}

void ClientTest::PressMain(platform::Point p, int button) {
  RequireShown(c.MainForm);
  // The press result is discarded; each pointer call first requires a visible form, then feeds
  // mainInput inside host.Run.
  host.Run([&] { static_cast<void>(mainInput.Press(p.x, p.y, button, 0)); });
}

void ClientTest::MoveMain(platform::Point p, int buttons) {
  RequireShown(c.MainForm);
  host.Run([&] { mainInput.Move(p.x, p.y, buttons, 0); });
}

void ClientTest::ReleaseMain(platform::Point p, int button) {
  RequireShown(c.MainForm);
  host.Run([&] { mainInput.Release(p.x, p.y, button, 0); });
}

void ClientTest::ClickMainAt(platform::Point p, int button) {
  // Press and release share one point, so the control captured by the press also receives the
  // release.
  PressMain(p, button);
  ReleaseMain(p, button);
}

platform::Point ClientTest::OnTable(int x, int y) const {
  // Pic1's left and top turn table pixels into window pixels, e.g. table point (10, 20) with Pic1
  // at (30, 40) gives (40, 60). EXPECT_EQ records a failure without stopping, so the point is
  // still returned.
  const platform::Point p{c.MainForm.Pic1.Left() + x, c.MainForm.Pic1.Top() + y};
  const platform::Control* hit = c.MainForm.HitTest(p.x, p.y);
  EXPECT_EQ(hit, &c.MainForm.Pic1)
      << "table point " << x << "," << y << " is covered by " << Described(hit);
  return p;
}

platform::Point ClientTest::Middle(const platform::Control& ctl) const {
  const platform::Rect r = c.MainForm.WindowBounds(ctl);
  // Integer halves of the window bounds, e.g. a control at left 10 with width 25 gives x 22.
  const platform::Point p{r.left + r.width / 2, r.top + r.height / 2};
  const platform::Control* hit = c.MainForm.HitTest(p.x, p.y);
  EXPECT_EQ(hit, &ctl) << Described(&ctl) << " cannot be reached by the pointer: " << Described(hit)
                       << " is there";
  return p;
}

}  // namespace qtest
