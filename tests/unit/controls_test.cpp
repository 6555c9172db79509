/*
 * Unit tests of platform forms and controls. Hit testing follows the stacking order and skips
 * hidden controls; control arrays and named lookups throw std::out_of_range for unknown members; a
 * change reports a dirty rectangle to the form's observer only when something visible changes; and
 * CentreOver keeps a window's size while centring it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"

namespace platform {
namespace {

// Keeps every rectangle the form reports, in order.
struct Recorder : FormObserver {
  std::vector<Rect> dirty;
  void FormChanged(Form&, Rect r) override { dirty.push_back(r); }
};

TEST(Controls, ZOrderAndHitTestFollowTheStack) {
  Form f("F");
  Control& a = f.AddImage("a", {0, 0, 10, 10});
  Control& b = f.AddImage("b", {5, 5, 10, 10});
  // b was added later and overlaps a at (6, 6), so it is hit first.
  EXPECT_EQ(f.HitTest(6, 6), &b);
  // ZOrder(0) raises a above b.
  a.ZOrder(0);
  EXPECT_EQ(f.HitTest(6, 6), &a);
  // ZOrder(1) sends a to the back, which is the front of Stacking().
  a.ZOrder(1);
  EXPECT_EQ(f.Stacking().front(), &a);
  b.SetVisible(false);
  // With b hidden, a is reached even though it sits below b.
  EXPECT_EQ(f.HitTest(6, 6), &a);
  EXPECT_EQ(f.HitTest(50, 50), nullptr);
}

TEST(Controls, ArraysAreCheckedAndChangesReportTheirArea) {
  Form f("F");
  ControlArray tiles = f.AddArray(ControlKind::Image, "MJ_Image", 3);
  EXPECT_EQ(&tiles(2), &f.Get("MJ_Image", 2));
  EXPECT_THROW(tiles(3), std::out_of_range);
  EXPECT_THROW(f.Get("nothing"), std::out_of_range);

  Recorder rec;
  f.SetObserver(&rec);
  tiles(0).Move(0, 0, 10, 10);
  tiles(0).Move(20, 0);
  ASSERT_EQ(rec.dirty.size(), 2u);
  // The second move reports the union of old (0,0,10,10) and new (20,0,10,10): x from 0 to 30, y
  // from 0 to 10.
  EXPECT_EQ(rec.dirty[1], (Rect{0, 0, 30, 10})) << "old and new place both repaint";
  const auto before = f.Revision();
  tiles(0).Move(20, 0);
  tiles(0).SetPicture(0);
  // Moving to the current place and setting the current picture leave Revision unchanged.
  EXPECT_EQ(f.Revision(), before) << "no change, no repaint";
  tiles(1).SetVisible(false);
  tiles(1).SetPicture(201);
  // Hiding tile 1 reports one rectangle and its picture change while hidden reports none, so the
  // count goes from 2 to 3.
  EXPECT_EQ(rec.dirty.size(), 3u) << "a hidden control's picture costs no painting";
}

TEST(Controls, AWindowCentredOverARectangleKeepsItsSize) {
  struct Case {
    Rect window;
    Rect over;
    Rect centred;
  };
  // Expected left is over.left + (over.width - window.width) / 2, ignoring the window's own
  // position: 0 + (200 - 101) / 2 = 49 and 0 + (100 - 51) / 2 = 24; a window larger than the
  // rectangle goes negative, 10 + (200 - 400) / 2 = -90.
  const Case cases[] = {
      {{0, 0, 100, 50}, {200, 100, 300, 150}, {300, 150, 100, 50}},
      {{7, 9, 101, 51}, {0, 0, 200, 100}, {49, 24, 101, 51}},        // halves round toward zero
      {{0, 0, 400, 300}, {10, 20, 200, 100}, {-90, -80, 400, 300}},  // larger than the rectangle
  };
  for (const Case& k : cases) {
    Form f("F", k.window);
    f.CentreOver(k.over);
    EXPECT_EQ(f.Geometry(), k.centred);
  }
}

}  // namespace
}  // namespace platform
