// The program `client`: the browser process and, started again by the engine, each of its
// helper processes.
#include "applications/client/client/startup/client_main.h"
#include "applications/client/panora/panora.h"

int main(int argc, char** argv) { return RunClient(argc, argv, CreateBrowserView); }
