/*
 * Hosts a platform::Form in a Win32 window, with a tooltip and one native edit control for each
 * text box of the form. Window messages become FormInput and FormEvents calls in design
 * coordinates, and painting goes through an off-screen bitmap that Painter fills. The form tells
 * the window of changes through FormChanged, which repaints dirty areas or runs SyncWindow, and
 * the window writes user moves, resizes, minimising and typed text back into the form. The
 * syncing_ flag is set while either side is being written to, so the echo of that write is ignored
 * instead of bouncing back.
 */
#include "winhost/form_window.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "winhost/dpi.h"
#include "winhost/wide.h"
#include "winhost/win_host.h"

namespace winhost {

namespace {

constexpr wchar_t kClassName[] = L"QintaraForm";
// The same id must be given to SetWindowSubclass and RemoveWindowSubclass.
constexpr UINT_PTR kEditSubclass = 1;
constexpr int kGrip = 12;  // the resize corner of the borderless main window, device pixels
// A single tool covers the whole client area; UpdateView keeps its rectangle equal to the client
// rectangle.
constexpr UINT_PTR kTipId = 1;

// The class is registered by the first window and reused by every later one; only that first
// registration's procedure is kept.
void RegisterClassOnce(WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &wc)) return;
  wc.cbSize = sizeof(wc);
  // Without CS_DBLCLKS no double-click messages arrive, and OnPress would never see a double
  // click.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
}

// Framed forms get a caption bar; the others are plain popups.
DWORD StyleOf(const platform::Form& form, FormWindow::Role role) {
  if (form.Framed())
    return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // Borderless; the system menu and minimise box keep the taskbar's restore and minimise.
  DWORD s = WS_POPUP | WS_CLIPCHILDREN;
  if (role == FormWindow::Role::Main) s |= WS_SYSMENU | WS_MINIMIZEBOX;
  return s;
}

// The buttons and keys a mouse message says are held.
int MouseShift(WPARAM wParam) {
  int out = 0;
  if (wParam & MK_SHIFT) out |= platform::kShiftMask;
  if (wParam & MK_CONTROL) out |= platform::kCtrlMask;
  // Mouse messages carry no Alt flag, so Alt is read from the keyboard state.
  if (GetKeyState(VK_MENU) < 0) out |= platform::kAltMask;
  return out;
}

int ButtonsHeld(WPARAM wParam) {
  int out = 0;
  if (wParam & MK_LBUTTON) out |= platform::kLeftButton;
  if (wParam & MK_RBUTTON) out |= platform::kRightButton;
  if (wParam & MK_MBUTTON) out |= platform::kMiddleButton;
  return out;
}

RECT ToRECT(const platform::Rect& r) {
  // Width and height become right and bottom: {10, 20, 30, 40} gives {10, 20, 40, 60}.
  return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

}  // namespace

// Only these keys reach the form's key events; the window and its edit controls pass all other
// keys on without reporting them.
bool CoreKey(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return true;
  if (vk >= VK_F1 && vk <= VK_F12) return true;
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      return true;
    default:
      return false;
  }
}

int ShiftState() {
  int out = 0;
  // GetKeyState is negative while the key is held down.
  if (GetKeyState(VK_SHIFT) < 0) out |= platform::kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) out |= platform::kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) out |= platform::kAltMask;
  return out;
}

FormWindow::FormWindow(WinHost& host, platform::Form& form, platform::FormEvents* events, Role role)
    : host_(host), form_(form), events_(events), role_(role), painter_(host.Artwork()) {
  RegisterClassOnce(&FormWindow::Proc);
  // Without events there is no input, and the mouse handlers return at once.
  if (events_ != nullptr) input_ = std::make_unique<platform::FormInput>(form_, *events_);
  // Only a secondary window is created topmost; the main window's topmost state is set in
  // SyncWindow.
  const DWORD exStyle = role_ == Role::Secondary && form_.Topmost() ? WS_EX_TOPMOST : 0;
  // Passing this as the creation parameter lets Proc bind the object at WM_NCCREATE, so messages
  // sent during CreateWindowExW already reach OnMessage.
  hwnd_ = CreateWindowExW(exStyle, kClassName, Wide(form_.Caption()).c_str(), StyleOf(form_, role_),
                          CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr,
                          GetModuleHandleW(nullptr), this);
  dpr_ = WindowPixelRatio(hwnd_);
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
  if (tip_ != nullptr) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // TTF_SUBCLASS lets the tooltip watch the main window's mouse messages by itself.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = kTipId;
    // The text is asked for through TTN_GETDISPINFOW each time a tip shows; GiveTipText answers.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    GetClientRect(hwnd_, &ti.rect);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    // A maximum width makes long tips wrap onto several lines.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  // The editors must exist before SyncWindow sizes them, and the observer is set before it so
  // later form changes are reported.
  CreateEditors();
  form_.SetObserver(this);
  SyncWindow();
  UpdateView();
}

