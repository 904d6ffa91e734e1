// Reads the program's windows through UI Automation from a process of its
// own, as a Windows screen reader does: the elements of every visible Qt
// window with their Name, ControlType and the states a reader speaks, and the
// focus-changed and window-opened events the program raises.
//
// Commands on stdin, one a line, fields separated by tabs:
//   wait WINDOW TYPE NAME TOLD SECONDS
//       until the window named WINDOW is active, the keyboard focus is on a
//       TYPE whose Name starts with NAME, and the reader has been told: TOLD
//       is "focus" (a focus-changed event for that element has come since the
//       last answer), "window" (a window-opened event for WINDOW, then a
//       focus-changed one for the element) or "nothing";
//   tree
//       the windows as they are;
//   quit.
// Each answer: "ok" or "FAIL: why", each window's elements (two spaces of
// indent a level), "focus: TYPE "NAME"" or what stands in its way, the events
// since the last answer, and "end".
//
// The focus: elements that say they have the keyboard focus, the windows
// aside (they say it when active), must lie on one path down the tree;
// containers on the way may say it too (a menu bar holding the keyboard, an
// edit's viewport with it). The focus is the last named one on the path.
//
// uiautomationcore.dll is loaded by name and its functions looked up one by
// one: mingw-w64 declares only the provider half of UI Automation. A missing
// function, or one Wine has only as a stub, ends the reader with its name; so
// does a call that has not come back within the limit.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <oleauto.h>
#include <uiautomationclient.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The client half of the flat API, as documented for uiautomationcore.dll.
DECLARE_HANDLE(HUIANODE);
DECLARE_HANDLE(HUIAEVENT);
constexpr int ConditionTypeTrue = 0;
constexpr int TreeScopeElement = 1, TreeScopeSubtree = 7;
constexpr int AutomationElementModeFull = 1;
struct UiaCondition {
    int ConditionType;
};
struct UiaCacheRequest {
    UiaCondition* pViewCondition;
    int Scope;
    PROPERTYID* pProperties;
    int cProperties;
    PATTERNID* pPatterns;
    int cPatterns;
    int automationElementMode;
};
struct UiaEventArgs {
    int Type;
    int EventId;
};
using UiaEventCallback = void WINAPI(UiaEventArgs*, SAFEARRAY*, BSTR);

constexpr EVENTID FocusChangedEvent = 20005, WindowOpenedEvent = 20016;
constexpr int FirstControlType = 50000, EditType = 50004, MenuItemType = 50011;
// What Wine raises for a call into a function it has only as a stub.
constexpr DWORD WineStubException = 0x80000100;
// Long enough for a slow machine: with the other Wine tests on two cores, one
// call has outlasted 15 s.
constexpr ULONGLONG CallLimitMs = 60000;

struct Api {
    HRESULT(WINAPI* GetRootNode)(HUIANODE*);
    HRESULT(WINAPI* NodeFromHandle)(HWND, HUIANODE*);
    HRESULT(WINAPI* GetPropertyValue)(HUIANODE, PROPERTYID, VARIANT*);
    HRESULT(WINAPI* GetRuntimeId)(HUIANODE, SAFEARRAY**);
    HRESULT(WINAPI* Navigate)
    (HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*);
    HRESULT(WINAPI* HUiaNodeFromVariant)(VARIANT*, HUIANODE*);
    BOOL(WINAPI* NodeRelease)(HUIANODE);
    HRESULT(WINAPI* AddEvent)
    (HUIANODE, EVENTID, UiaEventCallback*, int, PROPERTYID*, int, UiaCacheRequest*, HUIAEVENT*);
    HRESULT(WINAPI* RemoveEvent)(HUIAEVENT);
    HRESULT(WINAPI* EventAddWindow)(HUIAEVENT, HWND);
    HRESULT(WINAPI* GetReservedNotSupportedValue)(IUnknown**);
};

