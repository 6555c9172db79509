/*
 * Records a hand as a timed list of wire frames, saves it as a numbered text file in the user's
 * replay folder, and reads such files back. RecordFrame is fed each frame with the current time:
 * it keeps a short seating context (login result, seat names, player info) and, from the hand's
 * setup on, every frame with its time since the hand began. SaveHandReplay ends a recording and
 * turns context plus hand into a Replay. EncodeReplay writes that Replay as a header line, an
 * account line and one "ms hex" line per frame, and DecodeReplay checks and parses the same
 * format.
 */
#include "app/replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "platform/host.h"

namespace app {

namespace {

constexpr std::string_view kMagic = "qintara-replay 1";
// Cap on the context; the same number is held back from the hand's cap in RecordFrame, so context
// plus hand never exceeds kMaxReplayFrames, which DecodeReplay also enforces.
constexpr std::size_t kMaxContextFrames = 16;
// The seating context is replayed at once; the hand starts a second later.
constexpr std::int64_t kHandOffsetMs = 1000;
// File numbers at or above this are ignored when SaveHandReplay picks the next one.
constexpr std::size_t kMaxReplayFiles = 100000;

wire::Cmd CmdOf(const wire::Frame& f) {
  return static_cast<wire::Cmd>(f[wire::kOffCmd]);
}

// A table status whose value 3 is 2: the hand is being set up.
bool HandSetUp(const wire::Frame& f) {
  return CmdOf(f) == wire::Cmd::TableStatus && wire::DecodeHeader(f).Value[3] == 2;
}

// Either case is accepted; -1 for anything else, which DecodeReplay reports as a bad hex digit.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The error is written only when the caller passed somewhere to put it; the result is always
// empty, so callers can return it directly.
std::optional<Replay> Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

// Each frame becomes its decimal time, a space, then two lowercase hex digits per byte: a frame at
// 1500 ms starting with bytes 0x0A 0xFF gives "1500 0aff...".
std::string EncodeReplay(const Replay& replay) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(kMagic);
  out += "\naccount " + replay.account + "\n";
  for (const auto& f : replay.frames) {
    out += std::to_string(f.ms);
    out += ' ';
    for (std::uint8_t b : f.frame) {
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
    out += '\n';
  }
  return out;
}

std::optional<Replay> DecodeReplay(std::string_view text, std::string* error) {
  Replay r;
  std::size_t lineNo = 0;
  std::int64_t lastMs = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line with no newline is still read, and the loop then ends on the emptied text.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    // Files with CRLF line ends read the same as LF ones.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string where = "line " + std::to_string(lineNo);
    if (lineNo == 1) {
      if (line != kMagic) return Fail(error, "not a replay file");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("account ")) {
      // At most 64 characters of the account are kept, and a later account line replaces an
      // earlier one.
      r.account = std::string(line.substr(8, 64));
      continue;
    }
    const auto space = line.find(' ');
    // At most 12 digits, so the decimal loop below stays far inside int64_t.
    if (space == std::string_view::npos || space == 0 || space > 12) {
      return Fail(error, where + ": expected a time and a frame");
    }
    std::int64_t ms = 0;
    for (char ch : line.substr(0, space)) {
      if (ch < '0' || ch > '9') return Fail(error, where + ": bad time");
      ms = ms * 10 + (ch - '0');
    }
    if (ms < lastMs) return Fail(error, where + ": time goes backwards");
    lastMs = ms;
    const std::string_view hex = line.substr(space + 1);
    if (hex.size() != 2 * wire::kFrameSize) return Fail(error, where + ": a frame is 272 bytes");
    if (r.frames.size() >= kMaxReplayFrames) return Fail(error, where + ": too many frames");
    ReplayFrame f;
    f.ms = ms;
    for (std::size_t i = 0; i < wire::kFrameSize; ++i) {
      const int hi = HexDigit(hex[2 * i]);
      const int lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return Fail(error, where + ": bad hex digit");
      f.frame.at(i) = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    r.frames.push_back(f);
  }
  // Empty input has no header line at all.
  if (lineNo == 0) return Fail(error, "not a replay file");
  if (r.account.empty()) return Fail(error, "no account line");
  return r;
}

std::string ReplayFolder(platform::Files& files) {
  return platform::JoinPath(files.UserDataFolder(), "replays");
}

void RecordFrame(ReplayRecorder& rec, std::int64_t now, const wire::Frame& frame) {
  using wire::Cmd;
  const Cmd cmd = CmdOf(frame);
  if (cmd == Cmd::LoginResult) {
    rec.Context.clear();
    rec.Seating = false;
  }
  // Only these three commands change Seating: SeatNames sets it, PlayerInfo keeps it, and
  // LoginResult clears it.
  if (cmd == Cmd::LoginResult || cmd == Cmd::SeatNames || cmd == Cmd::PlayerInfo) {
    // A new seating sequence replaces the last one; the login result stays.
    if (cmd == Cmd::SeatNames && !rec.Seating) {
      // Frames other than the login result are dropped only when a SeatNames frame arrives while
      // Seating is false.
      std::erase_if(rec.Context, [](const wire::Frame& f) { return CmdOf(f) != Cmd::LoginResult; });
    }
    rec.Seating = cmd == Cmd::SeatNames || (cmd == Cmd::PlayerInfo && rec.Seating);
    // Past 16 context frames, later ones are dropped and earlier ones kept.
    if (rec.Context.size() < kMaxContextFrames) rec.Context.push_back(frame);
  }
  // The frame that starts the recording is itself stored at time 0, and later frames are timed
  // from it.
  if (!rec.Recording && (HandSetUp(frame) || cmd == Cmd::HandStart)) {
    rec.Recording = true;
    rec.HandStart = now;
    rec.Hand.clear();
  }
  if (!rec.Recording) return;
  // A hand that would push context plus hand past kMaxReplayFrames is abandoned, not cut short.
  if (rec.Hand.size() >= kMaxReplayFrames - kMaxContextFrames) {
    rec.Recording = false;  // not a hand any more; keep nothing
    rec.Hand.clear();
    return;
  }
  rec.Hand.push_back({now - rec.HandStart, frame});
}

void SaveHandReplay(ReplayRecorder& rec, const std::string& account, platform::Host& host) {
  // Nothing happens unless a hand is being recorded; the context is kept for the next hand.
  if (!rec.Recording) return;
  rec.Recording = false;
  Replay r;
  r.account = account;
  for (const auto& f : rec.Context) r.frames.push_back({0, f});
  // Context frames play at 0 and hand frames are shifted: a hand frame at 250 ms is saved at 1250
  // ms.
  for (const auto& f : rec.Hand) r.frames.push_back({kHandOffsetMs + f.ms, f.frame});
  rec.Hand.clear();

  platform::Files& files = host.Disk();
  const std::string folder = ReplayFolder(files);
  // The next number after the highest one there: files are never overwritten.
  long next = 1;
  for (const auto& name : files.ListFolder(folder)) {
    // Only numbers this program writes count; a stray huge one is no number of ours.
    constexpr std::string_view kPrefix = "hand-";
    if (name.rfind(kPrefix, 0) != 0) continue;
    long n = 0;
    const char* first = name.data() + kPrefix.size();
    const auto [end, ec] = std::from_chars(first, name.data() + name.size(), n);
    // The digits must run straight into ".qreplay" with nothing after it.
    if (ec != std::errc{} || std::string_view(end) != ".qreplay") continue;
    if (n >= next && n < static_cast<long>(kMaxReplayFiles)) next = n + 1;
  }
  if (static_cast<std::size_t>(next) > kMaxReplayFiles) return;
  char name[32];
  // Number 7 becomes "hand-000007.qreplay"; six-digit padding keeps names sorted by number.
  std::snprintf(name, sizeof name, "hand-%06ld.qreplay", next);
  const std::string text = EncodeReplay(r);
  const std::string path = platform::JoinPath(folder, name);
  if (files.WriteFile(path,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
    host.Log("replay", path);
  } else {
    host.Log("error", "cannot write the replay " + path);
  }
}

}  // namespace app
