#pragma once
// What the prop bridge may touch: its own state, the main form's prop controls, its timer, the
// table's scale, the outbox for the plug-in's frames and the host. Client owns one; references
// only.
namespace net {
struct Ctx;
}
namespace platform {
class Host;
class Timer;
}  // namespace platform
namespace table {
struct TableState;
}
namespace ui {
class MainFormT;
}

namespace props {

struct PropState;

struct Ctx {
  PropState& props;
  // The bank, the chests, the prizes, the prop label and the multipliers' labels.
  ui::MainFormT& MainForm;
  // The prize animation and the label's time.
  platform::Timer& TimerProp;
  // The layout's scale; the bridge never changes the table.
  const table::TableState& table;
  // Whether the client is online, and the outbox of the plug-in's frames.
  net::Ctx& net;
  // The log, loading the plug-in, the random chest and the waits while a chest or a prize
  // glides.
  platform::Host& host;
};

}  // namespace props
