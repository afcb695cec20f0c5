#ifndef PLATFORM_QTWEBENGINE_ENGINE_HELPER_PROCESS_H_
#define PLATFORM_QTWEBENGINE_ENGINE_HELPER_PROCESS_H_

namespace vesk {

// The program's own executable is the engine's helper: the engine starts it again with a process
// type on its command line (renderer, zygote, GPU, utility).
bool IsHelperProcess(int argc, char** argv);

// Hands the process over to the engine's helper entry and returns its exit code. Nothing of the
// program runs before: no window library, no settings, no database.
int RunHelperProcess(int argc, char** argv);

// Makes the engine start its helpers from this executable. Before the engine starts.
void UseOwnExecutableAsHelper();

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_HELPER_PROCESS_H_
