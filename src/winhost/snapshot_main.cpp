// qintara-snapshot-win --state NAME --scale 1|small [--dialog settings|exit|leave]
//                      [--window] [--mask MASK.png] --out FILE.png
// The main window in a named table state painted by the Windows host, for comparison with the
// Qt host's qintara-snapshot. Without --window the form is painted into a picture, with the
// result windows and the dialog composed over it as the window system would show them; with
// --window the table is shown in a real window and its pixels are read back from the screen.
// --mask writes a picture that is black over every text control and white elsewhere: text is
// drawn by different font engines, so a comparison leaves those areas out.
#include "winhost/win32.h"

#include <gdiplus.h>

#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "net/net.h"
#include "session/control_bar.h"
#include "session/dialogs.h"
#include "table_states.h"
#include "ui/ui.h"
#include "winhost/painter.h"
#include "winhost/pictures.h"
#include "winhost/wide.h"
#include "winhost/win_host.h"

namespace {

struct Layer {
  const platform::Form* form;
  int left;
  int top;
};

bool HasText(const platform::Control& c) {
  switch (c.Kind()) {
    case platform::ControlKind::Label:
      return !c.Caption().empty();
    case platform::ControlKind::ListBox:
      return !c.Items().empty();
    case platform::ControlKind::TextBox:
      return true;
    default:
      return false;
  }
}

void PaintLayer(winhost::Painter& painter, Gdiplus::Graphics& g, const Layer& l, int alpha) {
  const auto& geo = l.form->Geometry();
  Gdiplus::Bitmap layer(geo.width, geo.height, PixelFormat32bppPARGB);
  {
    Gdiplus::Graphics lg(&layer);
    painter.Paint(lg, *l.form, platform::Letterbox{}, {0, 0, geo.width, geo.height}, true);
  }
  Gdiplus::ColorMatrix m = {{{1, 0, 0, 0, 0},
                             {0, 1, 0, 0, 0},
                             {0, 0, 1, 0, 0},
                             {0, 0, 0, static_cast<Gdiplus::REAL>(alpha / 255.0), 0},
                             {0, 0, 0, 0, 1}}};
  Gdiplus::ImageAttributes attr;
  attr.SetColorMatrix(&m);
  g.DrawImage(&layer, Gdiplus::Rect(l.left, l.top, geo.width, geo.height), 0, 0, geo.width,
              geo.height, Gdiplus::UnitPixel, &attr);
}

struct Options {
  std::string state = "midhand";
  std::string scale = "1";
  std::string dialog;
  std::wstring out;
  std::wstring mask;
  bool window = false;
};

// The command line's options; nothing when it names no picture to write or no known scale.
std::optional<Options> ParseOptions(const std::vector<std::wstring>& args) {
  Options o;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    const bool more = i + 1 < args.size();
    if (a == L"--window") {
      o.window = true;
    } else if (a == L"--state" && more) {
      o.state = winhost::Utf8(args[++i]);
    } else if (a == L"--scale" && more) {
      o.scale = winhost::Utf8(args[++i]);
    } else if (a == L"--dialog" && more) {
      o.dialog = winhost::Utf8(args[++i]);
    } else if (a == L"--out" && more) {
      o.out = args[++i];
    } else if (a == L"--mask" && more) {
      o.mask = args[++i];
    }
  }
  if (o.out.empty() || (o.scale != "1" && o.scale != "small")) return std::nullopt;
  return o;
}

// Opens the named dialog over the table; the dialog's form, or null for none.
const platform::Form* OpenDialog(snapshot::Table& table, const std::string& dialog) {
  Client& c = *table.client;
  if (dialog == "settings") {
    ui::ToggleSettings(c.uiCtx);
    return &c.VosSet;
  }
  if (dialog == "exit") {
    table.host.Run([&] { session::ToggleExitDialog(c); });
    return &c.frmExit;
  }
  if (dialog == "leave") {
    table.host.Run([&] { session::ShowLeaveDialog(c, "玩家小美,退出了游戏！游戏结束！"); });
    return &c.frmOtherExit;
  }
  return nullptr;
}

// The main form, the result windows that are shown and the dialog, bottom first, placed
// relative to the main form.
std::vector<Layer> LayersOf(const Client& c, const platform::Form* over) {
  const auto& g = c.MainForm.Geometry();
  std::vector<Layer> layers{{&c.MainForm, 0, 0}};
  for (const platform::Form* sheet :
       std::initializer_list<const platform::Form*>{&c.Score, &c.Hero, &c.Information}) {
    if (sheet->Visible())
      layers.push_back({sheet, sheet->Geometry().left - g.left, sheet->Geometry().top - g.top});
  }
  if (over != nullptr)
    layers.push_back({over, over->Geometry().left - g.left, over->Geometry().top - g.top});
  return layers;
}

