/*
 * Turns tile codes and speech-bubble kinds into picture numbers and shows tile pictures on the
 * form's tile images.
 */
#include <array>

#include "assets/picture_ids.h"
#include "table/hand_sort.h"
#include "table/table_state.h"
#include "table/tiles.h"
#include "ui/main_form.h"
#include "view/view.h"

namespace view {

int TilePic(int code, int set) {
  // Each set holds 36 pictures, nine per suit; set 1, suit 2, rank 3 gives 36 + 18 + 2 = 56.
  return 36 * set + 9 * table::SuitIndex(code) + table::Rank(code) - 1;
}

void SetTilePicture(ui::MainFormT& f, int ctl, int pic) {
  if (ctl < 0 || ctl >= table::kTileCount || pic < 0 || pic >= kTilePictures) return;
  auto& img = f.MJ_Image(ctl);
  img.SetVisible(false);
  img.SetPicture(kTileGifBase + pic);
  img.SetVisible(true);
}

int BubblePicture(int pos, int kind) {
  constexpr std::array<int, 4> kSide{2, 0, 3, 1};
  // at() throws std::out_of_range for an index outside 0..3.
  return assets::pic::kBubbleBase + 4 * kind + kSide.at(table::Ix(pos));
}

void ShowSortedHand(ui::MainFormT& f, const table::SortedHand& sorted) {
  for (const auto& tile : sorted.Tiles) SetTilePicture(f, tile.Ctl, TilePic(tile.Code, sorted.Set));
}

}  // namespace view