FormWindow::~FormWindow() {
  // Unhooked first, so the form cannot call into an object being destroyed.
  form_.SetObserver(nullptr);
  for (Editor& ed : editors_) {
    RemoveWindowSubclass(ed.edit, &FormWindow::EditProc, kEditSubclass);
    if (ed.font != nullptr) DeleteObject(ed.font);
  }
  if (hwnd_ != nullptr) {
    // With the pointer cleared, Proc sends the messages of this destruction, WM_DESTROY included,
    // straight to DefWindowProcW, so OnLifeMessage does not run for them.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (bufferDc_ != nullptr) {
    // The original bitmap goes back into the DC so the buffer bitmap is no longer selected when it
    // is deleted.
    SelectObject(bufferDc_, bufferOld_);
    DeleteDC(bufferDc_);
  }
  if (buffer_ != nullptr) DeleteObject(buffer_);
}

// Returns null for a control with no edit control, such as any control that is not a text box.
HWND FormWindow::EditorOf(const platform::Control& c) const {
  for (const Editor& ed : editors_)
    if (ed.control == &c) return ed.edit;
  return nullptr;
}

void FormWindow::SetOwner(HWND owner) {
  // For a top-level window this sets its owner, not a parent.
  SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void FormWindow::Enable(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  EnableWindow(hwnd_, on ? TRUE : FALSE);
}

// At a pixel ratio of 1.5, 150 device pixels are 100 logical ones; lround rounds halves away from
// zero.
int FormWindow::Logical(int devicePixels) const {
  return static_cast<int>(std::lround(devicePixels / dpr_));
}

int FormWindow::Device(int logicalPixels) const {
  return static_cast<int>(std::lround(logicalPixels * dpr_));
}

void FormWindow::CreateEditors() {
  for (platform::Control* c : form_.Stacking()) {
    if (c->Kind() != platform::ControlKind::TextBox) continue;
    // Created hidden and 10 by 10; SyncEditor later gives each its place, font and visibility.
    HWND edit = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 10, 10,
                                hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (edit == nullptr) continue;
    // The caret counter is copied now so the first SyncEditor does not move the selection.
    editors_.push_back({c, edit, c->CaretMoves()});
  }
  // Subclassed once the vector no longer moves: the procedure finds its editor by index.
  for (std::size_t i = 0; i < editors_.size(); ++i) {
    SetWindowSubclass(editors_[i].edit, &FormWindow::EditProc, kEditSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    // Edit controls get ids 100, 101 and so on in editor order.
    SetWindowLongPtrW(editors_[i].edit, GWLP_ID, static_cast<LONG_PTR>(100 + i));
  }
}

// ---- Geometry ----

void FormWindow::UpdateView() {
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  clientWidth_ = rc.right - rc.left;
  clientHeight_ = rc.bottom - rc.top;
  const auto& g = form_.Geometry();
  // FitDesign maps the form's design size into the current client area; every later ToDesign and
  // Snap uses this view_.
  view_ = platform::FitDesign(g.width, g.height, clientWidth_, clientHeight_);
  for (Editor& ed : editors_) SyncEditor(ed);
  if (tip_ != nullptr) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hwnd_;
    ti.uId = kTipId;
    ti.rect = rc;
    SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// ---- The model ----

void FormWindow::FormChanged(platform::Form& /*form*/, platform::Rect dirty) {
  // An empty dirty rectangle means a change that is not about pixels (caption, visibility,
  // geometry), so the whole window is synced instead.
  if (dirty.Empty()) {
    SyncWindow();
    return;
  }
  const RECT r = ToRECT(view_.Dirty(dirty));
  InvalidateRect(hwnd_, &r, FALSE);
  for (Editor& ed : editors_) {
    // Only edit controls overlapping the dirty area are synced again.
    if (platform::Intersects(form_.WindowBounds(*ed.control), dirty)) SyncEditor(ed);
  }
}

void FormWindow::SyncEditor(Editor& ed) {
  const platform::Control& c = *ed.control;
  // The flag is saved and restored rather than cleared, because SyncWindow calls this while it
  // already holds the flag; it keeps SetWindowTextW's EN_CHANGE from writing back into the form.
  const bool was = syncing_;
  syncing_ = true;
  const std::wstring text = Wide(c.Text());
  // A limit of zero or less means the widest length an edit control takes by default.
  const int maxLength = c.MaxLength() > 0 ? c.MaxLength() : 32767;
  SendMessageW(ed.edit, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  const int len = GetWindowTextLengthW(ed.edit);
  std::wstring now(static_cast<std::size_t>(len) + 1, L'\0');
  GetWindowTextW(ed.edit, now.data(), len + 1);
  now.resize(static_cast<std::size_t>(len));
  // Text is set only when it differs, so an unchanged box keeps its caret and selection.
  if (now != text) SetWindowTextW(ed.edit, text.c_str());
  // The selection is pushed only when the form moved the caret since the last sync, so the user's
  // own selection is not overwritten.
  if (ed.caretMoves != c.CaretMoves()) {
    ed.caretMoves = c.CaretMoves();
    SendMessageW(ed.edit, EM_SETSEL, static_cast<WPARAM>(c.SelStart()),
                 static_cast<LPARAM>(c.SelStart()));
  }
  // Inside the frame the window paints around the box.
  const platform::Rect d = view_.Snap(form_.WindowBounds(c));
  const platform::Rect in{d.left + 1, d.top + 1, std::max(1, d.width - 2),
                          std::max(1, d.height - 2)};
  const int px = Painter::FontPixels(c, view_.scale);
  if (ed.font == nullptr || ed.fontPixels != px) {
    HFONT font = CreateFontW(-px, 0, 0, 0, c.FontBold() ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             CLEARTYPE_QUALITY, DEFAULT_PITCH, CjkFontFace().c_str());
    SendMessageW(ed.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (ed.font != nullptr) DeleteObject(ed.font);
    ed.font = font;
    ed.fontPixels = px;
  }
  // The text sits in the middle of the box, as the box's own padding would put it.
  const int pad = std::max(0, (in.height - px * 5 / 4) / 2);
  RECT cur{};
  GetWindowRect(ed.edit, &cur);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&cur), 2);
  // Moved only when its place differs, sparing a repaint on every sync.
  if (cur.left != in.left || cur.top != in.top + pad || cur.right - cur.left != in.width ||
      cur.bottom - cur.top != in.height - 2 * pad) {
    MoveWindow(ed.edit, in.left, in.top + pad, in.width, std::max(1, in.height - 2 * pad), TRUE);
  }
  SendMessageW(ed.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELPARAM(Device(3), Device(3)));
  EnableWindow(ed.edit, c.Enabled() ? TRUE : FALSE);
  const bool show = c.Visible() && form_.Visible();
  // SW_SHOWNA shows the edit without activating anything.
  if ((IsWindowVisible(ed.edit) != FALSE) != show) ShowWindow(ed.edit, show ? SW_SHOWNA : SW_HIDE);
  syncing_ = was;
}

void FormWindow::SyncFocus() {
  platform::Control* want = form_.Focused();
  HWND focus = GetFocus();
  for (const Editor& ed : editors_) {
    // Focus goes to the editor of the form's focused control, and is taken from any other editor
    // that holds it.
    if (ed.control == want && focus != ed.edit && IsWindowVisible(ed.edit)) {
      // Only inside the active window: focus must not pull a window to the front.
      if (GetActiveWindow() == hwnd_) SetFocus(ed.edit);
    } else if (ed.control != want && focus == ed.edit) {
      SetFocus(hwnd_);
    }
  }
}

void FormWindow::SyncWindow() {
  // Re-entered from the window's own changes (SetWindowPos, ShowWindow), the call returns at once
  // instead of recursing.
  if (syncing_) return;
  syncing_ = true;
  const auto& g = form_.Geometry();
  const std::wstring title = Wide(form_.Caption());
  {
    std::wstring now(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    now.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd_, now.data(), static_cast<int>(now.size()))));
    if (now != title) SetWindowTextW(hwnd_, title.c_str());
  }
  if (role_ == Role::Secondary) SyncSecondary();
  // The main window takes the form's place only while hidden; once shown, the user's moves flow
  // the other way through FollowWindowMove.
  if (role_ == Role::Main && g.width > 0 && g.height > 0 && !IsWindowVisible(hwnd_)) {
    // The form's client rectangle in device pixels, widened by AdjustWindowRectEx to the outer
    // window rectangle that SetWindowPos and GetWindowRect use.
    RECT want{Device(g.left), Device(g.top), Device(g.left + g.width), Device(g.top + g.height)};
    AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    RECT cur{};
    GetWindowRect(hwnd_, &cur);
    if (!EqualRect(&cur, &want)) {
      SetWindowPos(hwnd_, nullptr, want.left, want.top, want.right - want.left,
                   want.bottom - want.top, SWP_NOZORDER | SWP_NOACTIVATE);
      UpdateView();
      InvalidateRect(hwnd_, nullptr, FALSE);
    }
  }
  // Per-window transparency through a layered window.
  const LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  // Opacity below 255 needs a layered window; at 255 the layered style is removed again.
  if (form_.Opacity() < 255) {
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(form_.Opacity()), LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
  }
  if (form_.Visible()) {
    const bool wasShown = IsWindowVisible(hwnd_) != FALSE;
    if (form_.State() == platform::WindowState::Minimized) {
      if (!IsIconic(hwnd_)) ShowWindow(hwnd_, SW_MINIMIZE);
    } else if (!wasShown) {
      ShowWindow(hwnd_, SW_SHOWNORMAL);
    } else if (IsIconic(hwnd_)) {
      ShowWindow(hwnd_, SW_RESTORE);
    }
    // Modality is recomputed only when a modal form's window actually appears or disappears.
    if (!wasShown && form_.Modal()) host_.UpdateModality();
    if (role_ == Role::Main) {
      // Topmost and back at once is how the core brings its window to the front.
      if (form_.Topmost() && !topmostShown_) {
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(hwnd_);
      } else if (!form_.Topmost() && topmostShown_) {
        SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      topmostShown_ = form_.Topmost();
    }
  } else if (IsWindowVisible(hwnd_)) {
    ShowWindow(hwnd_, SW_HIDE);
    if (form_.Modal()) host_.UpdateModality();
  }
  for (Editor& ed : editors_) SyncEditor(ed);
  SyncFocus();
  // Cleared, not restored: this call only runs when the flag was clear.
  syncing_ = false;
}

// Unlike the main window, a secondary window follows the form's place on every sync, shown or not.
void FormWindow::SyncSecondary() {
  const auto& g = form_.Geometry();
  if (g.width > 0 && g.height > 0) {
    RECT want{Device(g.left), Device(g.top), Device(g.left + g.width), Device(g.top + g.height)};
    AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    RECT cur{};
    GetWindowRect(hwnd_, &cur);
    if (!EqualRect(&cur, &want)) {
      const bool resized = cur.right - cur.left != want.right - want.left ||
                           cur.bottom - cur.top != want.bottom - want.top;
      SetWindowPos(hwnd_, nullptr, want.left, want.top, want.right - want.left,
                   want.bottom - want.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // A pure move keeps the client size, so the view needs no recompute.
      if (resized) {
        UpdateView();
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
    }
  }
  // The topmost state is read back from the window's style rather than cached.
  const bool topmost = (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (topmost != form_.Topmost()) {
    SetWindowPos(hwnd_, form_.Topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// ---- Painting ----

void FormWindow::Paint() {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd_, &ps);
  ++paints_;
  lastPaint_ = ps.rcPaint;
  // The environment is read once per process.
  static const bool logPaints = std::getenv("QINTARA_PAINT_LOG") != nullptr;
  if (logPaints) {
    std::fprintf(stderr, "paint %llu %ld,%ld %ldx%ld\n", static_cast<unsigned long long>(paints_),
                 ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                 ps.rcPaint.bottom - ps.rcPaint.top);
  }
  // The off-screen bitmap is rebuilt only when the client size changed since it was made.
  if (bufferDc_ == nullptr || bufferWidth_ != clientWidth_ || bufferHeight_ != clientHeight_) {
    if (bufferDc_ != nullptr) {
      SelectObject(bufferDc_, bufferOld_);
      DeleteDC(bufferDc_);
      DeleteObject(buffer_);
    }
    bufferDc_ = CreateCompatibleDC(hdc);
    buffer_ = CreateCompatibleBitmap(hdc, std::max(1, clientWidth_), std::max(1, clientHeight_));
    bufferOld_ = SelectObject(bufferDc_, buffer_);
    bufferWidth_ = clientWidth_;
    bufferHeight_ = clientHeight_;
  }
  const platform::Rect clip{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                            ps.rcPaint.bottom - ps.rcPaint.top};
  if (!clip.Empty()) {
    {
      // The Graphics object is scoped so its drawing is finished before the bitmap is copied to
      // the screen.
      Gdiplus::Graphics g(bufferDc_);
      painter_.Paint(g, form_, view_, clip, editors_.empty());
    }
    // Only the invalidated rectangle is copied from the buffer.
    BitBlt(hdc, clip.left, clip.top, clip.width, clip.height, bufferDc_, clip.left, clip.top,
           SRCCOPY);
  }
  EndPaint(hwnd_, &ps);
}

// ---- Mouse ----

bool FormWindow::SetCursorForPoint() {
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  const platform::Point d = ToDesign(pt.x, pt.y);
  const platform::Control* c = form_.HitTest(d.x, d.y);
  LPCWSTR shape = IDC_ARROW;
  // Controls with no pointer of their own, and empty space, show the arrow.
  switch (c == nullptr ? platform::kPointerDefault : c->MousePointer()) {
    case platform::kPointerHand:
      shape = IDC_HAND;
      break;
    case platform::kPointerSizeAll:
      shape = IDC_SIZEALL;
      break;
    default:
      break;
  }
  SetCursor(LoadCursorW(nullptr, shape));
  return true;
}

void FormWindow::UpdateTip(const platform::Control* over) {
  // Nothing happens while the pointer stays over the same control, so a shown tip is not popped by
  // each mouse move.
  if (tip_ == nullptr || over == tipControl_) return;
  tipControl_ = over;
  // A new control under the pointer: the old tip goes, the next one asks for its text.
  SendMessageW(tip_, TTM_POP, 0, 0);
}

void FormWindow::OnPress(int button, WPARAM wParam, LPARAM lParam, bool doubleClick) {
  if (input_ == nullptr) return;
  const platform::Point d = ToDesign(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  // Capture keeps the release arriving even when it happens outside the window.
  if (GetCapture() != hwnd_) SetCapture(hwnd_);
  // A double click is reported on its own, without a Press.
  if (doubleClick) {
    input_->DoubleClick(d.x, d.y, button, MouseShift(wParam));
    return;
  }
  const platform::PressResult r = input_->Press(d.x, d.y, button, MouseShift(wParam));
  if (r != platform::PressResult::DragWindow) return;
  // The system drags the window until the button is released.
  ReleaseCapture();
  SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  if (events_ != nullptr) events_->OnMoved();
}

void FormWindow::OnRelease(int button, WPARAM wParam, LPARAM lParam) {
  if (input_ == nullptr) return;
  const platform::Point d = ToDesign(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  input_->Release(d.x, d.y, button, MouseShift(wParam));
  // The message names the buttons still held.
  if (ButtonsHeld(wParam) == 0 && GetCapture() == hwnd_) ReleaseCapture();
}

void FormWindow::OnMove(WPARAM wParam, LPARAM lParam) {
  const platform::Point d = ToDesign(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  UpdateTip(form_.HitTest(d.x, d.y));
  if (input_ == nullptr) return;
  // The tip follows the pointer even for forms without input.
  input_->Move(d.x, d.y, ButtonsHeld(wParam), MouseShift(wParam));
}

void FormWindow::OnWheel(WPARAM wParam, LPARAM lParam) {
  if (input_ == nullptr) return;
  constexpr int kNotch = WHEEL_DELTA;
  wheel_ += GET_WHEEL_DELTA_WPARAM(wParam);
  // Partial notches add up: two deltas of 60 give rows 0 then rows 1 with nothing left; integer
  // division truncates, so -60 waits for the next notch.
  const int rows = wheel_ / kNotch;
  wheel_ -= rows * kNotch;
  // WM_MOUSEWHEEL gives screen coordinates, unlike the other mouse messages.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen coordinates
  ScreenToClient(hwnd_, &pt);
  const platform::Point d = ToDesign(pt.x, pt.y);
  input_->Wheel(d.x, d.y, rows);
}

void FormWindow::OnKey(bool down, WPARAM wParam) {
  const int key = static_cast<int>(wParam);
  if (events_ == nullptr || !CoreKey(key)) return;
  if (down) {
    // A null control means the key came to the window itself, not to a text box.
    events_->OnKeyDown(nullptr, key, ShiftState());
  } else {
    events_->OnKeyUp(nullptr, key, ShiftState());
  }
}

// ---- Text boxes ----

LRESULT CALLBACK FormWindow::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*id*/, DWORD_PTR self) {
  auto* w = reinterpret_cast<FormWindow*>(self);
  // The editor is found by its window handle; a window it does not know gets default processing.
  for (Editor& ed : w->editors_) {
    if (ed.edit == hwnd) return w->OnEditMessage(ed, msg, wParam, lParam);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT FormWindow::OnEditMessage(Editor& ed, UINT msg, WPARAM wParam, LPARAM lParam) {
  platform::Control& c = *ed.control;
  HWND edit = ed.edit;
  // Run after default processing, so the form sees the caret where the key or click left it.
  const auto reportCaret = [&] {
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    c.ReportSelStart(static_cast<int>(start));
  };
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const int key = static_cast<int>(wParam);
      if (events_ == nullptr || !CoreKey(key)) break;
      // The form hears the key before the edit control handles it.
      host_.Guard("key", [&] { events_->OnKeyDown(&c, key, ShiftState()); });
      if (key == VK_RETURN) return 0;  // Enter sends; the box has no use for it
      const LRESULT r = DefSubclassProc(edit, msg, wParam, lParam);
      reportCaret();
      return r;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const int key = static_cast<int>(wParam);
      if (events_ == nullptr || !CoreKey(key)) break;
      host_.Guard("key", [&] { events_->OnKeyUp(&c, key, ShiftState()); });
      const LRESULT r = DefSubclassProc(edit, msg, wParam, lParam);
      reportCaret();
      return r;
    }
    case WM_CHAR:
      if (wParam == L'\r' || wParam == L'\n') return 0;  // no beep for the Enter already taken
      break;
    case WM_SETFOCUS:
      // The form is told of the focus only when its record differs, avoiding a redundant SetFocus.
      if (form_.Focused() != &c) form_.SetFocus(&c);
      if (events_ != nullptr) host_.Guard("focus", [&] { events_->OnFocus(c, true); });
      break;
    case WM_KILLFOCUS: {
      // Focus going to another program is not the box's own loss.
      const HWND to = reinterpret_cast<HWND>(wParam);
      if (to != nullptr) {
        if (form_.Focused() == &c) form_.SetFocus(nullptr);
        if (events_ != nullptr) host_.Guard("focus", [&] { events_->OnFocus(c, false); });
      }
      break;
    }
    case WM_LBUTTONUP: {
      const LRESULT r = DefSubclassProc(edit, msg, wParam, lParam);
      reportCaret();
      return r;
    }
    default:
      break;
  }
  return DefSubclassProc(edit, msg, wParam, lParam);
}

// ---- The window procedure ----

LRESULT CALLBACK FormWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages sent before WM_NCCREATE find no bound object and go to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<FormWindow*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

// Painting and the window's frame: its border, cursor and smallest size.
bool FormWindow::OnFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, Reply& reply) {
  switch (msg) {
    case WM_ERASEBKGND:
      // Returning 1 skips erasing; Paint covers the whole area from its buffer, so there is no
      // flicker.
      reply.result = 1;
      return true;
    case WM_PAINT:
      Paint();
      return true;
    case WM_NCHITTEST:
      reply.result = DefWindowProcW(hwnd_, msg, wParam, lParam);
      if (reply.result == HTCLIENT && role_ == Role::Main && !form_.Framed()) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd_, &pt);
        // For an 800 by 600 client area the grip is x at least 788 and y at least 588; the system
        // then resizes the borderless window from that corner.
        if (pt.x >= clientWidth_ - kGrip && pt.y >= clientHeight_ - kGrip)
          reply.result = HTBOTTOMRIGHT;
      }
      return true;
    case WM_SETCURSOR:
      // Only the client area of this window gets the controls' pointers; the frame and child
      // windows keep the system's cursors.
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd_) {
        reply.result = SetCursorForPoint() ? TRUE : FALSE;
      } else {
        reply.handled = false;
      }
      return true;
    case WM_GETMINMAXINFO:
      if (role_ == Role::Main) {
        auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
        const auto& g = form_.Geometry();
        // The main window cannot shrink below a quarter of the design size: 1024 by 768 at ratio 1
        // gives 256 by 192.
        mm->ptMinTrackSize.x = std::max(1, Device(g.width / 4));
        mm->ptMinTrackSize.y = std::max(1, Device(g.height / 4));
      }
      return true;
    default:
      return false;
  }
}

void FormWindow::OnSize(WPARAM wParam) {
  const bool minimized = wParam == SIZE_MINIMIZED;
  // A minimised window has no client area to fit, so the view keeps its last size.
  if (!minimized) {
    UpdateView();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
  if (minimized != wasMinimized_) {
    wasMinimized_ = minimized;
    // The form's state is written under the flag so it does not trigger a SyncWindow that would
    // minimise or restore again.
    const bool was = syncing_;
    syncing_ = true;
    form_.SetState(minimized ? platform::WindowState::Minimized : platform::WindowState::Normal);
    syncing_ = was;
    if (events_ != nullptr) events_->OnResize();
  }
  if (role_ == Role::Main && !minimized) {
    // The windows open over the table follow it to its new size.
    form_.ReportShownSize(Logical(clientWidth_), Logical(clientHeight_));
    // Not during a sync, so only size changes not made by SyncWindow itself report a move.
    if (events_ != nullptr && IsWindowVisible(hwnd_) && !syncing_) events_->OnMoved();
  }
}

// The form follows the window the user moved.
void FormWindow::FollowWindowMove() {
  // Moves caused by syncing, and the placement of a minimised or hidden window, are not written
  // into the form.
  if (syncing_ || IsIconic(hwnd_) || !IsWindowVisible(hwnd_)) return;
  RECT wr{};
  GetWindowRect(hwnd_, &wr);
  const auto& g = form_.Geometry();
  const int left = Logical(wr.left);
  const int top = Logical(wr.top);
  // Only left and top change; the form keeps its design width and height.
  if (left != g.left || top != g.top) {
    syncing_ = true;
    form_.SetGeometry({left, top, g.width, g.height});
    syncing_ = false;
  }
}

// The window's size, place and pixel density.
bool FormWindow::OnPlacementMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      OnSize(wParam);
      return true;
    case WM_MOVE:
      FollowWindowMove();
      return true;
    case WM_DPICHANGED: {
      // The new DPI over 96 gives the ratio: 144 gives 1.5. Resizing to the suggested rectangle
      // brings a WM_SIZE when the size changes, which refits the view.
      dpr_ = HIWORD(wParam) / 96.0;
      const auto* r = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    }
    default:
      return false;
  }
}

// Activation, closing and the end of the window.
bool FormWindow::OnLifeMessage(UINT msg, WPARAM wParam, Reply& reply) {
  switch (msg) {
    case WM_ACTIVATE:
      // Left unhandled, default activation runs; it is skipped only when an edit control has just
      // taken the focus.
      reply.handled = false;
      if (LOWORD(wParam) != WA_INACTIVE) {
        // Back to the window: the box that had the focus gets it again.
        if (const platform::Control* f = form_.Focused()) {
          if (HWND e = EditorOf(*f)) {
            SetFocus(e);
            reply.handled = true;
          }
        }
      }
      return true;
    case WM_CLOSE:
      if (events_ != nullptr) events_->OnClose();
      // A secondary window closes when its form is hidden; the form's procedure decides.
      if (role_ == Role::Main) DestroyWindow(hwnd_);
      return true;
    case WM_DESTROY:
      if (role_ == Role::Main) {
        // Only the main window ends the message loop.
        host_.Machine().MainWindowClosing(hwnd_);
        PostQuitMessage(0);
      }
      return true;
    default:
      return false;
  }
}

bool FormWindow::OnMouseMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      OnPress(platform::kLeftButton, wParam, lParam, false);
      return true;
    case WM_RBUTTONDOWN:
      OnPress(platform::kRightButton, wParam, lParam, false);
      return true;
    case WM_MBUTTONDOWN:
      OnPress(platform::kMiddleButton, wParam, lParam, false);
      return true;
    case WM_LBUTTONDBLCLK:
      OnPress(platform::kLeftButton, wParam, lParam, true);
      return true;
    case WM_RBUTTONDBLCLK:
      OnPress(platform::kRightButton, wParam, lParam, true);
      return true;
    case WM_LBUTTONUP:
      OnRelease(platform::kLeftButton, wParam, lParam);
      return true;
    case WM_RBUTTONUP:
      OnRelease(platform::kRightButton, wParam, lParam);
      return true;
    case WM_MBUTTONUP:
      OnRelease(platform::kMiddleButton, wParam, lParam);
      return true;
    case WM_MOUSEMOVE:
      OnMove(wParam, lParam);
      return true;
    case WM_MOUSEWHEEL:
      OnWheel(wParam, lParam);
      return true;
    default:
      return false;
  }
}

bool FormWindow::OnKeyMessage(UINT msg, WPARAM wParam, Reply& reply) {
  switch (msg) {
    case WM_KEYDOWN:
      OnKey(true, wParam);
      return true;
    case WM_KEYUP:
      OnKey(false, wParam);
      return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Alt+C, say; the system still sees the key (Alt+F4 closes).
      OnKey(msg == WM_SYSKEYDOWN, wParam);
      // Passed on to DefWindowProcW as well, so system keys keep working.
      reply.handled = false;
      return true;
    default:
      return false;
  }
}

// The text the user typed into an edit control goes to its text box.
void FormWindow::OnEditChanged(HWND edit) {
  for (Editor& ed : editors_) {
    if (ed.edit != edit) continue;
    const int len = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
    GetWindowTextW(edit, text.data(), len + 1);
    text.resize(static_cast<std::size_t>(len));
    // The flag keeps the form's change report from writing the same text back into this edit
    // control.
    syncing_ = true;
    ed.control->SetText(Utf8(text));
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    ed.control->ReportSelStart(static_cast<int>(start));
    // Cleared before OnChange, so any form change the handler makes syncs normally.
    syncing_ = false;
    if (events_ != nullptr) events_->OnChange(*ed.control);
  }
}

// An edit control draws in its text box's colour on white.
void FormWindow::ColourEditor(HWND edit, HDC dc, Reply& reply) {
  reply.handled = false;
  for (const Editor& ed : editors_) {
    if (ed.edit != edit) continue;
    const std::uint32_t fore = ed.control->ForeColor();
    // The colour is read as 0xRRGGBB: 0x336699 gives RGB(0x33, 0x66, 0x99).
    SetTextColor(dc, RGB((fore >> 16) & 0xFF, (fore >> 8) & 0xFF, fore & 0xFF));
    SetBkColor(dc, RGB(255, 255, 255));
    reply.result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    reply.handled = true;
  }
}

// The tooltip asks for its text: the tip of the control under the pointer.
void FormWindow::GiveTipText(NMHDR* hdr, LPARAM lParam, Reply& reply) {
  reply.handled = false;
  if (hdr->hwndFrom != tip_ || hdr->code != TTN_GETDISPINFOW) return;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  const platform::Point d = ToDesign(pt.x, pt.y);
  const platform::Control* c = form_.HitTest(d.x, d.y);
  tipText_ = c != nullptr ? Wide(c->ToolTipText()) : std::wstring();
  tipControl_ = c;
  // The text lives in the member tipText_, so the pointer stays valid after this returns, until
  // the next request.
  info->lpszText = tipText_.data();
  reply.handled = true;
}

// What the window's own child controls (the edit controls, the tooltip) tell it.
bool FormWindow::OnChildMessage(UINT msg, WPARAM wParam, LPARAM lParam, Reply& reply) {
  switch (msg) {
    case WM_COMMAND:
      // EN_CHANGE during a sync comes from SyncEditor's own SetWindowTextW and is ignored; other
      // commands get default processing.
      if (HIWORD(wParam) == EN_CHANGE && !syncing_) {
        OnEditChanged(reinterpret_cast<HWND>(lParam));
      } else {
        reply.handled = false;
      }
      return true;
    case WM_CTLCOLOREDIT:
      ColourEditor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), reply);
      return true;
    case WM_NOTIFY:
      GiveTipText(reinterpret_cast<NMHDR*>(lParam), lParam, reply);
      return true;
    default:
      return false;
  }
}

LRESULT FormWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  Reply reply;
  // The handler groups are tried in order and the first that knows the message ends the search;
  // all run inside host_.Guard.
  host_.Guard("window", [&] {
    const bool known =
        OnFrameMessage(msg, wParam, lParam, reply) || OnPlacementMessage(msg, wParam, lParam) ||
        OnLifeMessage(msg, wParam, reply) || OnMouseMessage(msg, wParam, lParam) ||
        OnKeyMessage(msg, wParam, reply) || OnChildMessage(msg, wParam, lParam, reply);
    if (!known) reply.handled = false;
  });
  // Any message left unhandled, by an unknown kind or by a handler clearing the flag, goes to
  // DefWindowProcW.
  if (!reply.handled) return DefWindowProcW(hwnd_, msg, wParam, lParam);
  return reply.result;
}

}  // namespace winhost
