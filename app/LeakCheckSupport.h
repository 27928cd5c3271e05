#pragma once
// Help for the address sanitizer's leak check in the real binary.
//
// The GL driver (Mesa's DRI driver under SDL's offscreen and X11 drivers) allocates a few hundred
// bytes of process-wide state when the first context is made and keeps it in its own globals. SDL_Quit
// terminates EGL, which unloads the driver: the memory is never freed and its only references vanish
// with the driver's data segment. The leak check then reports it with a one-frame stack in an unloaded
// module, which no suppression can name. Keeping the libraries loaded until exit keeps those globals
// visible to the check, so what is left to report is our own.
class LeakCheckSupport {
public:
    // Marks every shared library loaded so far as never to be unloaded. Does nothing unless the build
    // has the address sanitizer. Call it once the GL context exists.
    static void KeepLoadedLibrariesMapped();
};
