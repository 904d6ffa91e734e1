// Starts a program and reports how long it takes until its first top-level
// window is mapped and painted on the X display, and the program's peak
// resident memory by then. Prints: "<milliseconds> <peak KiB>".
// Usage: startup_probe PROGRAM [ARG...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

static long PeakRssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 2;
    }
    xcb_discard_reply(c, xcb_damage_query_version(c, 1, 1).sequence);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    // Damage is watched on every window the program creates, from its
    // creation, so that no paint is missed; the one mapped first counts.
    std::set<xcb_window_t> created;
    xcb_window_t mapped = XCB_NONE;
    double ms = -1;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* ce = reinterpret_cast<xcb_create_notify_event_t*>(e);
            created.insert(ce->window);
            xcb_damage_create(c, xcb_generate_id(c), ce->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY) {
            auto* me = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (mapped == XCB_NONE && created.count(me->window) && !me->override_redirect)
                mapped = me->window;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto* de = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (mapped != XCB_NONE && de->drawable == mapped) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                         .count();
                std::free(e);
                break;
            }
        }
        std::free(e);
    }
    // Let it finish what it does on showing before the memory is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long rss = PeakRssKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (ms < 0)
        return 1;
    std::printf("%.1f %ld\n", ms, rss);
    return 0;
}
