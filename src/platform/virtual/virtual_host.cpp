/*
 * Drives a test host's secondary windows as a player would. WindowOf finds a registered, visible
 * form and pairs it with its events. Target or OffControls then picks a point in window pixels by
 * hit-testing. Each input method passes Run a lambda that builds a platform::FormInput over that
 * pair and sends press, release, move or wheel events at the point. Key presses skip the pointer
 * and go to the events' OnKeyDown for the focused control. Because the point is computed before
 * Run, a failed lookup throws before any input is sent.
 */
#include "platform/virtual/virtual_host.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/form_input.h"

namespace vhost {

// Scans the registered forms in order and returns the first one whose name matches. If that form
// is hidden it throws at once and does not look further for a visible form with the same name.
VirtualHost::Window VirtualHost::WindowOf(std::string_view name) const {
  for (const Window& w : RegisteredForms()) {
    if (w.first->Name() != name) continue;
    if (!w.first->Visible()) throw std::logic_error("form " + std::string(name) + " is not shown");
    return w;
  }
  throw std::logic_error("no window for form " + std::string(name));
}

platform::Form& VirtualHost::ShownForm(std::string_view name) const {
  return *WindowOf(name).first;
}

// Unlike WindowOf, any visible registered form with that name counts, so a hidden form earlier in
// the list does not mask it.
bool VirtualHost::Shown(std::string_view name) const {
  const auto forms = RegisteredForms();
  return std::any_of(forms.begin(), forms.end(), [name](const Window& w) {
    return w.first->Name() == name && w.first->Visible();
  });
}

// Aims at the control's centre using integer halves: bounds left 10, top 20, width 31, height 11
// give (25, 25). If another control, or no control, is on top at that point, it throws.
std::pair<int, int> VirtualHost::Target(const Window& w, std::string_view control,
                                        int index) const {
  const platform::Control& c = w.first->Get(control, index);
  const platform::Rect r = w.first->WindowBounds(c);
  const int x = r.left + r.width / 2;
  const int y = r.top + r.height / 2;
  if (w.first->HitTest(x, y) != &c) {
    throw std::logic_error("control " + std::string(control) + " of " + w.first->Name() +
                           " cannot be reached by the pointer");
  }
  return {x, y};
}

void VirtualHost::Click(std::string_view form, std::string_view control, int index) {
  Click(WindowOf(form), control, index);
}

void VirtualHost::Click(const Window& w, std::string_view control, int index) {
  if (!w.first->Visible()) throw std::logic_error("form " + w.first->Name() + " is not shown");
  const auto [x, y] = Target(w, control, index);
  // The point goes into the lambda through init-captures, but the window pair is captured by
  // reference. So this relies on Run calling the lambda before it returns.
  Run([&, x = x, y = y] {
    platform::FormInput input(*w.first, *w.second);
    input.Press(x, y, platform::kLeftButton, 0);
    input.Release(x, y, platform::kLeftButton, 0);
  });
}

void VirtualHost::MouseMove(std::string_view form, std::string_view control, int index) {
  MouseMove(WindowOf(form), control, index);
}

void VirtualHost::MouseMove(const Window& w, std::string_view control, int index) {
  if (!w.first->Visible()) throw std::logic_error("form " + w.first->Name() + " is not shown");
  const auto [x, y] = Target(w, control, index);
  Run([&, x = x, y = y] {
    platform::FormInput input(*w.first, *w.second);
    input.Move(x, y, 0, 0);
  });
}

// Scans row by row from the top, left to right, and returns the first pixel no control covers. It
// throws only when every pixel of the form is covered.
std::pair<int, int> VirtualHost::OffControls(const Window& w) const {
  const platform::Rect g = w.first->Geometry();
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (w.first->HitTest(x, y) == nullptr) return {x, y};
    }
  }
  throw std::logic_error("form " + w.first->Name() + " has no background to point at");
}

void VirtualHost::MouseMoveOffControls(std::string_view form) {
  const Window w = WindowOf(form);
  const auto [x, y] = OffControls(w);
  Run([&, x = x, y = y] {
    platform::FormInput input(*w.first, *w.second);
    input.Move(x, y, 0, 0);
  });
}

void VirtualHost::ClickOffControls(std::string_view form) {
  const Window w = WindowOf(form);
  const auto [x, y] = OffControls(w);
  Run([&, x = x, y = y] {
    platform::FormInput input(*w.first, *w.second);
    input.Press(x, y, platform::kLeftButton, 0);
    input.Release(x, y, platform::kLeftButton, 0);
  });
}

// WindowOf already rejects a hidden form, so Wheel needs no separate Visible check before Target.
void VirtualHost::Wheel(std::string_view form, std::string_view control, int rows, int index) {
  const Window w = WindowOf(form);
  const auto [x, y] = Target(w, control, index);
  Run([&, x = x, y = y] {
    platform::FormInput input(*w.first, *w.second);
    input.Wheel(x, y, rows);
  });
}

void VirtualHost::KeyDown(std::string_view form, int keyCode, int shift) {
  KeyDown(WindowOf(form), keyCode, shift);
}

void VirtualHost::KeyDown(const Window& w, int keyCode, int shift) {
  if (!w.first->Visible()) throw std::logic_error("form " + w.first->Name() + " is not shown");
  // No hit test here: the key goes to whatever control the form reports as focused.
  Run([&] { w.second->OnKeyDown(w.first->Focused(), keyCode, shift); });
}

}  // namespace vhost
