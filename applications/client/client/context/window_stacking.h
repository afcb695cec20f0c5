#ifndef APPLICATIONS_CLIENT_CLIENT_CONTEXT_WINDOW_STACKING_H_
#define APPLICATIONS_CLIENT_CLIENT_CONTEXT_WINDOW_STACKING_H_

#include <vector>

// Questions to the X server about top-level windows. Each call opens its own short-lived
// connection to the default display, so no connection outlives the question.
namespace window_stacking {

// Of `candidates`, the one highest in the window manager's stacking list
// (_NET_CLIENT_LIST_STACKING of the root window); 0 when there is no display, no usable list,
// or none of them is listed.
unsigned long Topmost(const std::vector<unsigned long>& candidates);

// Whether the window is mapped and all its ancestors are (not hidden, not iconified).
// False for window 0, a window that does not exist, or no display.
bool IsViewableWindow(unsigned long window);

}  // namespace window_stacking

#endif  // APPLICATIONS_CLIENT_CLIENT_CONTEXT_WINDOW_STACKING_H_
