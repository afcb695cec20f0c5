/*
 * Asks the X server about a window: its parent and children through one XQueryTree, and whether it
 * is viewable through its attributes. Each call opens its own display connection and closes it
 * before returning, so nothing is kept between calls.
 */
#include "tests/platform/x_window_tree.h"

#include <X11/Xlib.h>

namespace test {
namespace {

struct Tree {
  Window parent = 0;
  std::vector<unsigned long> children;
};

Tree queryTree(unsigned long window) {
  Tree tree;
  Display* display = XOpenDisplay(nullptr);
  Window root = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &tree.parent, &children, &count))
    tree.children.assign(children, children + count);
  // The children array is allocated by Xlib and has to be released with XFree.
  if (children) XFree(children);
  XCloseDisplay(display);
  return tree;
}

}  // namespace

unsigned long xParent(unsigned long window) { return queryTree(window).parent; }

std::vector<unsigned long> xChildren(unsigned long window) { return queryTree(window).children; }

bool isViewable(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  XWindowAttributes attributes;
  const bool viewable =
      XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
  XCloseDisplay(display);
  return viewable;
}

}  // namespace test