[[noreturn]] void Fail(const std::string& message, int code = 2)
{
    const std::string line = "uia-reader: " + message + "\n";
    fflush(stdout);
    fwrite(line.data(), 1, line.size(), stderr);
    fflush(stderr);
    ExitProcess(code);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& r = *info->ExceptionRecord;
    if (r.ExceptionCode == WineStubException && r.NumberParameters >= 2)
        Fail(std::string(reinterpret_cast<const char*>(r.ExceptionInformation[0])) + " does not implement " +
             reinterpret_cast<const char*>(r.ExceptionInformation[1]) + " (a stub in this Wine)");
    return EXCEPTION_CONTINUE_SEARCH;
}

std::string Utf8(BSTR text)
{
    const int length = text ? int(SysStringLen(text)) : 0;
    if (!length)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string s(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, s.data(), size, nullptr, nullptr);
    return s;
}

std::string Hex(HRESULT hr)
{
    char buf[16];
    snprintf(buf, sizeof buf, "0x%08lx", static_cast<unsigned long>(hr));
    return buf;
}

std::string TypeName(int id)
{
    static const char* const names[] = {
        "Button",     "Calendar", "CheckBox", "ComboBox",    "Edit",     "Hyperlink",   "Image",
        "ListItem",   "List",     "Menu",     "MenuBar",     "MenuItem", "ProgressBar", "RadioButton",
        "ScrollBar",  "Slider",   "Spinner",  "StatusBar",   "Tab",      "TabItem",     "Text",
        "ToolBar",    "ToolTip",  "Tree",     "TreeItem",    "Custom",   "Group",       "Thumb",
        "DataGrid",   "DataItem", "Document", "SplitButton", "Window",   "Pane",        "Header",
        "HeaderItem", "Table",    "TitleBar", "Separator"};
    const int index = id - FirstControlType;
    return index >= 0 && index < int(std::size(names)) ? names[index] : "Type" + std::to_string(id);
}

std::string Quoted(const std::string& s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c == '\n' ? ' ' : c;
    }
    return q + '"';
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Every thread's stack in every process of the Wine prefix, on stderr: who
// waits for whom when a call hangs. Outside Wine there is no winedbg, and
// nothing is shown.
void ShowStacks()
{
    HANDLE err = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &err, 0,
                         TRUE, DUPLICATE_SAME_ACCESS))
        return;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = err;
    PROCESS_INFORMATION process{};
    wchar_t command[] = L"winedbg --command \"bt all\"";
    fputs("uia-reader: the stacks of the prefix's processes:\n", stderr);
    fflush(stderr);
    if (CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 120000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(err);
}

// Every call into uiautomationcore.dll is timed: one that hangs (a provider
// that never answers) ends the reader with the function's name and the
// stacks that hold it.
class Watchdog {
public:
    // The thread ends with the watchdog: left running, it would read a
    // destroyed watchdog while the process exits, and end it with a false
    // failure or a crash.
    Watchdog()
        : thread([this] {
              while (!stop.load()) {
                  Sleep(200);
                  const char* name = current.load();
                  if (name && GetTickCount64() - since.load() > CallLimitMs) {
                      ShowStacks();
                      Fail(std::string(name) + " did not return within " +
                               std::to_string(CallLimitMs / 1000) + " s",
                           3);
                  }
              }
          })
    {
    }
    ~Watchdog()
    {
        stop = true;
        thread.join();
    }
    class Call {
    public:
        Call(Watchdog& w, const char* name) : w(w)
        {
            w.since = GetTickCount64();
            w.current = name;
        }
        ~Call()
        {
            w.current = nullptr;
        }

    private:
        Watchdog& w;
    };

private:
    std::atomic<const char*> current{nullptr};
    std::atomic<ULONGLONG> since{0};
    std::atomic<bool> stop{false};
    std::thread thread; // last: it starts once the members it reads are made
};

struct Element {
    int depth = 0;
    int parent = -1; // index in the list, -1 for a window
    std::string id;  // runtime id: the same element reached twice has one
    int type = 0;
    std::string name, description, help;
    bool focused = false, enabled = true, dialog = false;
    bool readOnly = false;
    std::string toggle; // on, off, or why it is not known
};

struct Event {
    EVENTID id;
    int type;
    std::string name;
};

