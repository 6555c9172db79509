// Claim results of command 7 for every position, seated and watching.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/picture_ids.h"
#include "hand_fixture.h"
#include "play/play.h"
#include "play/tile_input.h"
#include "session/table_reset.h"
#include "view/view.h"

namespace qtest {
namespace {

// Maps a table position (0 own, 1 left, 2 opposite, 3 right) to the seat it stands for; DiscardBy
// and the claim frames index it by position.
constexpr std::array<int, 4> kSeatAt{kOwn, kLeft, kOpposite, kRight};

// Each test starts from a fresh hand: SetUp deals it, and the case loops call NewHand again so
// that every case sees the same table.
class ClaimTest : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    NewHand();
  }
  void NewHand() {
    // Clears what the previous case left behind before the new deal, so that positions, counters
    // and tile images start over.
    session::ResetTable(c);
    StartHand(kOwn, {3, 4, 2, 5});
    // The own seat gets fourteen tiles, thirteen plus 0x45, and so can discard without drawing
    // first.
    std::vector<int> own = OwnThirteen();
    own.push_back(0x45);
    Deal(kOwn, own);
    Run({WildFrame(0x43, 0x42)});
  }
  // The seat at position from discards a tile (drawing first unless it is the own seat).
  void DiscardBy(int from, int tile) {
    // Other seats hold thirteen tiles and must draw before they discard; the own seat already
    // holds its fourteenth tile, so two own discards in a row need a DrawFrame between them.
    if (from != 0) Run({DrawFrame(kSeatAt[from])});
    if (from == 0) {
      Run({DiscardFrame(kOwn, tile)});
    } else {
      Run({DiscardFrame(kSeatAt[from], tile)});
    }
  }
  // Gives 0 for a hidden bubble, so a test can compare the result either with BubblePicture or
  // with "no bubble".
  int Bubble(int pos) {
    return c.MainForm.Speak(pos).Visible() ? c.MainForm.Speak(pos).Picture() : 0;
  }
  // The name colours on the score window: the first winner's name is red and the other three are
  // green.
  static constexpr std::uint32_t kGreen = 0x00FF00;
  static constexpr std::uint32_t kRed = 0xFF0000;
  // The colours of the four names on the score window.
  std::array<std::uint32_t, 4> NameColours() {
    std::array<std::uint32_t, 4> out{};
    for (int p = 0; p < 4; ++p) out.at(static_cast<std::size_t>(p)) = c.Score.ID(p).ForeColor();
    return out;
  }
};

// One claim by a seat other than the own one. kind is the claim code as the dump shows it: 4 gives
// C, 8 gives P and 16 gives G.
struct OtherClaimCase {
  int pos;
  int kind;
  std::array<int, 3> tiles;
  const char* line;  // the claimant's dump line after the claim
  int bubbleKind;    // -1: none
};

