#include "applications/client/client/context/window_stacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>

namespace window_stacking {
namespace {

// Xlib's default error handler ends the process; a window that vanished between the caller's
// bookkeeping and the query must only make the query fail.
int ignoreError(Display*, XErrorEvent*) { return 0; }

class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)), previousHandler_(XSetErrorHandler(ignoreError)) {}
  ~Connection() {
    if (display_) {
      XFlush(display_);
      XCloseDisplay(display_);
    }
    XSetErrorHandler(previousHandler_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }

 private:
  Display* display_;
  XErrorHandler previousHandler_;
};

// The stacking list, bottom first; empty when the property is missing or not a 32-bit window list.
std::vector<Window> stackingList(Display* display) {
  const Atom property = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), property, 0, LONG_MAX, False,
                         XA_WINDOW, &type, &format, &count, &remaining, &data);
  std::vector<Window> windows;
  if (status == Success && type == XA_WINDOW && format == 32 && count > 0 && data) {
    // Format 32 data comes as an array of long-sized items.
    const auto* items = reinterpret_cast<const Window*>(data);
    windows.assign(items, items + count);
  }
  if (data)
    XFree(data);
  return windows;
}

}  // namespace

unsigned long Topmost(const std::vector<unsigned long>& candidates) {
  Connection connection;
  if (!connection.display())
    return 0;
  const std::vector<Window> stack = stackingList(connection.display());
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (std::find(candidates.begin(), candidates.end(), *it) != candidates.end())
      return *it;
  }
  return 0;
}

bool IsViewableWindow(unsigned long window) {
  if (window == 0)
    return false;
  Connection connection;
  if (!connection.display())
    return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(connection.display(), window, &attributes))
    return false;
  return attributes.map_state == IsViewable;
}

}  // namespace window_stacking
