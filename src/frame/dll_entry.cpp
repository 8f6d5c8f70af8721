// The DLL's entry point. The library has no state to set up or tear down,
// so the only work is to decline the per-thread attach and detach
// notifications, which would otherwise call in here for every thread the
// host starts or ends.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