TEST_F(ClaimTest, AnotherSeatsMeldOnADiscard) {
  const OtherClaimCase cases[] = {
      {1, 4, {0x86, 0x88, 0x87}, "p1 melds[C(6d 8d 7d)] hand11 rows[]", 0},
      {2, 8, {0x87, 0x87, 0x87}, "p2 melds[P(7d 7d 7d)] hand11 rows[]", 1},
      {3, 16, {0x87, 0x87, 0x87}, "p3 melds[G(7d 7d 7d)] hand10 rows[]", 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    NewHand();
    // The discard must come from a seat other than the claimant: the left seat claims from the
    // opposite seat, and the others claim from the left seat.
    const int from = k.pos == 1 ? 2 : 1;
    DiscardBy(from, 0x87);
    // Taken before the claim: the discard's image control, so the test can check where it lands in
    // the meld.
    const int claimed = c.table.LastDiscardCtl;
    // The control at the first concealed slot before the claim. After a chi or peng it sits at
    // slot 2 with the discard at slot 4; after a gang it sits at slot 4 while the discard is
    // stacked on slot 3.
    const int firstHidden = SlotCtl(k.pos, H(k.pos).HiddenFirst);
    Run({ClaimFrame(kSeatAt[k.pos], k.kind, k.tiles)});
    EXPECT_EQ(Line("p" + std::to_string(k.pos)), k.line);
    // For another seat both markers end at 7 after one meld. The own seat's MeldEnd ends at 6 (see
    // OwnPengLaysTheMeldAtTheRowStart).
    EXPECT_EQ(H(k.pos).HiddenFirst, 7);
    EXPECT_EQ(H(k.pos).MeldEnd, 7);
    EXPECT_EQ(Bubble(k.pos), view::BubblePicture(k.pos, k.bubbleKind));
    // The claimed discard never reached its owner's row.
    EXPECT_EQ(Line("p" + std::to_string(from)).find("rows[]") != std::string::npos, true);
    // The meld lies face up with the position's meld size, from slot 2 on.
    const int first = SlotCtl(k.pos, 2);
    EXPECT_EQ(SlotCtl(k.pos, k.kind == 16 ? 4 : 2), firstHidden);
    EXPECT_EQ(Img(first).Picture(), view::kTileGifBase + view::TilePic(k.tiles[0], k.pos));
    // The opposite seat's meld tiles are 34 wide and the side seats' tiles 45.
    EXPECT_EQ(Img(first).Width(), k.pos == 2 ? 34 : 45);
    if (k.kind == 16) {
      // The discard is the fourth tile, on the middle one; the replacement comes from the tail.
      EXPECT_EQ(Img(claimed).Left(), Img(SlotCtl(k.pos, 3)).Left());
      // The fourth tile of a gang is raised 18 pixels over the middle tile of the three.
      EXPECT_EQ(Img(claimed).Top(), Img(SlotCtl(k.pos, 3)).Top() - 18);
      EXPECT_EQ(c.table.GangType[3][0], 1);
      EXPECT_EQ(c.table.GangCount, 1);
      // Taken before the draw: the replacement after a gang must come from the wall's tail, so the
      // drawn control has to be the one WallTail named.
      const int tail = c.table.WallTail;
      Run({DrawFrame(kRight)});
      EXPECT_EQ(LastConcealedCtl(3), tail);
      EXPECT_EQ(Line("last"), "last 7d by p1 claimed");
    } else {
      EXPECT_EQ(SlotCtl(k.pos, 4), claimed);
    }
  }
}

// A concealed gang (32) by another seat: the fourth tile stays hidden, and its control, code and
// position are recorded so it can be revealed later.
TEST_F(ClaimTest, AConcealedGangOfAnotherSeatKeepsItsFourthTileFaceDownAndLogged) {
  Run({DrawFrame(kOpposite)});
  const int fourth = LastConcealedCtl(2);
  Run({ClaimFrame(kOpposite, 32, {0x29, 0x29, 0x29})});
  EXPECT_EQ(Line("p2"), "p2 melds[A(9b 9b 9b)] hand10 rows[]");
  ASSERT_EQ(c.table.HiddenGangCount, 1);
  EXPECT_EQ(c.table.HiddenGangLog[0].Ctl, fourth);
  EXPECT_EQ(c.table.HiddenGangLog[0].Code, 0x29);
  EXPECT_EQ(c.table.HiddenGangLog[0].Pos, 2);
  // The fourth tile and the meld's first tile show the same face-down picture.
  EXPECT_EQ(Img(fourth).Picture(), view::kTileGifBase + 36 * 2 + 8);
  EXPECT_EQ(Img(SlotCtl(2, 2)).Picture(), view::kTileGifBase + 36 * 2 + 8);
  EXPECT_EQ(c.table.GangType[2][0], 3);
  EXPECT_EQ(Bubble(2), view::BubblePicture(2, 3));
  // The replacement draw and the next discard leave ten concealed tiles, as the server has.
  Run({DrawFrame(kOpposite), DiscardFrame(kOpposite, 0x11)});
  EXPECT_EQ(H(2).HiddenCount, 10);
  EXPECT_EQ(Line("last"), "last 1h by p2 in middle");

  // After a won hand the winner turns the hidden tile over once.
  Run({ClaimFrame(kOwn, 128, {0, 0, 0})});
  // After the own hu, a click on the hidden tile shows its real face. Ctl set to -1 marks the log
  // entry as used, so the tile turns only once.
  ClickMainAt(Middle(Img(fourth)));
  EXPECT_EQ(Img(fourth).Picture(), view::kTileGifBase + view::TilePic(0x29, 2));
  EXPECT_EQ(c.table.HiddenGangLog[0].Ctl, -1);
}

// Claim 64 sets one tile aside, named in the third slot. Each time, that tile becomes
// LastDiscardCtl, the next draw is not taken from the head, and DrawFromHead is set again after
// that draw.
TEST_F(ClaimTest, SingleTilesGoToTheirPilesOrOntoTheirPeng) {
  // The right seat sets two red dragons and a wild tile aside.
  for (int tile : {0x15, 0x15, 0x43}) {
    Run({DrawFrame(kRight)});
    const int ctl = LastConcealedCtl(3);
    Run({ClaimFrame(kRight, 64, {0, 0, tile})});
    EXPECT_EQ(c.table.LastDiscardCtl, ctl);
    EXPECT_FALSE(c.table.DrawFromHead);
    Run({DrawFrame(kRight)});
    EXPECT_TRUE(c.table.DrawFromHead);
    Run({DiscardFrame(kRight, 0x29)});
  }
  EXPECT_EQ(Line("p3"), "p3 melds[] aside[red 2 wild 1] hand13 rows[9b 9b]");
  EXPECT_EQ(c.display.AsideCtl[0][3], H(3).Slot[0].Ctl);
  // Every single tile set aside counts as a gang, and each is recorded with GangType 2.
  EXPECT_EQ(c.table.GangCount, 3);
  EXPECT_EQ(c.table.GangType[3][2], 2);
  // A red dragon names its gang; a wild tile shows no bubble.
  EXPECT_EQ(Bubble(3), 0);

  // A peng of 2d by the left seat, then the fourth 2d added onto it.
  DiscardBy(2, 0x82);
  Run({ClaimFrame(kLeft, 8, {0x82, 0x82, 0x82}), DiscardFrame(kLeft, 0x11), DrawFrame(kLeft)});
  const int added = LastConcealedCtl(1);
  // A single matching tile claimed after a peng is stacked on the peng's middle tile, as with an
  // open gang, and shows bubble kind 5.
  Run({ClaimFrame(kLeft, 64, {0, 0, 0x82})});
  EXPECT_EQ(Img(added).Left(), Img(SlotCtl(1, 3)).Left());
  EXPECT_EQ(Img(added).Top(), Img(SlotCtl(1, 3)).Top() - 18);
  EXPECT_EQ(Img(added).Picture(), view::kTileGifBase + view::TilePic(0x82, 1));
  EXPECT_EQ(Bubble(1), view::BubblePicture(1, 5));
  EXPECT_EQ(H(1).HiddenCount, 10);
}

TEST_F(ClaimTest, TheFirstHuOfTheHandNamesTheWinner) {
  // A hu (128) sets WinnerPos and the name colours only when no winner is known yet. The second hu
  // below changes neither.
  Run({ClaimFrame(kRight, 128, {0, 0, 0})});
  EXPECT_EQ(c.table.WinnerPos, 3);
  EXPECT_EQ(Bubble(3), view::BubblePicture(3, 6));
  EXPECT_EQ(NameColours(), (std::array<std::uint32_t, 4>{kGreen, kGreen, kGreen, kRed}));
  Run({ClaimFrame(kLeft, 128, {0, 0, 0})});
  EXPECT_EQ(c.table.WinnerPos, 3);
  EXPECT_EQ(NameColours(), (std::array<std::uint32_t, 4>{kGreen, kGreen, kGreen, kRed}))
      << "a later hu changes no colours";
}

TEST_F(ClaimTest, OwnPengLaysTheMeldAtTheRowStart) {
  Run({DiscardFrame(kOwn, 0x49)});
  DiscardBy(3, 0x11);
  // An own peng takes slots 1 to 3 from RowLeft + 43. The concealed tiles that follow keep a step
  // of 48, so slot 7 lies at RowLeft + 336.
  Run({ClaimFrame(kOwn, 8, {0x11, 0x11, 0x11})});
  EXPECT_EQ(Line("p0"), "p0 melds[P(1h 1h 1h)] hand11[7d 8d 9d 1c 2c 3c 5c 4b 4b 4b 5h] rows[9c]");
  EXPECT_EQ(Line("last"), "last 1h by p3 claimed");
  EXPECT_TRUE(c.table.HandOpen);
  EXPECT_EQ(H(0).HiddenFirst, 7);
  EXPECT_EQ(H(0).MeldEnd, 6);
  const int first = SlotCtl(0, 1);
  EXPECT_EQ(Img(first).Left(), H(0).RowLeft + 43);
  EXPECT_EQ(Img(first).Height(), 60);
  EXPECT_EQ(Img(first).Picture(), view::kTileGifBase + view::TilePic(0x11, 0));
  EXPECT_EQ(Img(SlotCtl(0, 7)).Left(), H(0).RowLeft + 7 * 48);
}

TEST_F(ClaimTest, OwnConcealedGangShowsBacksWithTheFourthFaceUp) {
  // The three discards of 0x29 by the other seats pass the turn back, and the final draw of 0x24
  // brings the own hand to fourteen tiles, which the concealed gang needs.
  Run({DiscardFrame(kOwn, 0x15), DrawFrame(kRight), DiscardFrame(kRight, 0x29),
       DrawFrame(kOpposite), DiscardFrame(kOpposite, 0x29), DrawFrame(kLeft),
       DiscardFrame(kLeft, 0x29), DrawFrame(kOwn, 0x24)});
  ASSERT_EQ(H(0).HiddenCount, 14);
  Run({ClaimFrame(kOwn, 32, {0x24, 0x24, 0x24})});
  EXPECT_EQ(Line("p0").substr(0, 30), "p0 melds[A(4b 4b 4b)] hand10[3");
  EXPECT_EQ(Img(SlotCtl(0, 1)).Picture(), view::kTileGifBase + 8);
  EXPECT_EQ(c.table.GangType[0][0], 3);
  // A concealed gang leaves HandOpen false, unlike the peng above.
  EXPECT_FALSE(c.table.HandOpen);
  EXPECT_FALSE(c.table.DrawFromHead);
  const int tail = c.table.WallTail;
  Run({DrawFrame(kOwn, 0x23)});
  EXPECT_EQ(LastConcealedCtl(0), tail);
  EXPECT_EQ(H(0).HiddenCount, 11);
}

TEST_F(ClaimTest, OwnSingleTileGoesOntoTheOwnPeng) {
  Run({DiscardFrame(kOwn, 0x49)});
  DiscardBy(3, 0x11);
  Run({ClaimFrame(kOwn, 8, {0x11, 0x11, 0x11}), DiscardFrame(kOwn, 0x15), DrawFrame(kRight),
       DiscardFrame(kRight, 0x29), DrawFrame(kOpposite), DiscardFrame(kOpposite, 0x29),
       DrawFrame(kLeft), DiscardFrame(kLeft, 0x29), DrawFrame(kOwn, 0x11)});
  ASSERT_EQ(H(0).HiddenCount, 11);
  const int drawn = LastConcealedCtl(0);
  // The test sets GangPick by hand to name the concealed slot that holds the tile being added:
  // HiddenFirst + 10 is the last of the eleven concealed slots, where the drawn 0x11 lies.
  c.table.GangPick[0] = H(0).HiddenFirst + 10;
  Run({ClaimFrame(kOwn, 64, {0, 0, 0x11})});
  EXPECT_EQ(H(0).HiddenCount, 10);
  EXPECT_EQ(c.table.LastDiscardCtl, drawn);
  EXPECT_EQ(Img(drawn).Left(), Img(SlotCtl(0, 2)).Left());
  EXPECT_EQ(Img(drawn).Top(), Img(SlotCtl(0, 2)).Top() - 18);
  EXPECT_EQ(c.table.GangType[0][0], 2);
}

// ---- Watching ----

class WatchClaimTest : public ClaimTest {
 protected:
  // This calls HandTest::SetUp directly, skipping ClaimTest's NewHand, so that WatchMode is set
  // before the deal. The fourteen zero codes give a hand that can only be shown as backs.
  void SetUp() override {
    HandTest::SetUp();
    c.table.WatchMode = true;
    StartHand(kOwn, {3, 4, 2, 5});
    Deal(kOwn, std::vector<int>(14, 0));
    Run({WildFrame(0x43, 0x42)});
  }
};

TEST_F(WatchClaimTest, TheWatchedSeatsTilesStayBacksAndItsClaimsAreLaidOut) {
  EXPECT_EQ(Img(SlotCtl(0, 4)).Picture(), view::kTileGifBase + 7);
  // Every discard goes to the middle, the watched seat's too.
  Run({DiscardFrame(kOwn, 0x15)});
  EXPECT_EQ(H(0).HiddenCount, 13);
  EXPECT_EQ(Line("last"), "last 5h by p0 in middle");
  DiscardBy(3, 0x87);
  Run({ClaimFrame(kOwn, 8, {0x87, 0x87, 0x87})});
  EXPECT_EQ(Line("p0"), "p0 melds[P(7d 7d 7d)] hand11 rows[5h]");
  EXPECT_EQ(Img(SlotCtl(0, 1)).Picture(), view::kTileGifBase + view::TilePic(0x87, 0));
  // The concealed tiles closed up behind the meld, still backs.
  EXPECT_EQ(Img(SlotCtl(0, 7)).Picture(), view::kTileGifBase + 7);
  EXPECT_EQ(Img(SlotCtl(0, 7)).Left(), H(0).RowLeft + 7 * 48);
  EXPECT_EQ(Bubble(0), 0);
}

// A watcher sees other seats' bubbles only once SnapDone is set; before that, claims are laid out
// with no bubble.
TEST_F(WatchClaimTest, OtherSeatsAnnounceOnlyAfterASnapshot) {
  DiscardBy(2, 0x87);
  Run({ClaimFrame(kLeft, 4, {0x86, 0x88, 0x87})});
  EXPECT_EQ(Line("p1"), "p1 melds[C(6d 8d 7d)] hand11 rows[]");
  EXPECT_EQ(Bubble(1), 0);
  c.display.SnapDone = true;
  Run({DrawFrame(kOpposite), ClaimFrame(kOpposite, 32, {0x29, 0x29, 0x29})});
  EXPECT_EQ(Bubble(2), view::BubblePicture(2, 3));
  EXPECT_EQ(Line("p2"), "p2 melds[A(9b 9b 9b)] hand10 rows[]");
  // The bubble goes after its time without stopping the table.
  Advance(2500);
  EXPECT_EQ(Bubble(2), 0);
}

TEST_F(WatchClaimTest, TheFirstHuMarksTheWinnersNameOnTheSheet) {
  c.display.SnapDone = true;
  Run({ClaimFrame(kOpposite, 128, {0, 0, 0})});
  EXPECT_EQ(c.table.WinnerPos, 2);
  EXPECT_EQ(NameColours(), (std::array<std::uint32_t, 4>{kGreen, kGreen, kRed, kGreen}));
  Run({ClaimFrame(kOwn, 128, {0, 0, 0})});
  EXPECT_EQ(NameColours(), (std::array<std::uint32_t, 4>{kGreen, kGreen, kRed, kGreen}));
}

TEST_F(WatchClaimTest, AWatcherCannotDiscardOrPass) {
  // Even when prompted, a watcher gets no discard right and no pass button, though the turn timer
  // still shows. The clicks that follow must send neither command 2 nor command 7.
  Run({PromptFrame(kOwn, 1)});
  EXPECT_FALSE(c.table.CanDiscard);
  EXPECT_FALSE(c.MainForm.Operation(5).Visible());
  EXPECT_TRUE(c.MainForm.Time_Img.Visible());
  ClickMainAt(Middle(Img(SlotCtl(0, 5))));
  ClickMainAt(OnTable(1, 1), platform::kRightButton);
  Advance(200);
  EXPECT_TRUE(SentOf(2).empty());
  EXPECT_TRUE(SentOf(7).empty());
}

// The bubble of a claim is the claim's words: it stands over the meld just laid out, also where
// the right seat's melds reach under it.
TEST_F(ClaimTest, TheClaimsBubbleStandsInFrontOfTheMeldItAnnounces) {
  // Runs the case for a peng and for a gang. Three earlier pengs by the right seat push its last
  // meld up to where the bubble stands.
  for (int kind : {8, 16}) {
    SCOPED_TRACE(kind);
    NewHand();
    // Four melds on the right: the last ones climb up to the bubble.
    for (int m = 0; m < 3; ++m) {
      DiscardBy(2, 0x81 + m);
      Run({ClaimFrame(kRight, 8, {0x81 + m, 0x81 + m, 0x81 + m}), DiscardFrame(kRight, 0x11)});
    }
    DiscardBy(2, 0x87);
    Run({ClaimFrame(kRight, kind, {0x87, 0x87, 0x87})});
    const auto& f = c.MainForm;
    const auto& bubble = f.Speak(3);
    ASSERT_TRUE(bubble.Visible());
    const auto& stack = f.Stacking();
    const auto at = [&](const platform::Control& ctl) {
      // The index in the stacking list: a later index means the control is drawn in front, as the
      // failure message reads.
      return std::find(stack.begin(), stack.end(), &ctl) - stack.begin();
    };
    int overlapping = 0;
    for (int i = 0; i < table::kTileCount; ++i) {
      const auto& tile = f.MJ_Image(i);
      if (!tile.Visible()) continue;
      const auto& a = tile.Bounds();
      const auto& b = bubble.Bounds();
      // The usual rectangle intersection on half-open extents, so tiles that only touch an edge do
      // not count.
      const bool overlap = a.left < b.left + b.width && b.left < a.left + a.width &&
                           a.top < b.top + b.height && b.top < a.top + a.height;
      if (!overlap) continue;
      ++overlapping;
      EXPECT_GT(at(bubble), at(tile)) << "tile image " << i << " covers the bubble";
    }
    // This guards against a vacuous pass: if no tile reached the bubble, the loop above would
    // check nothing.
    EXPECT_GT(overlapping, 0) << "the case shows nothing unless some tile reaches the bubble";
  }
}

}  // namespace
}  // namespace qtest
