#pragma once
// What turn play may touch: its own state, the table, the main form's controls it moves, the
// tile placement, the outbox, the sounds, the ting window and the host. Client owns one;
// references only.
namespace net {
struct Ctx;
}
namespace platform {
class Host;
}
namespace table {
struct TableState;
}
namespace ui {
class MainFormT;
struct SoundPlayer;
struct UiState;
}  // namespace ui
namespace view {
struct Ctx;
}

namespace play {

struct PlayState;
class TingFormT;

struct Ctx {
  PlayState& play;
  table::TableState& table;
  // The tiles, buttons, choice pictures and clock digits of the table.
  ui::MainFormT& MainForm;
  // The sound switch and the bar buttons' state.
  ui::UiState& ui;
  // Where tiles go and how they are pictured; its display state holds the blink and the rows.
  view::Ctx& view;
  // The outbox, and the connection's facts: online, the clock's and the bubble's tasks.
  net::Ctx& net;
  // The effects and voices; its ui state holds the sound switch.
  ui::SoundPlayer& sound;
  TingFormT& frmTing;
  // The log and the pauses of the deal and the draw.
  platform::Host& host;
};

}  // namespace play
