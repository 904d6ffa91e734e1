// Programs that Windows 7 SP1 cannot start, each for one reason (see
// tests/windows/CMakeLists.txt): the check of the 32-bit folder must refuse
// every one of them.
#include <windows.h>

int main()
{
#ifdef IMPORT_WINDOWS8_FUNCTION
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return int(now.dwLowDateTime & 1);
#else
    return int(GetTickCount() & 1);
#endif
}
