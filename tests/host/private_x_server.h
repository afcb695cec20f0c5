#ifndef TESTS_HOST_PRIVATE_X_SERVER_H_
#define TESTS_HOST_PRIVATE_X_SERVER_H_

#include <sys/types.h>

#include <string>

namespace test {

// An Xvfb of this test process alone, made the default display (DISPLAY) while it lives, so root
// window properties the test sets cannot meet those of tests running beside it.
class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // False when Xvfb could not be started; the reason is in error().
  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string error_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace test

#endif  // TESTS_HOST_PRIVATE_X_SERVER_H_