class Reader {
public:
    Reader()
    {
        module = LoadLibraryW(L"uiautomationcore.dll");
        if (!module)
            Fail("cannot load uiautomationcore.dll (error " + std::to_string(GetLastError()) + ")");
        Resolve(api.GetRootNode, "UiaGetRootNode");
        Resolve(api.NodeFromHandle, "UiaNodeFromHandle");
        Resolve(api.GetPropertyValue, "UiaGetPropertyValue");
        Resolve(api.GetRuntimeId, "UiaGetRuntimeId");
        Resolve(api.Navigate, "UiaNavigate");
        Resolve(api.HUiaNodeFromVariant, "UiaHUiaNodeFromVariant");
        Resolve(api.NodeRelease, "UiaNodeRelease");
        Resolve(api.AddEvent, "UiaAddEvent");
        Resolve(api.RemoveEvent, "UiaRemoveEvent");
        Resolve(api.EventAddWindow, "UiaEventAddWindow");
        Resolve(api.GetReservedNotSupportedValue, "UiaGetReservedNotSupportedValue");
        Check("UiaGetReservedNotSupportedValue", api.GetReservedNotSupportedValue(&notSupported));
        active = this;
    }

    // Focus changes and windows opening anywhere on the desktop: what a
    // screen reader listens to.
    void Listen()
    {
        HUIANODE root = nullptr;
        {
            Watchdog::Call c(watchdog, "UiaGetRootNode");
            Check("UiaGetRootNode", api.GetRootNode(&root));
        }
        PROPERTYID props[] = {UIA_ControlTypePropertyId, UIA_NamePropertyId};
        UiaCondition all{ConditionTypeTrue};
        UiaCacheRequest request{&all, TreeScopeElement, props, 2, nullptr, 0, AutomationElementModeFull};
        for (EVENTID id : {FocusChangedEvent, WindowOpenedEvent}) {
            HUIAEVENT handle = nullptr;
            Watchdog::Call c(watchdog, "UiaAddEvent");
            Check("UiaAddEvent",
                  api.AddEvent(root, id, OnEvent, TreeScopeSubtree, nullptr, 0, &request, &handle));
            listening.push_back(handle);
        }
        Release(root);
        // Windows' UI Automation reaches into every process for an event on
        // the desktop; Wine's reaches a process once a window of it is added,
        // and from then on hears all its windows.
        const std::vector<HWND> windows = ProgramWindows();
        if (windows.empty())
            Fail("the program has no window to listen to");
        for (HWND hwnd : windows)
            for (HUIAEVENT handle : listening) {
                Watchdog::Call c(watchdog, "UiaEventAddWindow");
                Check("UiaEventAddWindow", api.EventAddWindow(handle, hwnd));
            }
    }

    void Serve()
    {
        char buf[8192];
        while (fgets(buf, sizeof buf, stdin)) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            std::vector<std::string> f;
            for (size_t start = 0;;) {
                const size_t tab = line.find('\t', start);
                f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos)
                    break;
                start = tab + 1;
            }
            if (f[0] == "wait" && f.size() == 6 && (f[4] == "focus" || f[4] == "window" || f[4] == "nothing"))
                Wait(f[1], f[2], f[3], f[4], atoi(f[5].c_str()));
            else if (f[0] == "tree" && f.size() == 1)
                Answer("ok", Snapshot(), TakeEvents());
            else if (f[0] == "quit")
                break;
            else
                Answer("FAIL: not a command: " + line, {}, {});
        }
        for (HUIAEVENT handle : listening) {
            Watchdog::Call c(watchdog, "UiaRemoveEvent");
            Check("UiaRemoveEvent", api.RemoveEvent(handle));
        }
    }