// The table in a real window of its own; read back from the screen once painted.
void GrabWindow(winhost::WinHost& winHost, platform::Form& shown, Gdiplus::Bitmap& img) {
  const auto& g = shown.Geometry();
  winhost::FormWindow w(winHost, shown, nullptr, winhost::FormWindow::Role::Main);
  const bool wasVisible = shown.Visible();
  shown.SetVisible(false);
  shown.SetVisible(true);
  SetWindowPos(w.Handle(), HWND_TOPMOST, 0, 0, g.width, g.height, SWP_SHOWWINDOW);
  winHost.WaitUntil([&] { return w.PaintCount() > 0; });
  UpdateWindow(w.Handle());
  winHost.WaitProcessingEvents(300);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, g.width, g.height);
  HGDIOBJ old = SelectObject(mem, bmp);
  POINT origin{0, 0};
  ClientToScreen(w.Handle(), &origin);
  BitBlt(mem, 0, 0, g.width, g.height, screen, origin.x, origin.y, SRCCOPY);
  SelectObject(mem, old);
  {
    Gdiplus::Bitmap grabbed(bmp, nullptr);
    Gdiplus::Graphics ig(&img);
    ig.DrawImage(&grabbed, 0, 0, g.width, g.height);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  shown.SetVisible(wasVisible);
}

// The layers painted one over the other; a result window gets the shadow and frame the Qt
// snapshot draws, the dialog its own opacity.
void ComposeLayers(winhost::Painter& painter, Gdiplus::Bitmap& img,
                   const std::vector<Layer>& layers, const platform::Form* over) {
  Gdiplus::Graphics ig(&img);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    const bool sheet = i > 0 && l.form != over;
    if (sheet) {
      Gdiplus::SolidBrush shadow(Gdiplus::Color(90, 0, 0, 0));
      ig.FillRectangle(&shadow, l.left + 3, l.top + 3, l.form->Geometry().width,
                       l.form->Geometry().height);
    }
    PaintLayer(painter, ig, l, l.form == over ? over->Opacity() : 255);
    if (sheet) {
      Gdiplus::Pen frame(Gdiplus::Color(255, 0x7A, 0x2E, 0x12), 1.0f);
      ig.DrawRectangle(&frame, l.left, l.top, l.form->Geometry().width - 1,
                       l.form->Geometry().height - 1);
    }
  }
}

bool SaveMask(const std::vector<Layer>& layers, int width, int height, const std::wstring& path) {
  Gdiplus::Bitmap m(width, height, PixelFormat32bppARGB);
  Gdiplus::Graphics mg(&m);
  mg.Clear(Gdiplus::Color(255, 255, 255, 255));
  Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
  for (const Layer& l : layers) {
    platform::ForEachPainted(*l.form, {0, 0, l.form->Geometry().width, l.form->Geometry().height},
                             [&](const platform::Control& ctl, const platform::Rect& r) {
                               if (!HasText(ctl)) return;
                               // Glyphs spill over their box by a pixel or two.
                               mg.FillRectangle(&black, l.left + r.left - 3, l.top + r.top - 3,
                                                r.width + 6, r.height + 6);
                             });
  }
  return winhost::SavePng(m, path);
}

int Snapshot(const std::vector<std::wstring>& args) {
  const auto o = ParseOptions(args);
  if (!o) {
    std::fprintf(stderr,
                 "usage: qintara-snapshot-win --state NAME --scale 1|small "
                 "[--dialog settings|exit|leave] [--window] [--mask M.png] --out FILE.png\n");
    return 2;
  }
  winhost::WinHost winHost(winhost::ProgramFolder() + L"\\res");
  auto table = snapshot::BuildTable(o->state, o->scale == "small");
  Client& c = *table->client;
  const platform::Form* over = OpenDialog(*table, o->dialog);
  table->host.Run([&] { session::ShowLinkState(c); });
  const auto& g = c.MainForm.Geometry();
  const std::vector<Layer> layers = LayersOf(c, over);

  Gdiplus::Bitmap img(g.width, g.height, PixelFormat32bppARGB);
  winhost::Painter painter(winHost.Artwork());
  if (o->window) {
    GrabWindow(winHost, c.MainForm, img);
  } else {
    ComposeLayers(painter, img, layers, over);
  }
  if (!winhost::SavePng(img, o->out)) {
    std::fprintf(stderr, "qintara-snapshot-win: cannot write %s\n", winhost::Utf8(o->out).c_str());
    return 1;
  }
  if (!o->mask.empty() && !SaveMask(layers, g.width, g.height, o->mask)) return 1;
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> args(argv, argv + argc);
  LocalFree(argv);
  try {
    return Snapshot(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qintara-snapshot-win: %s\n", e.what());
    return 1;
  }
}
