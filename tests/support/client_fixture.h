#pragma once
// A whole client on the virtual host with a fake socket and a fake lobby.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/cmdline.h"
#include "platform/form_input.h"
#include "platform/virtual/virtual_host.h"
#include "session/client.h"
#include "session/form_events.h"
#include "support/frame_builder.h"

namespace qtest {

// Fifteen fields, direct connection, no custom caption.
std::string CommandLine(const std::string& account = "alice", const std::string& host = "127.0.0.1",
                        int port = 7000);

class ClientTest : public ::testing::Test {
 protected:
  ClientTest();

  // Runs start-up with a command line; the program may end inside (see host.Ended()).
  void Start(const std::string& commandLine = CommandLine());
  // Start-up, connection and a successful login result.
  void StartLoggedIn();
  void Push(const wire::Frame& frame);
  void Push(std::span<const std::uint8_t> bytes);
  void Advance(std::int64_t ms) { host.Advance(ms); }
  // Frames the client has written to the socket so far.
  std::vector<wire::Frame> Sent() const { return SplitFrames(host.socket.sent); }
  std::vector<int> SentCommands() const;

  // The player's input to the table's own window, as the program's main window delivers it:
  // hit-tested in window pixels, so a hidden, disabled or covered control cannot be reached.
  void ClickMain(std::string_view control, int index = -1);
  void MouseMoveMain(std::string_view control, int index = -1);
  void KeyMain(int keyCode, int shift = 0);
  // The pointer at a window point; a press captures the mouse for its control until the release.
  void PressMain(platform::Point p, int button);
  void MoveMain(platform::Point p, int buttons = 0);
  void ReleaseMain(platform::Point p, int button);
  // A press and its release at one point.
  void ClickMainAt(platform::Point p, int button = platform::kLeftButton);
  // The middle of a control of the main window, in window pixels; fails the test when the
  // control is hidden or covered there.
  platform::Point Middle(const platform::Control& ctl) const;
  // The window point of a point of the table picture, given in table pixels; fails the test
  // when a control covers it.
  platform::Point OnTable(int x, int y) const;

  vhost::VirtualHost host;
  std::unique_ptr<Client> client;
  Client& c;
  session::MainFormEvents mainEvents{c};
  platform::FormInput mainInput{c.MainForm, mainEvents};
};

}  // namespace qtest