private:
    template <typename F> void Resolve(F& slot, const char* name)
    {
        slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        if (!slot)
            Fail(std::string("uiautomationcore.dll has no function ") + name);
    }

    static void Check(const char* name, HRESULT hr)
    {
        if (FAILED(hr))
            Fail(std::string(name) + " failed: " + Hex(hr));
    }

    void Release(HUIANODE node)
    {
        Watchdog::Call c(watchdog, "UiaNodeRelease");
        api.NodeRelease(node);
    }

    // A property's value; a property the provider does not serve is VT_EMPTY
    // with E_NOTIMPL in *status (without status, a failure ends the reader).
    VARIANT Property(HUIANODE node, PROPERTYID id, HRESULT* status = nullptr)
    {
        VARIANT v;
        VariantInit(&v);
        HRESULT hr;
        {
            Watchdog::Call c(watchdog, "UiaGetPropertyValue");
            hr = api.GetPropertyValue(node, id, &v);
        }
        if (v.vt == VT_UNKNOWN && v.punkVal == notSupported) {
            VariantClear(&v);
            if (SUCCEEDED(hr))
                hr = E_NOTIMPL;
        }
        if (status)
            *status = hr;
        else if (FAILED(hr))
            Fail("UiaGetPropertyValue(" + std::to_string(id) + ") failed: " + Hex(hr));
        return v;
    }
    std::string String(HUIANODE node, PROPERTYID id)
    {
        VARIANT v = Property(node, id);
        std::string s = v.vt == VT_BSTR ? Utf8(v.bstrVal) : "";
        VariantClear(&v);
        return s;
    }
    int Int(HUIANODE node, PROPERTYID id)
    {
        VARIANT v = Property(node, id);
        return v.vt == VT_I4 ? int(v.lVal) : 0;
    }
    bool Bool(HUIANODE node, PROPERTYID id, bool otherwise)
    {
        VARIANT v = Property(node, id);
        return v.vt == VT_BOOL ? v.boolVal != VARIANT_FALSE : otherwise;
    }

    std::string RuntimeId(HUIANODE node)
    {
        SAFEARRAY* ids = nullptr;
        {
            Watchdog::Call c(watchdog, "UiaGetRuntimeId");
            Check("UiaGetRuntimeId", api.GetRuntimeId(node, &ids));
        }
        std::string s;
        int* values = nullptr;
        if (ids && SUCCEEDED(SafeArrayAccessData(ids, reinterpret_cast<void**>(&values)))) {
            for (ULONG i = 0; i < ids->rgsabound[0].cElements; ++i) {
                if (i)
                    s += '.';
                s += std::to_string(values[i]);
            }
            SafeArrayUnaccessData(ids);
        }
        SafeArrayDestroy(ids);
        return s;
    }

    HUIANODE Move(HUIANODE node, NavigateDirection direction)
    {
        UiaCondition all{ConditionTypeTrue};
        UiaCacheRequest request{&all, TreeScopeElement, nullptr, 0, nullptr, 0, AutomationElementModeFull};
        SAFEARRAY* data = nullptr;
        BSTR tree = nullptr;
        {
            Watchdog::Call c(watchdog, "UiaNavigate");
            Check("UiaNavigate", api.Navigate(node, direction, &all, &request, &data, &tree));
        }
        SysFreeString(tree);
        if (!data)
            return nullptr;
        VARIANT* cells = nullptr;
        HUIANODE next = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(data, reinterpret_cast<void**>(&cells)))) {
            Check("UiaHUiaNodeFromVariant", api.HUiaNodeFromVariant(&cells[0], &next));
            SafeArrayUnaccessData(data);
        }
        SafeArrayDestroy(data);
        return next;
    }

    // Reads the node and its subtree into out; the node stays the caller's.
    // Returns its index in out.
    int Read(HUIANODE node, int depth, int parent, std::vector<Element>& out)
    {
        Element e;
        e.depth = depth;
        e.parent = parent;
        e.id = RuntimeId(node);
        e.type = Int(node, UIA_ControlTypePropertyId);
        e.name = String(node, UIA_NamePropertyId);
        e.description = String(node, UIA_FullDescriptionPropertyId);
        e.help = String(node, UIA_HelpTextPropertyId);
        e.focused = Bool(node, UIA_HasKeyboardFocusPropertyId, false);
        e.enabled = Bool(node, UIA_IsEnabledPropertyId, true);
        if (!depth)
            e.dialog = Bool(node, UIA_IsDialogPropertyId, false);
        if (e.type == EditType) {
            HRESULT hr;
            VARIANT v = Property(node, UIA_ValueIsReadOnlyPropertyId, &hr);
            e.readOnly = SUCCEEDED(hr) && v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
        }
        if (e.type == MenuItemType) {
            // A check item's state, as the toggle pattern gives it.
            HRESULT hr;
            VARIANT v = Property(node, UIA_ToggleToggleStatePropertyId, &hr);
            if (SUCCEEDED(hr) && v.vt == VT_I4)
                e.toggle = v.lVal == 1 ? "on" : v.lVal == 0 ? "off" : "mixed";
            else
                e.toggle = "unread(" + Hex(hr) + ")";
        }
        const int self = int(out.size());
        out.push_back(e);
        for (HUIANODE child = Move(node, NavigateDirection_FirstChild); child;) {
            const int index = Read(child, depth + 1, self, out);
            HUIANODE next = Move(child, NavigateDirection_NextSibling);
            Settle(child, out[index].id);
            child = next;
        }
        return self;
    }

    // The first node read of each element is kept to the end, the others are
    // released. Wine's UI Automation releases the program's provider of a
    // node on the thread the release comes in on, not on the program's main
    // thread as the provider asks; Qt deletes a provider whose count falls to
    // none there and keeps it in its cache until the main thread hears of it,
    // and a main thread that looks it up meanwhile reads freed memory: now
    // and then the program crashed so. Windows' UI Automation releases it on
    // the main thread. With one node held, no provider of a read element
    // falls to none while the reader runs.
    void Settle(HUIANODE node, const std::string& id)
    {
        if (id.empty() || !kept.emplace(id, node).second)
            Release(node);
    }

    // The program's visible top-level windows; a menu is a window of its own.
    // A function, not a lambda: 32-bit Windows calls it as stdcall.
    static BOOL CALLBACK AddProgramWindow(HWND hwnd, LPARAM found)
    {
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        if (IsWindowVisible(hwnd) && !wcsncmp(cls, L"Qt", 2))
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
        return TRUE;
    }

    static std::vector<HWND> ProgramWindows()
    {
        std::vector<HWND> windows;
        EnumWindows(AddProgramWindow, reinterpret_cast<LPARAM>(&windows));
        return windows;
    }

    std::vector<Element> Snapshot()
    {
        std::vector<Element> elements;
        for (HWND hwnd : ProgramWindows()) {
            HUIANODE node = nullptr;
            HRESULT hr;
            {
                Watchdog::Call c(watchdog, "UiaNodeFromHandle");
                hr = api.NodeFromHandle(hwnd, &node);
            }
            if (FAILED(hr) || !node)
                continue; // gone as it was looked at
            Settle(node, elements[Read(node, 0, -1, elements)].id);
        }
        return elements;
    }

    // The focused element (see the top), or -1 with why in *why.
    static int Focus(const std::vector<Element>& elements, std::string* why)
    {
        std::set<std::string> focused;
        for (const Element& e : elements)
            if (e.focused && e.depth > 0)
                focused.insert(e.id);
        if (focused.empty()) {
            *why = "nothing has the focus";
            return -1;
        }
        // The deepest place of one that has all the others above it.
        for (int i = int(elements.size()) - 1; i >= 0; --i) {
            if (!elements[i].focused || elements[i].depth == 0)
                continue;
            std::set<std::string> path;
            int named = -1;
            for (int a = i; a >= 0 && elements[a].depth > 0; a = elements[a].parent)
                if (elements[a].focused) {
                    path.insert(elements[a].id);
                    if (named < 0 && !elements[a].name.empty())
                        named = a;
                }
            if (path == focused && named >= 0) {
                *why = "";
                return named;
            }
        }
        *why = "the focus is split:";
        for (const Element& e : elements)
            if (e.focused && e.depth > 0) {
                why->append(1, ' ').append(TypeName(e.type)).append(1, ' ').append(Quoted(e.name));
            }
        return -1;
    }

    static void WINAPI OnEvent(UiaEventArgs* args, SAFEARRAY* data, BSTR)
    {
        Reader& r = *active;
        Event e{args->EventId, 0, {}};
        VARIANT* cells = nullptr;
        // One row: the element, then the properties asked for.
        if (data && data->cDims == 2 && data->rgsabound[0].cElements * data->rgsabound[1].cElements >= 3 &&
            SUCCEEDED(SafeArrayAccessData(data, reinterpret_cast<void**>(&cells)))) {
            if (cells[1].vt == VT_I4)
                e.type = int(cells[1].lVal);
            if (cells[2].vt == VT_BSTR)
                e.name = Utf8(cells[2].bstrVal);
            SafeArrayUnaccessData(data);
        }
        std::lock_guard<std::mutex> lock(r.eventsLock);
        r.events.push_back(e);
    }

    std::vector<Event> TakeEvents()
    {
        std::lock_guard<std::mutex> lock(eventsLock);
        std::vector<Event> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<Event> PeekEvents()
    {
        std::lock_guard<std::mutex> lock(eventsLock);
        return events;
    }

    void Wait(const std::string& window, const std::string& type, const std::string& name,
              const std::string& told, int seconds)
    {
        const ULONGLONG until = GetTickCount64() + ULONGLONG(seconds) * 1000;
        for (;;) {
            const std::vector<Element> seen = Snapshot();
            bool inWindow = false;
            for (const Element& e : seen)
                inWindow |= e.depth == 0 && e.focused && e.name == window;
            std::string why;
            const int focus = Focus(seen, &why);
            const bool there = inWindow && focus >= 0 && TypeName(seen[focus].type) == type &&
                               StartsWith(seen[focus].name, name);
            bool opened = told != "window", heard = told == "nothing";
            for (const Event& e : PeekEvents()) {
                if (e.id == WindowOpenedEvent && e.name == window)
                    opened = true;
                else if (e.id == FocusChangedEvent && opened && TypeName(e.type) == type &&
                         StartsWith(e.name, name))
                    heard = true;
            }
            if (there && heard)
                return Answer("ok", seen, TakeEvents());
            if (GetTickCount64() > until) {
                const std::string wanted = type + " " + Quoted(name) + " in window " + Quoted(window);
                if (!inWindow)
                    why = "window " + Quoted(window) + " is not the active one";
                else if (there && !opened)
                    why = "no window-opened event for it came";
                else if (there)
                    why = "no focus-changed event for it came";
                else if (why.empty())
                    why = "the focus is on " + TypeName(seen[focus].type) + " " + Quoted(seen[focus].name);
                return Answer("FAIL: waited " + std::to_string(seconds) + " s for the focus on " + wanted +
                                  ": " + why,
                              seen, TakeEvents());
            }
            Sleep(50);
        }
    }

    void Answer(const std::string& status, const std::vector<Element>& elements,
                const std::vector<Event>& told)
    {
        std::string out = status + "\n";
        for (const Element& e : elements) {
            out += std::string(2 * e.depth, ' ') + TypeName(e.type) + " " + Quoted(e.name);
            if (e.focused)
                out += e.depth == 0 ? " active" : " focused";
            if (e.dialog)
                out += " dialog";
            if (!e.enabled)
                out += " disabled";
            if (e.readOnly)
                out += " read-only";
            if (!e.toggle.empty())
                out += " toggle=" + e.toggle;
            if (!e.description.empty())
                out += " description=" + Quoted(e.description);
            if (!e.help.empty())
                out += " help=" + Quoted(e.help);
            out += "\n";
        }
        if (!elements.empty()) {
            std::string why;
            const int focus = Focus(elements, &why);
            out += focus >= 0 ? "focus: " + TypeName(elements[focus].type) + " " +
                                    Quoted(elements[focus].name) + "\n"
                              : "focus: none: " + why + "\n";
        }
        for (const Event& e : told)
            out += std::string("event ") + (e.id == FocusChangedEvent ? "focus-changed " : "window-opened ") +
                   TypeName(e.type) + " " + Quoted(e.name) + "\n";
        out += "end\n";
        fwrite(out.data(), 1, out.size(), stdout);
        fflush(stdout);
    }

    static inline Reader* active = nullptr; // for the event callback, which gets no context
    HMODULE module = nullptr;
    Api api{};
    IUnknown* notSupported = nullptr;
    Watchdog watchdog;
    std::vector<HUIAEVENT> listening;
    std::map<std::string, HUIANODE> kept; // by runtime id; never released (see Settle)
    std::mutex eventsLock;
    std::vector<Event> events;
};

} // namespace

int main()
{
    AddVectoredExceptionHandler(1, OnException);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        Fail("CoInitializeEx failed");
    Reader reader;
    reader.Listen();
    reader.Serve();
    return 0;
}
