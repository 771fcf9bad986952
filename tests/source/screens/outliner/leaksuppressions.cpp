// The in-game menu's test takes its clicks from SDL's event queue; SDL starts D-Bus, whose library keeps a buffer
// for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
