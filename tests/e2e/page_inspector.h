#ifndef TESTS_E2E_PAGE_INSPECTOR_H_
#define TESTS_E2E_PAGE_INSPECTOR_H_

#include <QJsonValue>
#include <QString>

namespace test {

// Reads what a page of the running program shows, the way a developer would look at it: through
// the engine's remote debugging endpoint on 127.0.0.1, which the program opens when started
// with QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:<port>.
class PageInspector {
 public:
  explicit PageInspector(quint16 port) : port_(port) {}

  // The value of `expression` in the page whose engine address contains `address`; undefined
  // when there is no such page or the endpoint does not answer.
  QJsonValue evaluate(const QString& address, const QString& expression) const;

 private:
  quint16 port_;
};

}  // namespace test

#endif  // TESTS_E2E_PAGE_INSPECTOR_H_
