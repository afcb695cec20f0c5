#ifndef PLATFORM_CEF_MAIN_ARGS_H_
#define PLATFORM_CEF_MAIN_ARGS_H_

// The process's command line as main received it.
struct CefMainArgs {
  CefMainArgs() = default;
  CefMainArgs(int argc_value, char** argv_value) : argc(argc_value), argv(argv_value) {}

  int argc = 0;
  char** argv = nullptr;
};

#endif  // PLATFORM_CEF_MAIN_ARGS_H_
