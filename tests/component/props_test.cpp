// The prop plug-in bridge with a fake plug-in: start and refusal, every kind of pending item,
// forwarding, shut-down, the held prop frames, the chest game after a hand and the prop lines of
// the score sheet.
#include <gtest/gtest.h>

#include <algorithm>

#include "props/chests.h"
#include "props/props.h"
#include "score/score.h"
#include "seating_fixture.h"
#include "session/control_bar.h"
#include "session/program.h"
#include "session/seat_common.h"
#include "session/table_reset.h"
#include "support/fake_plugin.h"
#include "ui/ui.h"

namespace qtest {
namespace {

// Fixture whose factory hands every created plug-in the shared record, so the record counts
// creations and releases and logs calls across restarts of the plug-in.
class PropsTest : public SeatingTest {
 protected:
  void SetUp() override {
    // The lambda captures a copy of the shared pointer, so all plug-ins the client creates report
    // into the same record.
    host.propPlugin = [r = rec] { return std::make_unique<FakePlugin>(r); };
    SeatingTest::SetUp();
  }

  // Seats the table; the plug-in starts with the own player's frame.
  void Seat() {
    SeatTable();
    // Counts the three other seats as seated, on top of what SeatTable leaves.
    c.disp.SeatedOthers = 3;
  }

  std::vector<std::string> PluginLog() const { return host.LogDetails("plugin"); }
  int Refusals() const {
    int n = 0;
    // rfind with position 0 only matches at the start, so this counts log lines that begin with
    // "refused:".
    for (const auto& l : PluginLog()) n += l.rfind("refused:", 0) == 0 ? 1 : 0;
    return n;
  }

  // Items pushed here are what the fake plug-in offers the client as pending work, and the client
  // takes them off this list as it serves them.
  void Offer(platform::PropSendItem item) { rec->items.push_back(std::move(item)); }

  // Kinds as the cases use them: 0 a history line, 1 a label, 2 a frame to send, 3 a whisper seat,
  // 4 a key, 5 a player card.
  static platform::PropSendItem Item(int kind, std::string text = {},
                                     std::vector<std::int32_t> numbers = {},
                                     std::vector<std::int32_t> style = {}) {
    platform::PropSendItem i;
    i.Kind = kind;
    i.Text = std::move(text);
    i.Numbers = std::move(numbers);
    i.Style = std::move(style);
    return i;
  }

  static platform::PropSendItem FrameItem(const wire::Frame& f, std::size_t length = 272) {
    platform::PropSendItem i;
    i.Kind = 2;
    // Copies at most length bytes and then pads or cuts to length. With 100 the frame is cut short
    // and with 300 it is padded, and both differ from the default 272.
    i.Frame.assign(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(
                                              std::min<std::size_t>(length, f.size())));
    i.Frame.resize(length);
    return i;
  }

  // The hand's result is complete; with announced scores from command 46 when asked.
  void ResultIn(bool announced, bool draw = false) {
    if (announced) Feed({FrameBuilder(46)});
    props::ResultComplete(c.propsCtx, draw);
  }

