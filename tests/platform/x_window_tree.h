#ifndef TESTS_PLATFORM_X_WINDOW_TREE_H_
#define TESTS_PLATFORM_X_WINDOW_TREE_H_

#include <vector>

namespace test {

// The X server's view of a window, on the test's display.
unsigned long xParent(unsigned long window);
std::vector<unsigned long> xChildren(unsigned long window);
bool isViewable(unsigned long window);

}  // namespace test

#endif  // TESTS_PLATFORM_X_WINDOW_TREE_H_
