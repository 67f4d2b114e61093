// Linked into the game only in the sanitizer build (NB_SANITIZE). Under X, SDL 2.26 starts the
// system's D-Bus library and has no way to shut it down at quit, so libdbus still holds its
// connection buffer when the process ends. That is the library's, not ours: LeakSanitizer is told
// to pass over leaks whose stack is in libdbus, and to say nothing about it on a normal quit.
// Leaks anywhere else still fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
