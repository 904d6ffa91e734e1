// What Windows itself says of a top-level window found by its title, in
// physical pixels: its frame (GetWindowRect), its client area's size, the DPI
// it is drawn at, and the work area of its monitor, on one line:
//   x y w h client-w client-h dpi work-x work-y work-w work-h
// Without the window, says so and ends with 1.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-geometry TITLE\n");
        return 2;
    }
    // Else Windows would scale what it says to 96 DPI for this process.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "no window with that title\n");
        return 1;
    }
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    std::printf("%ld %ld %ld %ld %ld %ld %u %ld %ld %ld %ld\n", frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top, client.right, client.bottom,
                GetDpiForWindow(window), work.left, work.top, work.right - work.left, work.bottom - work.top);
    return 0;
}
