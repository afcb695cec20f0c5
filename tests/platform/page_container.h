#ifndef TESTS_PLATFORM_PAGE_CONTAINER_H_
#define TESTS_PLATFORM_PAGE_CONTAINER_H_

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace test {

// Shows `container` as the native window pages are embedded in, as the program's page area is.
inline void showPageContainer(QWidget& container) {
  container.setAttribute(Qt::WA_NativeWindow);
  container.resize(800, 600);
  container.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
}

}  // namespace test

#endif  // TESTS_PLATFORM_PAGE_CONTAINER_H_