  std::shared_ptr<FakePluginRecord> rec = std::make_shared<FakePluginRecord>();
};

// ---- Start ----

TEST_F(PropsTest, StartOutcomes) {
  // state is the expected plug-in state and released the expected number of released plug-in
  // objects.
  struct Case {
    const char* name;
    bool library;
    bool startOk;
    bool chests;
    int chestWidth;
    int state;
    int released;
  };
  // States -1 (no library), 0 (refused), 1 (running without chests) and 2 (running with chests). A
  // chest width of 0 drops a running plug-in back to state 1.
  const Case cases[] = {
      {"no library", false, true, true, 80, -1, 0},
      {"refuses to start", true, false, true, 80, 0, 4},
      {"running", true, true, false, 80, 1, 0},
      {"running with chests", true, true, true, 80, 2, 0},
      {"chest tables out of range", true, true, true, 0, 1, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case builds its own host and client, so the fixture's record and client take no part in
    // it.
    vhost::VirtualHost h;
    auto r = std::make_shared<FakePluginRecord>();
    r->startOk = k.startOk;
    r->chests = k.chests;
    r->tables.ChestSize[0] = k.chestWidth;
    if (k.library) h.propPlugin = [r] { return std::make_unique<FakePlugin>(r); };
    h.lobby.windows.insert("VorelLodge");
    Client cl(h);
    h.Run([&] { session::Form_Load(cl, CommandLine()); });
    h.Advance(250);
    // A successful login, then one player frame per seat; each frame is a chance to start the
    // plug-in.
    h.socket.Deliver(FrameBuilder(18).v(3, 1).v(1, 8).frame());
    for (const auto& p : Table()) h.socket.Deliver(PlayerFrame(p).frame());
    h.Advance(600);
    EXPECT_EQ(cl.props.Prop_GameDllState, k.state);
    EXPECT_EQ(r->released, k.released);
    if (k.startOk) {
      // While it starts, at most one object is created; a refusing one is created and released
      // again for each of the four player frames.
      EXPECT_LE(r->created, 1) << "the library is loaded once";
    } else {
      EXPECT_EQ(r->created, 4) << "each player's frame asks a refusing plug-in again";
    }
    EXPECT_TRUE(cl.MainForm.Bank.Visible());
    const auto log = h.LogDetails("plugin");
    if (!k.library) {
      EXPECT_EQ(log, std::vector<std::string>{"no plug-in library"});
    }
    if (k.state > 0) {
      EXPECT_TRUE(cl.props.PropReady);
      // A running plug-in hears of each of the four players once, and Initdll with the user name
      // and key comes before any other call.
      EXPECT_EQ(std::count_if(r->calls.begin(), r->calls.end(),
                              [](const std::string& l) { return l.rfind("SetUserinfo", 0) == 0; }),
                4);
      EXPECT_EQ(r->calls.front(), "Initdll alice key123");
      EXPECT_EQ(r->scaleSeen, 1);
    } else {
      EXPECT_FALSE(cl.props.PropReady);
      EXPECT_FALSE(std::any_of(r->calls.begin(), r->calls.end(), [](const std::string& l) {
        return l.rfind("SetUserinfo", 0) == 0;
      }));
    }
  }
}

TEST_F(PropsTest, ChestsArePreparedHiddenFromTheTables) {
  Seat();
  ASSERT_EQ(c.props.Prop_GameDllState, 2);
  // All fifteen chest images are prepared with picture 5001 and the plug-in's chest width of 80,
  // but none is shown yet.
  for (int i = 0; i < 15; ++i) {
    EXPECT_FALSE(c.MainForm.ImgProp(i).Visible());
    EXPECT_EQ(c.MainForm.ImgProp(i).Picture(), 5001);
    EXPECT_EQ(c.MainForm.ImgProp(i).Width(), 80);
  }
}

// A plug-in that refuses to start is released and asked again when the player next sits down.
TEST_F(PropsTest, ARefusedStartIsTriedAgainAtTheNextSeating) {
  rec->startOk = false;
  Seat();
  EXPECT_EQ(c.props.Prop_GameDllState, 0);
  // After a refusal the object is released and the client holds no plug-in.
  EXPECT_EQ(c.props.Plugin, nullptr);
  EXPECT_EQ(rec->released, rec->created);
  EXPECT_FALSE(c.props.PropReady);

  rec->startOk = true;
  const int created = rec->created;
  // The next player frame creates a new object and calls Initdll once more, which brings the
  // plug-in up with chests.
  Feed({PlayerFrame(Table()[1])});
  EXPECT_EQ(rec->created, created + 1) << "a new object";
  EXPECT_EQ(rec->Count("Initdll alice key123"), created + 1);
  EXPECT_EQ(c.props.Prop_GameDllState, 2);
  EXPECT_TRUE(c.props.PropReady);
}

// A refused SetUserinfo exits the plug-in with mode 0, sets state -1 and never calls Initdll
// again.
TEST_F(PropsTest, SetUserinfoRefusalSwitchesThePlugInOffForTheRun) {
  rec->userOk = false;
  Seat();
  EXPECT_EQ(c.props.Prop_GameDllState, -1);
  EXPECT_EQ(rec->exitModes, std::vector<int>{0});
  EXPECT_EQ(rec->Count("Initdll alice key123"), 1);
}

// ---- Pending items ----

// The plug-in's player card (its F5) beside an open score sheet: it leaves the sheet free, and
// a click on the card puts it away.
TEST_F(PropsTest, ThePlayerCardBesideTheSheetLeavesItFreeAndClosesWithAClick) {
  Seat();
  // Puts the score sheet on screen first, so the card must find room beside it.
  host.Run([&] { score::CentreOverTable(c.scoreCtx, true, true); });
  ASSERT_TRUE(host.Shown("Score"));
  Offer(Item(5, {}, {0}));
  Advance(100);
  ASSERT_TRUE(host.Shown("Information"));
  const auto& a = c.Information.Geometry();
  const auto& b = c.Score.Geometry();
  // This is the usual overlap test of two rectangles; it must be false for the card and the sheet.
  EXPECT_FALSE(a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height)
      << "the card at " << a.left << "," << a.top << " " << a.width << "x" << a.height
      << " covers the sheet at " << b.left << "," << b.top << " " << b.width << "x" << b.height;
  // A click on the card's first caption hides the card and leaves the sheet up.
  host.Click("Information", "Inf", 0);
  EXPECT_FALSE(host.Shown("Information"));
  EXPECT_TRUE(host.Shown("Score")) << "only the card goes";
}

TEST_F(PropsTest, EveryKindOfPendingItemIsCarriedOut) {
  Seat();
  // Command 30 sets the session key that queued frames carry from byte 260 on.
  Feed({FrameBuilder(30).key(0x56, 0x78)});
  Offer(Item(0, "道具到账"));
  Offer(FrameItem(FrameBuilder(45).seat(4).v(0, 77)));
  Offer(Item(3, "2"));
  // Card number 3 shows the right seat's player, while whisper text "2" aims at the opposite seat.
  Offer(Item(5, {}, {3}));
  // Key 112 reaches the plug-in and also works as the boss key on the table.
  Offer(Item(4, {}, {112}));
  Advance(100);
  EXPECT_TRUE(InHistory("道具到账"));
  EXPECT_EQ(c.chat.WhisperTarget, c.table.Hand[2].SeatBit) << "whispers to the opposite seat";
  EXPECT_EQ(c.MainForm.Chat.Text(), "你对" + c.table.Player[2].NickName + "说: ");
  ASSERT_FALSE(c.table.Player[3].NickName.empty());
  EXPECT_EQ(c.Information.Inf(0).Caption(), c.table.Player[3].NickName) << "the right seat's card";
  EXPECT_TRUE(rec->Called("SetKeyDown 112")) << "a key press on the table reaches the plug-in";
  EXPECT_TRUE(c.table.BossMode) << "F1 pressed for the plug-in is the boss key";
  const auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  const auto& f = sent.back();
  EXPECT_EQ(f[3], 45);
  // The value sits big-endian in bytes 8 and 9: 77 = 0 * 256 + 77.
  EXPECT_EQ(f[8] * 256 + f[9], 77);
  EXPECT_EQ(f[260], 0x56) << "queued frames carry the session key";
  EXPECT_EQ(Refusals(), 0);
}

TEST_F(PropsTest, LabelItemPlacesTheLabelAndHidesItAfterItsTicks) {
  Seat();
  // The four numbers come back as bounds {200, 100, 300, 40}. In the style, 100 and 3 give three
  // ticks of 100 ms, 14 the font size, 255 the colour and 2 centred alignment.
  Offer(Item(1, "欢迎使用道具", {300, 40, 200, 100}, {100, 3, 14, 255, 2}));
  Advance(50);
  const auto& lb = c.MainForm.LbProp;
  EXPECT_TRUE(lb.Visible());
  EXPECT_EQ(lb.Caption(), "欢迎使用道具");
  EXPECT_EQ(lb.Bounds(), (platform::Rect{200, 100, 300, 40}));
  EXPECT_EQ(lb.FontSize(), 14);
  EXPECT_EQ(lb.ForeColor(), 0xFF0000U) << "colour number 255 is red";
  EXPECT_EQ(lb.Alignment(), platform::Align::Center);
  // At 250 ms the label still shows; by 350 ms it is hidden and its caption cleared.
  Advance(200);
  EXPECT_TRUE(lb.Visible()) << "three ticks of 100 ms";
  Advance(100);
  EXPECT_FALSE(lb.Visible());
  EXPECT_EQ(lb.Caption(), "");
}

TEST_F(PropsTest, BadItemsAreRefusedWithALogLine) {
  Seat();
  const auto sentBefore = Sent().size();
  // Frame lengths other than 272, unknown kinds 9 and -1, whisper seats "7", "1x" and "", a key
  // with no number, card numbers 4 and -1, and labels with three numbers, empty text or width
  // 5000.
  const std::vector<platform::PropSendItem> bad = {
      FrameItem(FrameBuilder(45), 100),
      FrameItem(FrameBuilder(45), 300),
      Item(9, "x"),
      Item(-1),
      Item(3, "7"),
      Item(3, "1x"),
      Item(3, ""),
      Item(4, {}, {}),
      Item(5, {}, {4}),
      Item(5, {}, {-1}),
      Item(1, "只有三个数", {1, 2, 3}),
      Item(1, "", {300, 40, 200, 100}),
      Item(1, "太大", {5000, 40, 200, 100}),
  };
  for (const auto& i : bad) Offer(i);
  Advance(100);
  // Each bad item yields one refusal line, and none of them sends a frame or changes the label,
  // the chat or the card.
  EXPECT_EQ(Refusals(), static_cast<int>(bad.size()));
  EXPECT_EQ(Sent().size(), sentBefore);
  EXPECT_FALSE(c.MainForm.LbProp.Visible());
  EXPECT_EQ(c.chat.WhisperTarget, 0);
  EXPECT_EQ(c.MainForm.Chat.Text(), "");
  EXPECT_FALSE(c.Information.Visible());
}

// Of 40 queued items, 16 are served in the first 50 ms and the rest within the next 100 ms.
TEST_F(PropsTest, AFloodOfItemsIsServedAFewPerTick) {
  Seat();
  for (int i = 0; i < 40; ++i) Offer(Item(0, "m" + std::to_string(i)));
  Advance(50);
  EXPECT_EQ(rec->items.size(), 24U);
  Advance(100);
  EXPECT_TRUE(rec->items.empty());
}

// ---- Forwarding ----

TEST_F(PropsTest, FramesAndEventsReachThePlugIn) {
  Seat();
  // Commands 44, 45, 8 and 19 each reach Rec_MSG, and the frame forwarded last is 272 bytes long.
  Feed({FrameBuilder(44), FrameBuilder(45), FrameBuilder(8),
        FrameBuilder(19).seat(2).u32be(236, 260)});
  for (const char* call : {"Rec_MSG 44", "Rec_MSG 45", "Rec_MSG 8", "Rec_MSG 19"}) {
    EXPECT_TRUE(rec->Called(call)) << call;
  }
  ASSERT_FALSE(rec->frames.empty());
  EXPECT_EQ(rec->frames.back().size(), 272U);

  // The bank image gives bank state 0, and control button 7 gives state 2.
  ClickMain("Bank");
  EXPECT_TRUE(rec->Called("setbankstate 0"));
  ClickMain("AnNiu", 7);
  EXPECT_TRUE(rec->Called("setbankstate 2"));
  props::FixBuffPos(c.propsCtx);
  EXPECT_TRUE(rec->Called("FixBuffPos"));
}

// ---- Shut-down ----

TEST_F(PropsTest, ShutDownKeepsTheObjectAndTheNextPlayerFrameStartsItAgain) {
  Seat();
  Offer(Item(1, "标签", {300, 40, 200, 100}));
  Advance(60);
  // Command 22 closes the table; after the 2.2 s that follow, the plug-in has exited with mode 0
  // and is set inactive, but its object is kept.
  Feed({FrameBuilder(22).text(16, "本桌已关闭")});
  Advance(2200);
  EXPECT_EQ(rec->exitModes, std::vector<int>{0});
  EXPECT_EQ(c.props.Prop_GameDllState, 0);
  EXPECT_FALSE(c.props.PropReady);
  EXPECT_FALSE(c.MainForm.LbProp.Visible());
  EXPECT_EQ(rec->released, 0);

  // A player frame starts the kept object again: there is still one creation, and Initdll has now
  // been called twice.
  Feed({PlayerFrame(Table()[1])});
  EXPECT_EQ(c.props.Prop_GameDllState, 2);
  EXPECT_EQ(rec->created, 1) << "the object is reused";
  EXPECT_EQ(rec->Count("Initdll alice key123"), 2);

  props::Shutdown(c.propsCtx, 1);
  EXPECT_EQ(rec->exitModes, (std::vector<int>{0, 1}));
  // Shutdown calls exit only while the plug-in is active, so this second call adds no exit mode.
  props::Shutdown(c.propsCtx, 1);
  EXPECT_EQ(rec->exitModes.size(), 2U) << "only while active";
}

// ---- Held prop frames ----

TEST_F(PropsTest, PlugInReadyFramesAreHeldAfterTheResultUntilTheNextHand) {
  Seat();
  // With both hold flags set, the two kind-2 frames are stored in HeldFrameA and HeldFrameB
  // instead of going out.
  c.net.HoldReadyA = true;
  c.net.HoldReadyB = true;
  const auto before = Sent().size();
  Offer(FrameItem(FrameBuilder(45).seat(1).v(0, 1035)));
  Offer(FrameItem(FrameBuilder(45).seat(1).v(0, 3090)));
  Advance(200);
  EXPECT_EQ(Sent().size(), before);
  EXPECT_EQ(c.net.HeldFrameA[3], 45);
  EXPECT_EQ(c.net.HeldFrameB[3], 45);

  // The hand-start frame releases the held frames in order, each sent for the own seat 4 (byte 6)
  // even though the frame named seat 1.
  Feed({FrameBuilder(4).seat(1).v(0, 1).v(1, 1).v(2, 1).v(3, 1)});
  Advance(200);
  std::vector<int> values;
  const auto sent = Sent();
  for (std::size_t i = before; i < sent.size(); ++i) {
    const auto& f = sent[i];
    if (f[3] != 45) continue;
    EXPECT_EQ(f[6], 4) << "sent for the own seat";
    values.push_back(f[8] * 256 + f[9]);
  }
  EXPECT_EQ(values, (std::vector<int>{1035, 3090}));
}

// ---- The prop step and the chests ----

TEST_F(PropsTest, WithoutAnnouncedScoresTheSheetShowsAtOnce) {
  Seat();
  ResultIn(false);
  // Without announced scores, InitShowEnd runs at once and the sheet follows within 50 ms; the
  // draw flag passes through to the second sheet.
  EXPECT_EQ(rec->Count("InitShowEnd"), 1);
  Advance(50);
  EXPECT_EQ(Sheets(), 1);
  EXPECT_FALSE(LastSheetIsADraw());
  EXPECT_TRUE(rec->Called("InitShowNext 0"));

  ResultIn(false, /*draw=*/true);
  Advance(50);
  EXPECT_EQ(Sheets(), 2);
  EXPECT_TRUE(LastSheetIsADraw());
}

// A hand nobody won still pays the chests: the draw sheet lists the plug-in's lines as they are
// (no colour read) and the prize is the hand's score, in the sheet, the history and the gold.
TEST_F(PropsTest, TheDrawSheetCarriesPropLinesAndPrizes) {
  rec->chests = false;
  Seat();
  const double gold = c.table.Player[0].Gold;
  ResultIn(true, /*draw=*/true);
  rec->scores.PropScore = {25, 0, 0, 0};
  // The draw sheet lists the line as it stands, its trailing eight digits included, and leaves the
  // column black. The prize of 25 goes to the final score, the gold and the running score.
  rec->scores.PropScoreText[0] = "幸运宝箱00000255";
  rec->scoresReady = true;
  Advance(50);
  ASSERT_EQ(Sheets(), 1);
  ASSERT_TRUE(LastSheetIsADraw());
  const auto& col = c.Score.State(0).Items();
  EXPECT_NE(std::find(col.begin(), col.end(), "幸运宝箱00000255"), col.end());
  EXPECT_EQ(c.Score.State(0).ForeColor(), 0x000000U) << "no colour read on the draw sheet";
  EXPECT_EQ(c.Score.State(4).Items().back(), "最终分：25金币");
  EXPECT_EQ(c.Score.State(5).Items().back(), "最终分：0金币");
  EXPECT_EQ(c.table.Player[0].Gold, gold + 25);
  EXPECT_EQ(c.score.RunningScore[0], 25);
}

// The others may all be ready before the chests are opened: the hand's results stay for the
// sheet the prop step shows later.
TEST_F(PropsTest, OthersReadyDuringThePropStepKeepTheResultsForTheSheet) {
  Seat();
  c.disp.PlayedHand = 1;
  c.table.Hand[1].HandResult = -60;
  ResultIn(true);
  for (int p = 1; p <= 3; ++p) c.MainForm.OK(p).SetVisible(true);
  // With the other three ready, the reset still keeps the seat's result, both while the scores are
  // awaited and while the chest game runs.
  session::ResetWhenOthersReady(c);
  EXPECT_EQ(c.table.Hand[1].HandResult, -60) << "waiting for the scores";
  rec->scores.PropScore = {120, 0, 0, 0};
  rec->scores.ChestTitle = {"幸运宝箱", "", "", ""};
  rec->scoresReady = true;
  Advance(50);
  ASSERT_TRUE(c.props.ChestGameOn);
  session::ResetWhenOthersReady(c);
  EXPECT_EQ(c.table.Hand[1].HandResult, -60) << "during the chest game";
  EXPECT_FALSE(c.disp.TableResetDone);
}

TEST_F(PropsTest, AnnouncedScoresWaitForThePlugInThenGiveUpAfterTenSeconds) {
  Seat();
  ResultIn(true);
  // Nothing shows after 5 s; by 10.1 s the sheet appears without prop scores and a log line
  // records it.
  Advance(5000);
  EXPECT_EQ(Sheets(), 0);
  Advance(5100);
  EXPECT_EQ(Sheets(), 1);
  EXPECT_TRUE(host.HasLog("plugin", "no prop scores after 10 s; the sheet shows without them"));
}

TEST_F(PropsTest, ScoresWithoutChestsShowTheSheet) {
  rec->chests = false;
  Seat();
  ResultIn(true);
  rec->scores.PropScore = {30, 0, 0, 0};
  rec->scores.ChestTitle[0] = "宝箱";
  rec->scoresReady = true;
  Advance(50);
  EXPECT_EQ(Sheets(), 1);
  EXPECT_FALSE(c.MainForm.ImgProp(0).Visible());
  // Taking the prop score for the sheet sets it back to 0, while the 30 still counts in the
  // running score.
  EXPECT_EQ(c.props.PropScore[0], 0) << "taken by the sheet";
  EXPECT_EQ(c.score.RunningScore[0], 30) << "the prize counts in the session score";
}

TEST_F(PropsTest, OwnChestsCountDownAndARandomChestOpensAtZero) {
  Seat();
  ResultIn(true);
  rec->scores.PropScore = {120, 0, 0, -40};
  // Only the own seat (120) and the right seat (-40) have chest titles. The part of the chest line
  // after "|" goes to the history.
  rec->scores.ChestTitle = {"幸运宝箱", "", "", "破财"};
  rec->scores.ChestLines = {"获得120金币|恭喜", "", "", ""};
  rec->scoresReady = true;
  Advance(50);
  // The own seat's chests fill images 0 to 4 and take clicks; image 5 stays hidden because the
  // right seat's chests are not laid out here.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(c.MainForm.ImgProp(i).Visible());
    EXPECT_TRUE(c.MainForm.ImgProp(i).Enabled()) << "own chests take clicks";
  }
  EXPECT_FALSE(c.MainForm.ImgProp(5).Visible());
  const auto& lb = c.MainForm.LbProp;
  EXPECT_EQ(lb.Caption(), "5\n请选择一个宝箱打开");
  // 14 pixels per display unit: nine double-byte characters.
  EXPECT_EQ(lb.Width(), 14 * 18);
  EXPECT_EQ(lb.Left(), 512 - 14 * 9);

  Advance(4 * 1000);
  EXPECT_EQ(lb.Caption(), "1\n请选择一个宝箱打开");
  EXPECT_EQ(c.props.ChestChoice[0], -1);
  Advance(1000);
  // At zero the client picks a chest in 0..4 for the player, starts the animation with ShowGif 1 1
  // and hides the chests.
  EXPECT_GE(c.props.ChestChoice[0], 0) << "opened for the player at 0";
  EXPECT_LE(c.props.ChestChoice[0], 4);
  EXPECT_TRUE(rec->Called("ShowGif 1 1"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.MainForm.ImgProp(i).Visible());

  // One second later the animation stops, the sheet shows and the history gets both prizes and the
  // line after "|".
  Advance(1000);
  EXPECT_TRUE(rec->Called("ShowGif 1 0"));
  EXPECT_EQ(Sheets(), 1);
  EXPECT_TRUE(rec->Called("InitShowNext 0"));
  EXPECT_TRUE(InHistory("幸运宝箱 120金币"));
  EXPECT_TRUE(InHistory("破财     -40金币"));
  EXPECT_TRUE(InHistory("恭喜"));
  Advance(1100);
  EXPECT_FALSE(lb.Visible()) << "the label goes a second after the sheet";
}

TEST_F(PropsTest, AClickOpensTheChosenChestOnce) {
  Seat();
  ResultIn(true);
  rec->scores.PropScore = {10, 0, 0, 0};
  rec->scores.ChestTitle[0] = "宝箱";
  rec->scoresReady = true;
  Advance(50);
  ClickMain("ImgProp", 2);
  EXPECT_EQ(c.props.ChestChoice[0], 2);
  EXPECT_TRUE(c.props.ChestChosen);
  EXPECT_FALSE(c.MainForm.ImgProp(3).Visible()) << "the other chests left the table";
  // A click already on its way to another chest meets the procedure's own guard.
  host.Run([&] { props::ImgProp_Click(c.propsCtx, 3); });
  EXPECT_EQ(c.props.ChestChoice[0], 2) << "one chest per hand";
  EXPECT_EQ(rec->Count("ShowGif 1 1"), 1);
  Advance(2000);
  EXPECT_EQ(Sheets(), 1);
}

// The clock stays where the last prompt put it and counts the next hand down while the
// chests are open: the waiting text must not lie under it.
TEST_F(PropsTest, TheWaitingTextStandsClearOfTheClock) {
  Seat();
  // For each seat, command 6 with byte 100 set to 10 places the clock beside that seat before the
  // chest game starts.
  for (int seat : {2, 1}) {  // the left seat's clock, then the opposite seat's
    Feed({FrameBuilder(6).seat(seat).byte(100, 10)});
    ResultIn(true);
    rec->scores.PropScore = {0, 50, 0, 20};
    rec->scores.ChestTitle = {"", "宝箱", "", "宝箱"};
    rec->scoresReady = true;
    Advance(50);
    const auto& lb = c.MainForm.LbProp;
    ASSERT_EQ(lb.Caption(), "5\n请等待其他玩家打开宝箱");
    const auto& a = lb.Bounds();
    const auto& b = c.MainForm.Time_Img.Bounds();
    EXPECT_FALSE(a.left < b.left + b.width && b.left < a.left + a.width &&
                 a.top < b.top + b.height && b.top < a.top + a.height)
        << "seat " << seat << ": the clock at " << b.left << "," << b.top << " covers the text";
    // Waiting out the chest game and clearing scoresReady lets the next round start from a fresh
    // result.
    Advance(8000);
    rec->scoresReady = false;
  }
}

TEST_F(PropsTest, WithoutOwnChestsTheOthersChestsOpenAtTwoSeconds) {
  Seat();
  ResultIn(true);
  rec->scores.PropScore = {0, 50, 0, 20};
  rec->scores.ChestTitle = {"", "宝箱", "", "宝箱"};
  rec->scoresReady = true;
  Advance(50);
  // Seats 1 and 3 have chests: seat 1 takes images 0 to 4 and seat 3 images 5 to 9. They take no
  // clicks, and their choices are already picked within those ranges.
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(c.MainForm.ImgProp(i).Visible()) << i;
    EXPECT_FALSE(c.MainForm.ImgProp(i).Enabled()) << "others' chests take no clicks";
  }
  EXPECT_FALSE(c.MainForm.ImgProp(10).Visible());
  EXPECT_EQ(c.MainForm.LbProp.Caption(), "5\n请等待其他玩家打开宝箱");
  const int choice1 = c.props.ChestChoice[1];
  const int choice3 = c.props.ChestChoice[3];
  EXPECT_TRUE(choice1 >= 0 && choice1 <= 4) << choice1;
  EXPECT_TRUE(choice3 >= 5 && choice3 <= 9) << choice3;
  // At 2 s the count reads 3 and the chosen chest shows. At 3 s it goes and the animation starts,
  // and at 4 s the sheet comes.
  Advance(2000);
  EXPECT_EQ(c.MainForm.LbProp.Caption(), "3\n请等待玩家打开宝箱");
  EXPECT_TRUE(c.MainForm.ImgProp(choice1).Visible());
  Advance(1000);
  EXPECT_FALSE(c.MainForm.ImgProp(choice1).Visible());
  EXPECT_TRUE(rec->Called("ShowGif 1 1"));
  Advance(1000);
  EXPECT_EQ(Sheets(), 1);
}

TEST_F(PropsTest, NoChestInfoShowsTheSheetWithoutAGame) {
  Seat();
  ResultIn(true);
  // A prop score with no chest title skips the chest game and shows the sheet at once.
  rec->scores.PropScore = {5, 0, 0, 0};
  rec->scoresReady = true;
  Advance(50);
  EXPECT_EQ(Sheets(), 1);
  EXPECT_FALSE(c.MainForm.ImgProp(0).Visible());
}

TEST_F(PropsTest, ShutDownDuringTheChestGameHidesItAndTheSheetStillComes) {
  Seat();
  ResultIn(true);
  rec->scores.ChestTitle[0] = "宝箱";
  rec->scoresReady = true;
  Advance(50);
  ASSERT_TRUE(c.MainForm.ImgProp(0).Visible());
  // Shutdown hides all fifteen chest images and the label at once, and the sheet still comes
  // within 6 s.
  props::Shutdown(c.propsCtx);
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(c.MainForm.ImgProp(i).Visible());
  EXPECT_FALSE(c.MainForm.LbProp.Visible());
  Advance(6000);
  EXPECT_EQ(Sheets(), 1);
}

// ---- Prop lines on the score sheet ----

TEST_F(PropsTest, PropLinesOnTheSheet) {
  struct Case {
    const char* name;
    const char* text;
    bool withColour;
    std::vector<std::string> items;
    std::uint32_t colour;
  };
  // Colour numbers map like a Windows COLORREF: 255 gives red 0xFF0000, 65280 gives 0x00FF00, and
  // 12345678 = 0xBC614E gives 0x4E61BC. 99999999 exceeds 0xFFFFFF, so the column keeps 0x123456.
  const Case cases[] = {
      {"colour 255 turns the column red",
       "道具加分+30  00000255",
       true,
       {"", "道具加分+30  ", ""},
       0xFF0000},
      {"the last line's colour wins",
       "甲00000255|乙00065280",
       true,
       {"", "甲", "乙", ""},
       0x00FF00},
      {"short parts are kept whole", "abc", true, {"", "abc", ""}, 0x000000},
      {"eight characters leave nothing", "12345678", true, {"", "", ""}, 0x4E61BC},
      {"a colour beyond 24 bits is ignored", "x99999999", true, {"", "x", ""}, 0x123456},
      {"draw sheet lines stay whole", "甲00000255", false, {"", "甲00000255", ""}, 0x123456},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    platform::Form form("Score");
    auto& column = form.Add(platform::ControlKind::ListBox, "State", 1, {});
    column.SetForeColor(0x123456);
    c.props.PropScoreText[1] = k.text;
    c.props.PropScore[1] = 25;
    // Each part split at "|" loses its last eight characters and becomes a line between two empty
    // lines. The call returns the score and clears both the score and the text.
    EXPECT_EQ(props::TakePropLines(c.props, 1, column, k.withColour), 25);
    EXPECT_EQ(column.Items(), k.items);
    EXPECT_EQ(column.ForeColor(), k.colour);
    EXPECT_EQ(c.props.PropScore[1], 0);
    EXPECT_TRUE(c.props.PropScoreText[1].empty());
  }
  platform::Form form("Score");
  auto& empty = form.Add(platform::ControlKind::ListBox, "State", 2, {});
  // A score with no text still returns -7 and adds no line to the column.
  c.props.PropScore[2] = -7;
  EXPECT_EQ(props::TakePropLines(c.props, 2, empty, true), -7)
      << "a score without lines still counts";
  EXPECT_TRUE(empty.Items().empty());
}

TEST(PropDisplayWidth, CountsDoubleByteCharactersTwice) {
  EXPECT_EQ(props::DisplayWidth("abc"), 3);
  // ASCII characters count 1 and each Chinese character 2: "宝箱ab" = 2 + 2 + 1 + 1 = 6.
  EXPECT_EQ(props::DisplayWidth("宝箱ab"), 6);
  EXPECT_EQ(props::DisplayWidth(""), 0);
}

// ---- Multipliers ----

class WealthTest : public SeatingTest {
 protected:
  void SeatWithWealth(const std::array<std::uint32_t, 4>& values) {
    SeatNames();
    auto players = Table();
    std::vector<wire::Frame> frames;
    for (std::size_t i = 0; i < players.size(); ++i) {
      // Each player frame carries its wealth value as a little-endian 32-bit number at byte 234
      // and a 1 at byte 238.
      frames.push_back(PlayerFrame(players[i]).u32le(234, values.at(i)).byte(238, 1));
    }
    Feed(frames);
  }
};

TEST_F(WealthTest, TheSmallestPositiveWealthValueIsShown) {
  // Positions: alice 0, carol 1, bob 2, dave 3.
  SeatWithWealth({0, 20, 5, 0});
  // The last frame's value decides whether a multiplier applies: give dave one too.
  Feed({PlayerFrame(Table()[3]).u32le(234, 40).byte(238, 1)});
  const auto& f = c.MainForm;
  EXPECT_EQ(f.lbwealth.Caption(), "5");
  EXPECT_TRUE(f.lbwealth.Visible());
  EXPECT_TRUE(f.Imgwealth.Visible());
  EXPECT_EQ(f.Imgwealth.ToolTipText(), "财富加倍 ×5");
  EXPECT_TRUE(f.lbfont(0).Visible());
  EXPECT_TRUE(f.lbfont(2).Visible());
  // A one-digit value uses font 18 at (56, 618); the three-digit 150 later uses font 13 at (52,
  // 622).
  EXPECT_EQ(f.lbwealth.FontSize(), 18);
  EXPECT_EQ(f.lbwealth.Left(), 56);
  EXPECT_EQ(f.lbwealth.Top(), 618);

  // Bob (5) leaves: the next smallest shows.
  Feed({FrameBuilder(21).text(16, "bob")});
  EXPECT_EQ(f.lbwealth.Caption(), "20");
  EXPECT_EQ(c.props.WealthValue[2], 0);
}

TEST_F(WealthTest, TableStatusUpdatesOrHidesTheMultiplier) {
  SeatWithWealth({0, 0, 0, 0});
  EXPECT_FALSE(c.MainForm.Imgwealth.Visible());
  // Command 16 carries its multiplier at byte 16, but the display stays off until a player frame
  // has brought a positive wealth value.
  Feed({FrameBuilder(16).v(3, 0).u32le(16, 150)});
  EXPECT_FALSE(c.MainForm.Imgwealth.Visible()) << "no multiplier: none appears";
  EXPECT_EQ(c.props.WealthMultiple, 0);

  Feed({PlayerFrame(Table()[3]).u32le(234, 3)});
  Feed({FrameBuilder(16).v(3, 0).u32le(16, 150)});
  EXPECT_EQ(c.props.WealthMultiple, 150);
  EXPECT_EQ(c.MainForm.lbwealth.Caption(), "150");
  EXPECT_EQ(c.MainForm.lbwealth.FontSize(), 13);
  EXPECT_EQ(c.MainForm.lbwealth.Left(), 52);
  EXPECT_EQ(c.MainForm.lbwealth.Top(), 622);
  EXPECT_TRUE(c.MainForm.Imgwealth.Visible());

  // Command 16 with value 2 set to 1 leaves the multiplier as it was.
  Feed({FrameBuilder(16).v(3, 0).v(2, 1).u32le(16, 9)});
  EXPECT_EQ(c.props.WealthMultiple, 150) << "value 2 = 1 leaves the multiplier alone";
}

TEST_F(WealthTest, AWealthValueBeyond31BitsIsARunTimeError) {
  SeatNames();
  // A value with the top bit set ends the program with a run-time error in command 20.
  Feed({PlayerFrame(Table()[1]).u32le(234, 0x80000000U)});
  EXPECT_TRUE(host.Ended());
  EXPECT_EQ(host.EndReason(), "run-time error in command 20");
}

TEST_F(WealthTest, DiceMultiplierTooltipAndHandStartCaption) {
  SeatWithWealth({7, 7, 7, 7});
  c.disp.SeatedOthers = 3;
  // Byte 18 set turns the dice multiplier on, and values 2 and 3 add up to it: 3 + 5 = 8. A hand
  // start without that byte turns it off and clears the tooltip.
  Feed({FrameBuilder(4).seat(1).v(0, 1).v(1, 1).v(2, 3).v(3, 5).byte(18, 1)});
  EXPECT_EQ(c.MainForm.lblDifen.Caption(), "8");
  EXPECT_EQ(c.MainForm.imgBeishu.ToolTipText(), "骰子加倍 ×8");
  EXPECT_EQ(c.MainForm.lblDifen.ToolTipText(), "骰子加倍 ×8");
  EXPECT_TRUE(c.props.DiceMultipleOn);
  EXPECT_EQ(c.props.WealthMultipleText, "7");
  EXPECT_TRUE(c.MainForm.Imgwealth.Visible());

  Feed({FrameBuilder(4).seat(1).v(0, 1).v(1, 1).v(2, 3).v(3, 5)});
  EXPECT_FALSE(c.props.DiceMultipleOn);
  EXPECT_EQ(c.MainForm.imgBeishu.ToolTipText(), "");
}

}  // namespace
}  // namespace qtest
