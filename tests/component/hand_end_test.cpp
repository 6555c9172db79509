// The end of a hand: seat results, win details, the draw and score sheets, the fan list, the
// continue countdown, match records, the history and a departure held during the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/client_files.h"
#include "app/ini_file.h"
#include "platform/form_input.h"
#include "score/score.h"
#include "score/sheet_events.h"
#include "seating_fixture.h"
#include "session/control_bar.h"
#include "ui/ui.h"

namespace qtest {
namespace {

using Lines = std::vector<std::string>;

// Seat bits of the positions: alice (own) 4, carol 2, bob 1, dave 8.

FrameBuilder Result(int seat, std::int64_t amount, int signByte = 1) {
  // Builds a command-9 seat result: the seat bit, the sign flag at byte 11 and the amount as a
  // 64-bit little-endian value at byte 16. With the default flag 1 the amount stands as sent, and
  // with 0 it is negated. So Result(2, 20, 0) records -20 for carol, and Win uses this to make
  // alice +60 and every other seat -20.
  FrameBuilder f(9);
  f.seat(seat).byte(11, signByte).u64le(16, static_cast<std::uint64_t>(amount));
  return f;
}

// A command-17 frame: base gold, currency, rows 2.. as bytes 16.., the hand score.
struct Detail {
  // Seat bit 4 is alice, the own seat, so a Detail with no seat given describes the own player.
  int seat = 4;
  // Written as 16 bits at bytes 10-11, but only the low byte is read back. A base above 255 would
  // therefore not show as given.
  int base = 5;
  // 1 reads as 金币 and 2 as 金条 on the sheet, as SubtotalsMultipliersAndCurrency and the bars case
  // show.
  int currency = 1;
  // Row r lands at byte 16 + r - 2, so row 2 is byte 16, row 4 is byte 18 and row 47 is byte 61.
  // Each value is written as a single byte.
  std::vector<std::pair<int, int>> rows{};  // (row, value) for rows 2..47
  // Sent as a magnitude at byte 36 plus a flag, so -20 travels as 20 with byte 44 set to 2.
  std::int64_t score = 0;
  // Written at byte 45; the winner's title ends up as the Level caption of its position.
  std::string title = "雀士";
  // Left empty in most details; Win gives it only to the last frame of the group, where the sheet
  // shows it under the total.
  std::string winText{};
};

// Base gold at bytes 10-11 and currency at 14-15, each 16-bit big-endian.
FrameBuilder DetailFrame(const Detail& d) {
  // Assembles a command-17 detail frame from a Detail, field by field, at fixed byte offsets.
  FrameBuilder f(17);
  f.seat(d.seat)
      .byte(10, d.base >> 8)
      .byte(11, d.base & 0xFF)
      .byte(14, d.currency >> 8)
      .byte(15, d.currency & 0xFF);
  // Example: the pair (6, 2) writes the value 2 into byte 20.
  for (const auto& [row, value] : d.rows) f.byte(16 + row - 2, value);
  const std::uint64_t magnitude = static_cast<std::uint64_t>(d.score < 0 ? -d.score : d.score);
  f.u64le(36, magnitude);
  // A positive or zero score leaves byte 44 at 0, which the sheet reads as a plus sign.
  if (d.score < 0) f.byte(44, 2);
  f.text(45, d.title);
  // When winText is empty, byte 235 onwards is not written at all.
  if (!d.winText.empty()) f.text(235, d.winText);
  return f;
}

// Fixture for every hand-end test: a seated table of four with a hand already begun. Each test
// then feeds result and detail frames and reads the sheet, the history and the record file.
class HandEndTest : public SeatingTest {
 protected:
  void SetUp() override {
    SeatingTest::SetUp();
    SeatTable();
    // Three other seated players make a full table, so a result group is four frames, one per seat
    // bit 1, 2, 4 and 8.
    c.disp.SeatedOthers = 3;
    StartHand();
  }
  // A command-4 frame from seat bit 1. Feeding it starts a new hand and resets any result group
  // left incomplete, as AResultGroupCutShortIsDroppedWhenTheNextHandStarts checks.
  void StartHand() { Feed({FrameBuilder(4).seat(1).v(0, 3).v(1, 5).v(2, 3).v(3, 5)}); }
  // Four zero results make a draw. The draw sheet opens on the fourth frame and needs no detail
  // frames.
  void Draw() { Feed({Result(1, 0), Result(2, 0), Result(4, 0), Result(8, 0)}); }
  // Alice (own seat) wins 60 by self-draw; the others pay 20 each.
  void Win(std::vector<Detail> details = {}) {
    // The sign flag 0 on the three losers turns their 20 into -20, so the amounts sum to zero.
    Feed({Result(4, 60), Result(2, 20, 0), Result(1, 20, 0), Result(8, 20, 0)});
    if (details.empty()) {
      // The win text comes with the last detail of the group.
      details = {{.seat = 4, .rows = {{4, 64}, {6, 2}, {47, 1}}, .score = 60},
                 {.seat = 2, .score = -20},
                 {.seat = 1, .score = -20},
                 {.seat = 8, .score = -20, .winText = "恭喜"}};
    }
    // All four details go in a single Feed, so the sheet is built only once the whole group has
    // arrived.
    std::vector<wire::Frame> frames;
    for (const auto& d : details) frames.push_back(DetailFrame(d));
    Feed(frames);
  }
  // The record file is found through the client's host disk, and its location can change when the
  // program folder is read-only.
  std::string RecordPath() { return score::RecordFilePath(c.host.Disk()); }
  // Reads one key of the section "juNum:<hand>". Record(1, "name( 2 )") reads name( 2 ) under
  // [juNum:1], the name of position 2 in hand 1.
  std::string Record(int hand, const std::string& key) {
    app::classIniFile ini(host.files);
    ini.INIFileName(RecordPath());
    return ini.GetIniKey("juNum:" + std::to_string(hand), key);
  }
  // Positions 0-3 are the sheet's four columns; State(p + 4) holds the single final-score line of
  // position p.
  const Lines& Column(int p) const { return c.Score.State(p).Items(); }
  // Matches a whole line exactly, anywhere in the column, so a test need not know its row.
  bool Has(int p, const std::string& line) const {
    const auto& col = Column(p);
    return std::find(col.begin(), col.end(), line) != col.end();
  }
};

TEST_F(HandEndTest, FourZeroResultsShowTheDrawSheetAndSaveTheRecord) {
  // Only three of the four seats have reported, so the group stays open and HoldQuit keeps any
  // departure waiting.
  Feed({Result(1, 0), Result(2, 0), Result(4, 0)});
  EXPECT_FALSE(c.Score.Visible()) << "three frames never complete a group";
  EXPECT_TRUE(c.net.HoldQuit);
  Feed({Result(8, 0)});
  ASSERT_TRUE(c.Score.Visible());
  for (int p = 0; p < 4; ++p) {
    // Each column shows the draw text with its leading blanks; the record keeps it without them.
    EXPECT_EQ(Column(p), Lines{"      黄  庄"});
    EXPECT_EQ(c.Score.State(p + 4).Items(), Lines{"最终分：0金币"});
    EXPECT_EQ(c.Hero.Grade(p).Items(), Lines{"        0金币"});
  }
  // The history's hand-number column gains one row for hand 1.
  EXPECT_EQ(c.Hero.Num.Items(), Lines{"           1"});
  EXPECT_EQ(c.Score.ID(1).Caption(), "Carol");
  EXPECT_NE(c.Score.Tou(1).Picture(), 0);
  EXPECT_FALSE(c.net.HoldQuit);
  EXPECT_FALSE(c.net.InHand);
  // A button state of 0 arms the continue button, and the ready countdown starts at 15.
  EXPECT_EQ(c.ui.ButtonState[2], 0) << "continue armed";
  EXPECT_EQ(Sysmsg(0).back(), "请点击【继续】按钮继续游戏！");
  EXPECT_EQ(Sysmsg(1).back(), "游戏将在15秒内开始");
  EXPECT_TRUE(c.net.TaskOn[net::kTaskReadyClock]);
  EXPECT_EQ(c.MainForm.Number.Caption(), "15");
  // A draw column holds a single line, so the record counts one line for position 0.
  EXPECT_EQ(Record(1, "count( 0 )"), "1");
  EXPECT_EQ(Record(1, "count( 0 )( 0 )"), "黄  庄") << "read back without its leading blanks";
  EXPECT_EQ(Record(1, "name( 2 )"), "Bob");
  EXPECT_EQ(RecordPath(), "/opt/qintara/info.vr");
}

// The history window stops growing at its bound; the hands after it are still recorded.
TEST_F(HandEndTest, TheHistoryStopsAtItsBoundAndTheRecordsGoOn) {
  // The history's hand-number column and its four grade columns must grow and stop together.
  std::vector<platform::Control*> lists{&c.Hero.Num};
  for (int p = 0; p < 4; ++p) lists.push_back(&c.Hero.Grade(p));
  for (auto* l : lists) {
    // Each list is filled to one below the bound, so the draw's row brings it exactly to
    // kMaxHistoryRows.
    for (std::size_t i = 0; i + 1 < score::kMaxHistoryRows; ++i) l->AddItem("x");
  }
  Draw();
  for (auto* l : lists) EXPECT_EQ(l->Items().size(), score::kMaxHistoryRows);
  EXPECT_EQ(c.Hero.Num.Items().back(), "           1");
  StartHand();
  // This hand finds the history full: no row is added, so the last rows still show hand 1 and 0金币.
  // The record for hand 2 is written all the same.
  Win();
  ASSERT_TRUE(c.Score.Visible());
  for (auto* l : lists) EXPECT_EQ(l->Items().size(), score::kMaxHistoryRows);
  EXPECT_EQ(c.Hero.Num.Items().back(), "           1");
  EXPECT_EQ(c.Hero.Grade(0).Items().back(), "        0金币");
  EXPECT_EQ(Record(2, "name( 2 )"), "Bob");
}

TEST_F(HandEndTest, AmountsFollowTheSignFlag) {
  struct Case {
    int sign;
    std::uint64_t bytes;
    std::int32_t stored;
  } cases[] = {
      {0, 30, -30},
      {1, 0xFFFFFFFFFFFFFFE2ULL, -30},
      {1, 30, 30},
      {0, 0xFFFFFFFFFFFFFFE2ULL, 30},
      {1, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  // Seat bit 2 is carol, position 1, so each frame lands in Hand[1]. The four cases show the
  // amount is read as a signed 64-bit value and negated when the flag is 0. So the bytes of -30
  // with flag 0 store +30, and 0x7FFFFFFF is the largest value that fits.
  for (const auto& k : cases) {
    Feed({FrameBuilder(9).seat(2).byte(11, k.sign).u64le(16, k.bytes)});
    EXPECT_EQ(c.table.Hand[1].HandResult, k.stored) << k.sign << " " << k.bytes;
  }
}

TEST_F(HandEndTest, AnAmountBeyond32BitsIsARunTimeError) {
  Feed({Result(2, 0)});
  // 0x80000000 is one past the int32 range. The client ends, and the count of 1 left by the
  // earlier zero result is not undone.
  Feed({FrameBuilder(9).seat(1).byte(11, 1).u64le(16, 0x80000000ULL)});
  EXPECT_TRUE(host.Ended());
  EXPECT_EQ(c.score.SeatResultCount, 1) << "the counter keeps its value";
}

TEST_F(HandEndTest, AResultWithoutASeatBitIsARunTimeError) {
  // 3 combines seat bits 1 and 2 and is none of 1, 2, 4 or 8, so the result is rejected before it
  // is counted.
  Feed({FrameBuilder(9).seat(3).byte(11, 1).u64le(16, 5)});
  EXPECT_TRUE(host.Ended());
  EXPECT_EQ(c.score.SeatResultCount, 0);
}

TEST_F(HandEndTest, AWinOpensTheSheetOnlyWithTheFourthDetail) {
  // Nonzero amounts mean a win, so four results are not enough to open the sheet.
  Feed({Result(4, 60), Result(2, 20, 0), Result(1, 20, 0), Result(8, 20, 0)});
  EXPECT_FALSE(c.Score.Visible()) << "a win waits for its details";
  Feed({DetailFrame({.seat = 4, .score = 60}), DetailFrame({.seat = 2, .score = -20}),
        DetailFrame({.seat = 1, .score = -20})});
  // Three details do not complete the group. HoldQuit stays set until the fourth one arrives,
  // which opens the sheet and releases it.
  EXPECT_FALSE(c.Score.Visible());
  EXPECT_TRUE(c.net.HoldQuit);
  Feed({DetailFrame({.seat = 8, .score = -20})});
  EXPECT_TRUE(c.Score.Visible());
  EXPECT_FALSE(c.net.HoldQuit);
}

TEST_F(HandEndTest, TheWinSheetColumnReadsTopToBottom) {
  Win();
  // Alice's column, top to bottom: base gold, starting gold, fan line, spacer rows, divider, how
  // the hand was won, separator, total, win text and final score.
  EXPECT_EQ(Column(0),
            (Lines{"房间底金:  5", " ", "初始金币:1000", " ",
                   " 门清 ×4",  // a plain concealed win doubles the fan exponent
                   " ", "    ", " ", " ", "  ", "   --------------- ", " 自摸   ×2",
                   "====================", "总分：60金币", "", "恭喜", "最终分:60金币"}));
  // Losers keep four-space filler rows where the winner's fan line and win line stand, so the
  // columns line up.
  EXPECT_EQ(Column(2).at(4), "    ") << "no fan line for a loser";
  EXPECT_EQ(Column(2).at(11), "    ");
  EXPECT_EQ(c.Score.State(4).Items(), Lines{"最终分：60金币"});
  EXPECT_EQ(c.Score.State(6).Items(), Lines{"最终分：-20金币"});
  EXPECT_EQ(c.Hero.Grade(2).Items(), Lines{"      -20金币"});
  EXPECT_EQ(c.Hero.sumScore(0).Caption(), "60金币");
  // Bob starts with 70, and the -20 result leaves 50 on his cash label.
  EXPECT_EQ(c.MainForm.Cash(2).Caption(), "50金币") << "bob had 70";
  EXPECT_EQ(c.MainForm.Level(0).Caption(), "雀士");
  // Stat[2] counts wins and Stat[3] losses, judged per position from the details.
  EXPECT_EQ(c.table.Player[0].Stat[2], 1);
  EXPECT_EQ(c.table.Player[2].Stat[3], 1);
  EXPECT_EQ(c.table.WinnerPos, 0) << "settled from the results";
  EXPECT_EQ(host.LogDetails("sheet"),
            std::vector<std::string>{"hand 1 final 60 -20 -20 -20 prize 0 0 0 0"});
  // The record's line count, 17, equals the number of lines in alice's column.
  EXPECT_EQ(Record(1, "count( 0 )"), "17");
  EXPECT_EQ(Record(1, "count( 0 ) ForeColor"), "0");
}

// Bytes 8-15 of every detail frame as the server sends them: the base gold is the low byte of
// bytes 10-11 and the currency the low byte of bytes 14-15; bytes 8-9 and 12-13 mean nothing
// to the sheet.
TEST_F(HandEndTest, BaseGoldAndCurrencyAreReadFromBytes10To15) {
  // Each case sets all eight bytes 8-15 of every detail frame, so the test shows which of them the
  // sheet reads.
  struct Case {
    const char* what;
    std::array<int, 8> bytes8to15;
    std::string base;
    std::string concealedGang;  // the owner's line for a concealed gang of 3条
    std::string follow;         // the dealer's 跟庄 line
    std::string currency;
  } cases[] = {
      {"plain", {0, 0, 0, 5, 0, 0, 0, 1}, "5", "3条暗杠: 75金币", "跟庄: - 30金币", "金币"},
      {"bars", {0, 0, 0, 2, 0, 0, 0, 2}, "2", "3条暗杠: 30金币", "跟庄: - 12金币", "金条"},
      {"other values around",
       {0, 9, 0, 5, 0, 1, 0, 1},
       "5",
       "3条暗杠: 75金币",
       "跟庄: - 30金币",
       "金币"},
      {"only the low bytes",
       {0, 1, 0x01, 0x0A, 0, 2, 0x01, 0x01},
       "10",
       "3条暗杠: 150金币",
       "跟庄: - 60金币",
       "金币"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A new hand for each case, so the previous case's result group cannot mix in.
    StartHand();
    // One gang of 3条 (tile code 0x23), made by position 0 as a concealed gang (type 3).
    c.table.GangCount = 1;
    c.table.GangTile[0] = 0x23;
    c.table.GangType[0][0] = 3;
    Feed({Result(4, 60), Result(2, 20, 0), Result(1, 20, 0), Result(8, 20, 0)});
    std::vector<wire::Frame> frames;
    for (int seat : {4, 2, 1, 8}) {
      FrameBuilder f(17);
      f.seat(seat);
      for (int i = 0; i < 8; ++i) f.byte(8 + i, k.bytes8to15.at(static_cast<std::size_t>(i)));
      // Only alice's frame sets bytes 27 and 28, marking her as dealer and the follow-the-dealer
      // event.
      f.byte(27, seat == 4 ? 1 : 0).byte(28, seat == 4 ? 1 : 0);  // alice deals, 跟庄 happened
      // Alice's 60 goes out unflagged; each other seat's 20 carries flag 2, making it negative.
      f.u64le(36, seat == 4 ? 60 : 20).byte(44, seat == 4 ? 0 : 2);
      frames.push_back(f);
    }
    Feed(frames);
    ASSERT_TRUE(c.Score.Visible());
    EXPECT_EQ(Column(0).at(0), "房间底金:  " + k.base);
    EXPECT_TRUE(Has(0, k.concealedGang));
    EXPECT_TRUE(Has(0, k.follow));
    EXPECT_TRUE(Has(0, "总分：60" + k.currency));
    EXPECT_EQ(c.Score.State(4).Items(), Lines{"最终分：60" + k.currency});
    // The last six bytes of the cash caption are the currency's two characters in UTF-8.
    EXPECT_EQ(c.MainForm.Cash(0).Caption().substr(c.MainForm.Cash(0).Caption().size() - 6),
              k.currency);
  }
}

// The results name the winner when no hu was seen; a drawn hand marks nobody.
TEST_F(HandEndTest, TheSheetNamesTheWinnerInRedAndADrawNobody) {
  Win();
  for (int p = 0; p < 4; ++p) {
    // Red 0xFF0000 marks the winner found from the results; every other name is green 0x00FF00.
    EXPECT_EQ(c.Score.ID(p).ForeColor(), p == 0 ? 0xFF0000u : 0x00FF00u) << p;
  }
  StartHand();
  Draw();
  for (int p = 0; p < 4; ++p) EXPECT_EQ(c.Score.ID(p).ForeColor(), 0x00FF00u) << p;
}

// The fan list alone, from rows set directly: the winner's and others' lines.
class FanListTest : public HandEndTest {
 protected:
  // Writes values straight into WinDetail as 16-bit numbers, skipping the frames.
  void Rows(int p, std::vector<std::pair<int, int>> rows) {
    for (const auto& [r, v] : rows) c.score.WinDetail.at(p).at(r) = static_cast<std::int16_t>(v);
  }
  // Sets the winner and clears all eight lists, so only WriteFanList's output remains. Returns the
  // winner's column.
  Lines Fan(int winner) {
    c.table.WinnerPos = winner;
    for (int p = 0; p < 8; ++p) c.Score.State(p).Clear();
    score::WriteFanList(c.scoreCtx);
    return Column(winner);
  }
  // Zeroes every row of every position, so rows from the previous case cannot leak into the next.
  void Reset() { c.score.WinDetail = {}; }
};

TEST_F(FanListTest, FanLines) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> winnerRows;
    std::vector<std::pair<int, int>> otherRows;  // position 1
    std::string fanLine;
  } cases[] = {
      {"plain concealed", {{4, 64}, {47, 1}}, {}, " 门清 ×4"},
      {"pure and floating", {{4, 0x89}, {12, 1}}, {}, " 清一色飘 ×1"},
      {"pure, concealed", {{4, 0x08}, {47, 2}}, {}, " 清一色门清 ×8"},
      {"luxury pairs: no concealed doubling", {{3, 0x03}, {47, 1}}, {}, " 豪华七对 ×2"},
      {"another seat's pairs bit counts", {{4, 1}}, {{3, 1}}, " 一条龙七对 ×1"},
      {"nothing, door open", {{12, 2}}, {}, "  ×1"},
      {"exponent of the last seat with one", {{12, 1}, {47, 1}}, {{47, 3}}, "  ×8"},
  };
  // In these cases the multiplier is 2 raised to row 47, and position 1's 3 overrides the winner's
  // 1 to give ×8. The concealed cases show one extra doubling: 1 gives ×4 and 2 gives ×8. With no
  // row 47 the line shows ×1.
  for (const auto& k : cases) {
    Reset();
    Rows(0, k.winnerRows);
    Rows(1, k.otherRows);
    EXPECT_EQ(Fan(0).at(0), k.fanLine) << k.what;
  }
}

TEST_F(FanListTest, DealerDoorBonusesAndHowTheHandWasWon) {
  // Winner position 0 and two losers: position 1 fed the win, position 3 did not.
  Rows(0, {{12, 1}, {13, 1}, {9, 1}, {17, 1}, {20, 2}, {21, 2}});
  Rows(1, {{12, 3}, {6, 1}, {10, 1}});
  Rows(3, {{5, 128}, {18, 1}});
  Fan(0);
  EXPECT_EQ(Column(0),
            (Lines{"  ×1", " 庄家   ×2", "    ", " 捉五   ×2", " 杠开   ×2", "", " 单吊   ×2", " ",
                   " 天听   ×2", " 天胡   ×4", "  ", "   --------------- ", " 吃炮    "}))
      << "the winner never shows its own open door";
  // Position 1's row 12 of 3 shows as 开门 ×8, and its feeding shows as the last line, 点炮 ×2.
  EXPECT_EQ(Column(1), (Lines{"    ", " ", " 开门   ×8", "", "        ", " 杠上点   ×2", "    ",
                              " ", " ", "  ", "   --------------- ", " 点炮   ×2"}));
  EXPECT_EQ(Column(3).at(Column(3).size() - 5), " 潇洒   ×2");
  EXPECT_EQ(Column(3).back(), "") << "a loser who did not feed gets an empty line";
}

TEST_F(FanListTest, ASelfDrawnWinByPositionTwo) {
  // Row 6 set to 2 on the winner gives the self-drawn line; every other position ends with
  // four-space filler.
  Rows(2, {{6, 2}});
  Fan(2);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Column(p).back(), p == 2 ? " 自摸   ×2" : "    ");
}

TEST_F(HandEndTest, GangAndFollowTheDealerLines) {
  c.table.GangCount = 1;
  c.table.GangTile[0] = 0x23;  // three of bamboo
  // GangType's first index is the owner's position, so this is position 1's (carol's) concealed
  // gang of 3条.
  c.table.GangType[1][0] = 3;  // carol's concealed gang
  Win({{.seat = 4, .base = 5, .rows = {{6, 2}}, .score = 60},
       {.seat = 2, .base = 5, .rows = {{14, 1}}, .score = -20},
       {.seat = 1, .base = 2, .rows = {{13, 1}}, .score = -20},
       {.seat = 8, .base = 5, .score = -20}});
  // Every column prices the gang with the owner's base of 5. Carol gains 15 × 5 = 75, and each
  // other column pays 5 × 5 = 25, bob too, though his own base is 2.
  EXPECT_TRUE(Has(1, "3条暗杠: 75金币"));
  EXPECT_TRUE(Has(0, "3条暗杠: - 25金币"));
  EXPECT_TRUE(Has(2, "3条暗杠: - 25金币")) << "the owner's base gold for every column";
  // Bob, the dealer with base 2, pays 6 × 2 = 12 for 跟庄, while dave receives 2 × 5 = 10.
  EXPECT_TRUE(Has(2, "跟庄: - 12金币")) << "bob is the dealer";
  EXPECT_TRUE(Has(3, "跟庄:   10金币"));
}

TEST_F(HandEndTest, SubtotalsMultipliersAndCurrency) {
  struct Case {
    bool dice, wealth;
    const char* diceText;
    const char* wealthText;
    std::int64_t result;
    std::vector<std::string> lines;
  } cases[] = {
      {true, true, "4", "2", -30, {"小计:-4金币", "骰子加倍 ×4", "财富加倍 ×2"}},
      {true, true, "5", "2", 25, {"小计:2金币", "骰子加倍 ×5", "财富加倍 ×2"}},  // 2.5: even
      {true, false, "4", "1", 30, {"小计:8金币", "骰子加倍 ×4"}},                // 7.5: even
      {false, true, "1", "0", 30, {"财富加倍 ×0"}},  // a shown 0 gives no subtotal
      {false, false, "1", "1", 30, {}},
  };
  // The subtotal is the result divided by the dice and the wealth multipliers, with halves rounded
  // to even. So -30 / 4 / 2 = -3.75 gives -4, 25 / 5 / 2 = 2.5 gives 2, and 30 / 4 = 7.5 gives 8.
  for (const auto& k : cases) {
    // The wealth multiplier the table shows as the hand starts.
    c.props.WealthMultiple = k.wealth ? 1 : 0;
    c.props.WealthShown = std::stoi(k.wealthText);
    StartHand();
    // A visible dice label adds the dice line and divides the subtotal by its caption.
    c.MainForm.lblDifen.SetVisible(k.dice);
    c.MainForm.lblDifen.SetCaption(k.diceText);
    Feed({Result(4, k.result), Result(2, 0), Result(1, 0), Result(8, 0)});
    Feed({DetailFrame({.seat = 4, .currency = 2, .score = k.result}), DetailFrame({.seat = 2}),
          DetailFrame({.seat = 1}), DetailFrame({.seat = 8})});
    const auto& col = Column(0);
    // Only the lines after the separator are compared: the subtotal, the multipliers, the total in
    // 金条 and an empty line.
    const auto sep = std::find(col.begin(), col.end(), "====================");
    ASSERT_NE(sep, col.end());
    Lines tail(sep + 1, col.end());
    Lines expected = k.lines;
    expected.push_back("总分：" + std::to_string(k.result) + "金条");
    expected.push_back("");
    EXPECT_EQ(Lines(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected)
        << k.result;
    EXPECT_EQ(col.back(), "最终分:" + std::to_string(k.result) + "金条");
  }
}

// The sheet divides by the wealth multiplier the hand was played with, even when the table has
// been told the next hand's before the details arrive.
TEST_F(HandEndTest, TheSubtotalUsesTheWealthMultiplierOfTheHandStart) {
  auto dave = Table().at(3);
  // Dave's player frame carries the wealth multiplier 2 at byte 234, so the hand starts with 2.
  Feed({PlayerFrame(dave).u32le(234, 2)});
  StartHand();
  ASSERT_EQ(c.MainForm.lbwealth.Caption(), "2");
  Feed({Result(4, 60), Result(2, 20, 0), Result(1, 20, 0), Result(8, 20, 0)});
  // The game goes on with a wealth multiple of 5 (bytes 16-19) before the details come.
  Feed({FrameBuilder(16).seat(15).u32le(16, 5)});
  ASSERT_EQ(c.MainForm.lbwealth.Caption(), "5");
  Feed({DetailFrame({.seat = 4, .score = 60}), DetailFrame({.seat = 2, .score = -20}),
        DetailFrame({.seat = 1, .score = -20}), DetailFrame({.seat = 8, .score = -20})});
  ASSERT_TRUE(c.Score.Visible());
  // 60 / 2 = 30 and -20 / 2 = -10. The later 5 never reaches this hand's sheet.
  EXPECT_TRUE(Has(0, "小计:30金币"));
  EXPECT_TRUE(Has(0, "财富加倍 ×2"));
  EXPECT_TRUE(Has(1, "小计:-10金币"));
  EXPECT_FALSE(Has(0, "财富加倍 ×5"));
}

// A long column (fans, multipliers, the prop plug-in's lines) closes its rows up so its last
// line, the final score, stays in view; a very long one stops at a readable row height.
TEST_F(HandEndTest, LongSheetColumnsCloseUpTheirRows) {
  auto& col = c.Score.State(0);
  const struct {
    int lines;
    int rowHeight;
  } cases[] = {{10, 14}, {30, 336 / 30}, {100, 11}};
  for (const auto& k : cases) {
    col.Clear();
    for (int i = 0; i < k.lines; ++i) col.AddItem("line");
    score::FitSheetColumns(c.Score);
    EXPECT_EQ(col.RowHeight(), k.rowHeight) << k.lines;
  }
}

TEST_F(HandEndTest, GoldAndPointsAreClampedAndAZeroScoreWinCounts) {
  c.table.Player[2].Gold = 10;
  c.table.Player[2].Num1 = 10;
  // Bob (seat bit 1, position 2) loses 15 while holding only 10.
  Feed({Result(4, 15), Result(2, 0), Result(1, 15, 0), Result(8, 0)});
  Feed({DetailFrame({.seat = 4, .score = 0}), DetailFrame({.seat = 2}),
        DetailFrame({.seat = 1, .score = -15}), DetailFrame({.seat = 8})});
  // Gold stops at 0 instead of going negative, and Num1 drops to 1.
  EXPECT_EQ(c.table.Player[2].Gold, 0);
  EXPECT_EQ(c.table.Player[2].Num1, 1);
  EXPECT_EQ(c.table.Player[0].Stat[2], 1) << "score 0 with a positive result is a win";
  EXPECT_EQ(c.table.Player[1].Stat[3], 1) << "score 0 without one is a loss";
}

TEST_F(HandEndTest, CountdownTurnsRedAndSendsReadyOnceAtZero) {
  Draw();
  // Nine seconds into the 15-second countdown the caption reads 6 and is still green; it turns red
  // from 5 down.
  Advance(9'000);
  EXPECT_EQ(c.MainForm.Number.Caption(), "6");
  EXPECT_EQ(c.MainForm.Number.ForeColor(), 0x00FF00u);
  Advance(1'000);
  EXPECT_EQ(c.MainForm.Number.Caption(), "5");
  EXPECT_EQ(c.MainForm.Number.ForeColor(), 0xFF0000u);
  // Ready frames (command 16) are counted before the countdown ends, so the check below sees
  // exactly one more.
  const auto sentBefore = SentCommands();
  const auto before = std::count(sentBefore.begin(), sentBefore.end(), 16);
  Advance(6'000);
  EXPECT_FALSE(c.MainForm.Number.Visible());
  // The countdown has already sent ready, so this click must not send a second one.
  ClickMain("AnNiu", 2);
  Advance(500);
  const auto cmds = SentCommands();
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 16), before + 1);
  const auto ready = Sent().back();
  // Byte 3 is the command, byte 6 the own seat bit 4, and byte 15 is 1.
  EXPECT_EQ(ready[3], 16);
  EXPECT_EQ(ready[6], 4);
  EXPECT_EQ(ready[15], 1);
}

TEST_F(HandEndTest, NoCountdownWhileWatchingOrOnceTheGameHasEnded) {
  // Once the game has ended the draw still shows its sheet, but no ready countdown starts.
  c.score.GameEnded = true;
  Draw();
  EXPECT_FALSE(c.net.TaskOn[net::kTaskReadyClock]);
  EXPECT_TRUE(c.Score.Visible());
}

TEST_F(HandEndTest, ContinueHidesTheWindowsAndSendsReady) {
  Win();
  c.Hero.SetVisible(true);
  // Continue hides both result windows, sends command 16, stops the ready clock and shows the OK
  // mark of position 0.
  ClickMain("AnNiu", 2);
  Advance(200);
  EXPECT_FALSE(c.Score.Visible());
  EXPECT_FALSE(c.Hero.Visible());
  EXPECT_EQ(Sent().back()[3], 16);
  EXPECT_FALSE(c.net.TaskOn[net::kTaskReadyClock]);
  EXPECT_TRUE(c.MainForm.OK(0).Visible());
}

// The countdown continues as the button does: the next hand is not dealt under the sheet.
TEST_F(HandEndTest, TheCountdownsEndPutsTheSheetAndTheHistoryAway) {
  Win();
  ASSERT_TRUE(c.Score.Visible());
  c.Hero.SetVisible(true);
  Advance(14'000);
  EXPECT_TRUE(c.Score.Visible()) << "one second left";
  // Passing zero has the same effect as continue: the sheet and the history close and ready is
  // sent.
  Advance(2'000);
  EXPECT_FALSE(c.net.TaskOn[net::kTaskReadyClock]);
  EXPECT_FALSE(c.Score.Visible());
  EXPECT_FALSE(c.Hero.Visible());
  EXPECT_EQ(Sent().back()[3], 16) << "and the ready message went";
}

// The last result of a hand was lost with the connection: the next hand's results make a group
// of their own.
TEST_F(HandEndTest, AResultGroupCutShortIsDroppedWhenTheNextHandStarts) {
  Feed({Result(4, 60), Result(2, 20, 0), Result(1, 20, 0)});
  // The new hand drops the three results of the broken group, so the counter is back at 0.
  StartHand();
  EXPECT_EQ(c.score.SeatResultCount, 0);
  Feed({Result(1, 0)});
  EXPECT_FALSE(c.Score.Visible()) << "one frame of the new hand's group";
  Feed({Result(2, 0), Result(4, 0), Result(8, 0)});
  ASSERT_TRUE(c.Score.Visible());
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Column(p), Lines{"      黄  庄"});
  // A complete group resets the counter again.
  EXPECT_EQ(c.score.SeatResultCount, 0);
}

// A double-click on an earlier hand while the results of a new one come in: the sheet that
// follows is the new hand's alone.
TEST_F(HandEndTest, AnEarlierHandOpenedWhileResultsArriveDoesNotMixIntoTheSheet) {
  Draw();
  ClickMain("AnNiu", 2);
  StartHand();
  // Hand 2's results are a win, so the sheet waits for details while the history stays usable.
  Feed({Result(4, 60), Result(2, 20, 0), Result(1, 20, 0), Result(8, 20, 0)});
  ASSERT_FALSE(c.Score.Visible());

  auto& hero = c.Hero;
  score::ShowHistory(c.scoreCtx);
  platform::FormInput input(hero, c.HeroEvents);
  // The point lies inside the first row of Grade(1), which is hand 1, the draw.
  const platform::Rect row0 = hero.WindowBounds(hero.Grade(1));
  const int x = row0.left + 5;
  const int y = row0.top + 3;
  // A press, release and double-click, as a real pointer sends them; the press's return value is
  // not needed.
  static_cast<void>(input.Press(x, y, platform::kLeftButton, 0));
  input.Release(x, y, platform::kLeftButton, 0);
  input.DoubleClick(x, y, platform::kLeftButton, 0);
  input.Release(x, y, platform::kLeftButton, 0);
  ASSERT_TRUE(c.Score.Visible());
  ASSERT_EQ(Column(1), Lines{"黄  庄"}) << "hand 1, the draw";

  // The details must rebuild every column from scratch: each starts with the base-gold line, and
  // no draw line from hand 1 remains.
  Feed({DetailFrame({.seat = 4, .score = 60}), DetailFrame({.seat = 2, .score = -20}),
        DetailFrame({.seat = 1, .score = -20}), DetailFrame({.seat = 8, .score = -20})});
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    ASSERT_FALSE(Column(p).empty());
    EXPECT_EQ(Column(p).front().rfind("房间底金:", 0), 0u) << Column(p).front();
    EXPECT_FALSE(Has(p, "黄  庄"));
    EXPECT_EQ(c.Score.State(p + 4).Items().size(), 1u);
  }
  EXPECT_EQ(c.Score.State(4 + 1).Items(), Lines{"最终分：-20金币"});
  // Position 5 in the record is the final-score list of position 1, and it holds one line.
  EXPECT_EQ(Record(2, "count( 5 )"), "1") << "the record of hand 2 holds hand 2 only";
}

TEST_F(HandEndTest, ContinueAfterTheGameIsOverGoesBackToTheLobbyAndDropsTheRecords) {
  Draw();
  ASSERT_TRUE(host.files.FileExists(RecordPath()));
  // Only carol lacks gold: the table is over, the own player stays.
  Feed({FrameBuilder(16).seat(15 - 2).v(3, 3)});
  ASSERT_TRUE(c.disp.GameOver);
  // With the lobby window present, continue minimizes the table window instead of ending the
  // client, and deletes the record file.
  host.lobby.windows.insert(c.app.LobbyTitle);
  ClickMain("AnNiu", 2);
  EXPECT_FALSE(host.Ended());
  EXPECT_EQ(c.MainForm.State(), platform::WindowState::Minimized);
  EXPECT_FALSE(host.files.FileExists(RecordPath()));
}

// The next table must not open on this table's players and results.
TEST_F(HandEndTest, LeavingTheTableClearsEveryPositionOfTheResultWindows) {
  Win();
  ASSERT_TRUE(c.Score.Visible());
  ASSERT_FALSE(Column(0).empty());
  ASSERT_EQ(c.Hero.ID(1).Caption(), "Carol");
  // The lobby's leave message must clear every list, caption and picture of both result windows.
  host.lobby.Deliver(platform::kLobbyLeaveNow);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(c.Score.State(p).Items().empty());
    EXPECT_TRUE(c.Score.State(p + 4).Items().empty());
    EXPECT_EQ(c.Score.ID(p).Caption(), "");
    EXPECT_EQ(c.Score.Tou(p).Picture(), 0);
    EXPECT_EQ(c.Hero.ID(p).Caption(), "");
    EXPECT_EQ(c.Hero.Tou(p).Picture(), 0);
    EXPECT_TRUE(c.Hero.Grade(p).Items().empty());
    EXPECT_EQ(c.Hero.sumScore(p).Caption(), "");
  }
}

TEST_F(HandEndTest, TheHistoryGrowsARowPerHandAndShowsAnEarlierHand) {
  Win();
  ClickMain("AnNiu", 2);
  StartHand();
  Draw();
  ClickMain("AnNiu", 2);
  StartHand();
  Win();
  EXPECT_EQ(c.Hero.Num.Items(), (Lines{"           1", "           2", "           3"}));
  for (int h = 1; h <= 3; ++h) EXPECT_EQ(Record(h, "name( 1 )"), "Carol");

  // The history's event handler is called directly so the row positions can be computed exactly.
  score::SheetEvents events(c.scoreCtx, c.Hero);
  ClickMain("AnNiu", 6);
  ASSERT_TRUE(c.Hero.Visible());
  const int row = 1;
  // Three pixels into row 1 (the second hand), measured with the grade column's own row height.
  const int y = row * c.Hero.Grade(2).RowHeight() + 3;
  // A click on one grade column selects the same row in the number column and in every grade
  // column.
  events.OnMouseDown(&c.Hero.Grade(2), platform::kLeftButton, 0, 5, y);
  EXPECT_EQ(c.Hero.Num.ListIndex(), 1);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(c.Hero.Grade(p).ListIndex(), 1);
  c.Score.SetVisible(false);
  // Double-clicking the selected row reopens the sheet for hand 2, loaded from the record.
  events.OnDblClick(&c.Hero.Grade(2));
  EXPECT_TRUE(c.Score.Visible());
  EXPECT_EQ(Column(1), Lines{"黄  庄"}) << "hand 2 was a draw (stored blanks are not kept)";
}

// An evening's history is longer than the window: the wheel scrolls its columns together, a
// click then picks the row it points at, and scrolling back to the end follows new hands again.
TEST_F(HandEndTest, TheWheelScrollsTheHistory) {
  auto& hero = c.Hero;
  for (int h = 1; h <= 40; ++h) {
    hero.Num.AddItem(std::to_string(h));
    for (auto* g : hero.Grade) g->AddItem("0金币");
  }
  score::ShowHistory(c.scoreCtx);
  // Forty rows exceed the window, so the list starts scrolled to show its last rows: the first
  // shown row is 40 - visible.
  const int visible = hero.Num.VisibleRows();
  ASSERT_LT(visible, 40);
  const auto first = [](const platform::Control& l) {
    return platform::FirstShownRow(l, l.RowHeight());
  };
  ASSERT_EQ(first(hero.Num), 40 - visible);

  platform::FormInput input(hero, c.HeroEvents);
  const platform::Rect g1 = hero.WindowBounds(hero.Grade(1));
  // A wheel step of 3 moves every column up three rows together.
  input.Wheel(g1.left + 5, g1.top + 5, 3);
  EXPECT_EQ(first(hero.Num), 40 - visible - 3);
  for (auto* g : hero.Grade) EXPECT_EQ(first(*g), 40 - visible - 3);
  // A large step stops at row 0 instead of going negative.
  input.Wheel(g1.left + 5, g1.top + 5, 100);
  EXPECT_EQ(first(hero.Num), 0) << "stops at the first hand";
  // With row 0 at the top, y = 3 points at hand 1, index 0.
  c.HeroEvents.OnMouseDown(&hero.Grade(1), platform::kLeftButton, 0, 5, 3);
  EXPECT_EQ(hero.Num.ListIndex(), 0);

  input.Wheel(g1.left + 5, g1.top + 5, -100);
  // TopIndex -1 means the list follows its newest row, so adding hand 41 scrolls it into view.
  EXPECT_EQ(hero.Num.TopIndex(), -1) << "back at the end it follows the newest hand";
  hero.Num.AddItem("41");
  EXPECT_EQ(first(hero.Num), 41 - visible);
}

TEST_F(HandEndTest, RecordsRoundTripAndOldLinesAreNeverRead) {
  Win();
  const Lines won = Column(0);
  // A survivor of an earlier run holds more lines for hand 1 than the new hand writes.
  app::classIniFile ini(host.files);
  ini.INIFileName(RecordPath());
  ini.WriteIniKey("juNum:1", "count( 0 )( 40 )", "old line");
  for (int j = 0; j < 8; ++j) c.Score.State(j).Clear();
  score::LoadMatchRecord(c.scoreCtx, 1);
  Lines expected = won;
  for (auto& line : expected) {
    // Blanks at either side do not come back; a line left empty shows as one space.
    const auto first = line.find_first_not_of(' ');
    // Each stored line is expected back with its outer blanks trimmed; a line of only blanks comes
    // back as a single space.
    line = first == std::string::npos ? " "
                                      : line.substr(first, line.find_last_not_of(' ') - first + 1);
  }
  EXPECT_EQ(Column(0), expected);
  EXPECT_EQ(c.Score.ID(3).Caption(), "Dave");
}

TEST_F(HandEndTest, AHostileRecordFileLoadsSafely) {
  const std::string path = RecordPath();
  struct Case {
    const char* what;
    std::string file;
    Lines column0;
  } cases[] = {
      {"a count of billions", "[juNum:5]\ncount( 0 )=4000000000\n", {"keep"}},
      {"a negative count", "[juNum:5]\ncount( 0 )=-3\n", {"keep"}},
      {"a count that is text", "[juNum:5]\ncount( 0 )=abc\n", {"keep"}},
      {"lines missing", "[juNum:5]\ncount( 0 )=2\ncount( 0 )( 1 )=b\n", {" ", "b"}},
  };
  for (const auto& k : cases) {
    host.files.Put(path, k.file);
    c.Score.State(0).Clear();
    c.Score.State(0).AddItem("keep");
    score::LoadMatchRecord(c.scoreCtx, 5);
    EXPECT_EQ(Column(0), k.column0) << k.what;
  }
  // Binary junk in a line: shown as replacement characters, the zero byte dropped.
  host.files.Put(path, std::string("[juNum:5]\ncount( 0 )=1\ncount( 0 )( 0 )=\x81\xFF\0x\n", 44));
  score::LoadMatchRecord(c.scoreCtx, 5);
  ASSERT_EQ(Column(0).size(), 1u);
  EXPECT_EQ(Column(0)[0].back(), 'x');
  EXPECT_EQ(Column(0)[0].find('\0'), std::string::npos);
}

TEST_F(HandEndTest, RecordsGoToTheUserFolderWhenTheProgramFolderIsReadOnly) {
  // With the program folder read-only, the record must still be written, in the user data folder
  // instead.
  host.files.readOnlyFolders.insert(host.files.programFolder);
  Draw();
  EXPECT_TRUE(host.files.FileExists(host.files.userDataFolder + "/info.vr"));
}

// A departure that arrives during the hand's results waits for them, and does not stop them.
class HeldDepartureTest : public HandEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeldDepartureTest, TheResultsGetThroughAndTheDepartureFollows) {
  // The departure arrives after this many of the eight result frames.
  const int after = GetParam();
  std::vector<wire::Frame> frames = {Result(4, 60), Result(2, 20, 0), Result(1, 20, 0),
                                     Result(8, 20, 0)};
  for (int s : {4, 2, 1, 8}) frames.push_back(DetailFrame({.seat = s, .score = s == 4 ? 60 : -20}));
  // The command-21 departure from seat bit 8 goes in at index 4 (between results and details), 6
  // (among the details) or 8 (after all of them).
  frames.insert(frames.begin() + after, FrameBuilder(21).seat(8).text(16, "dave"));
  // A command-30 frame that sets the session key shows that frames behind a held departure still
  // get through.
  frames.push_back(FrameBuilder(30).key(9, 9));  // anything behind the departure
  std::vector<std::uint8_t> stream;
  // All frames are joined into one byte stream, so the departure arrives in the same read as the
  // results.
  for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
  Push(stream);  // one segment
  Advance(3'000);
  EXPECT_TRUE(c.Score.Visible());
  // Nothing stays held once the results are complete and three seconds have passed.
  EXPECT_EQ(c.net.HeldCount, 0);
  EXPECT_EQ(c.net.SessionKey[0], 9) << "the frame behind the departure came through";
  const auto recv = host.LogDetails("recv");
  // The held departure is logged once, not again when it is released.
  EXPECT_EQ(std::count(recv.begin(), recv.end(), "21"), 1) << "logged once";
  // At index 8 the results are already complete, so no hold is expected.
  if (after < 8) {
    EXPECT_TRUE(host.HasLog("hold", "departure of seat 8 waits for the hand's results"));
  }
}

// The tests are named After4, After6 and After8 after the insertion index.
INSTANTIATE_TEST_SUITE_P(Orders, HeldDepartureTest, ::testing::Values(4, 6, 8),
                         [](const auto& p) { return "After" + std::to_string(p.param); });

}  // namespace
}  // namespace qtest
