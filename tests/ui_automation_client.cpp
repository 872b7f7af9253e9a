// What a screen reader does first on Windows, from a process of its own: it reads the running program through UI
// Automation. It finds the window that UI Automation names NAME, every push button in it, and the element buttons among
// them by their automation ids (Qt makes each from the object names down from the window: "Vantric.ElemTin"), then
// presses Tin's through its Invoke pattern, as a reader does when its user activates a button. windows_program_test
// runs it under Wine beside the program, and sees Tin's sheet open.
//
//   ui_automation_client.exe NAME
//
// It prints what it found, a line each, and exits 0 once it has pressed Tin's button; 3 when this Windows lacks a
// part of UI Automation it needs (a function of uiautomationcore.dll, or a call that is not implemented), saying
// which; 4 when a call of UI Automation has not returned in 30 seconds, saying which; 1 when the program's tree is
// not as it should be, or a call failed.
//
// The client functions are taken from uiautomationcore.dll as it runs: MinGW's headers do not declare them, and a
// Windows that lacks one is then told apart from one where a call fails.

#include <windows.h>

#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The client API's types, laid out as Windows' UIAutomationCoreApi.h declares them. MinGW's copy of that header
// declares a function with a parameter named `new`, which C++ cannot read, so they are declared here.
DECLARE_HANDLE(HUIANODE);
DECLARE_HANDLE(HUIAPATTERNOBJECT);
enum ConditionType : int { ConditionTypeTrue = 0 };
enum TreeScope : int { TreeScopeElement = 1 };
enum AutomationElementMode : int { AutomationElementModeFull = 1 };
constexpr int kButtonControlType = 50000;

struct Condition {
    ConditionType type;
};

struct CacheRequest {
    Condition *viewCondition;
    TreeScope scope;
    PROPERTYID *properties;
    int propertyCount;
    PATTERNID *patterns;
    int patternCount;
    AutomationElementMode mode;
};

struct FindParams {
    int maxDepth;
    BOOL findFirst;
    BOOL excludeRoot;
    Condition *findCondition;
};

// How long the client waits for UI Automation to answer a call before it says which call it was waiting on.
constexpr DWORD kAnswerLimitMs = 30000;

// The call the client waits on, for that message.
std::atomic<const char *> g_calling{"nothing"};

// Why the client stops: the status it exits with, and what it says.
struct Stop {
    int status;
    std::string why;
};

std::string hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

void check(HRESULT result, const char *call) {
    if (SUCCEEDED(result))
        return;
    if (result == E_NOTIMPL)
        throw Stop{3, std::string(call) + " is not implemented"};
    throw Stop{1, std::string(call) + " failed with " + hex(result)};
}

std::string utf8(BSTR text) {
    if (!text)
        return {};
    const int length = static_cast<int>(SysStringLen(text));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), bytes, nullptr, nullptr);
    return result;
}

// The client functions of uiautomationcore.dll.
class Automation {
public:
    Automation() : m_library(LoadLibraryW(L"uiautomationcore.dll")) {
        if (!m_library)
            throw Stop{3, "there is no uiautomationcore.dll"};
        take(nodeFromHandle, "UiaNodeFromHandle");
        take(find, "UiaFind");
        take(nodeFromVariant, "UiaHUiaNodeFromVariant");
        take(propertyValue, "UiaGetPropertyValue");
        take(patternProvider, "UiaGetPatternProvider");
        take(invoke, "InvokePattern_Invoke");
        take(releaseNode, "UiaNodeRelease");
        take(releasePattern, "UiaPatternRelease");
    }
    ~Automation() { FreeLibrary(m_library); }
    Automation(const Automation &) = delete;
    Automation &operator=(const Automation &) = delete;

    HRESULT(WINAPI *nodeFromHandle)(HWND, HUIANODE *) = nullptr;
    HRESULT(WINAPI *find)(HUIANODE, FindParams *, CacheRequest *, SAFEARRAY **, SAFEARRAY **, SAFEARRAY **) = nullptr;
    HRESULT(WINAPI *nodeFromVariant)(VARIANT *, HUIANODE *) = nullptr;
    HRESULT(WINAPI *propertyValue)(HUIANODE, PROPERTYID, VARIANT *) = nullptr;
    HRESULT(WINAPI *patternProvider)(HUIANODE, PATTERNID, HUIAPATTERNOBJECT *) = nullptr;
    HRESULT(WINAPI *invoke)(HUIAPATTERNOBJECT) = nullptr;
    BOOL(WINAPI *releaseNode)(HUIANODE) = nullptr;
    BOOL(WINAPI *releasePattern)(HUIAPATTERNOBJECT) = nullptr;

private:
    template <typename Function> void take(Function &function, const char *name) {
        const FARPROC address = GetProcAddress(m_library, name);
        if (!address)
            throw Stop{3, std::string("uiautomationcore.dll has no ") + name};
        // Through the generic function type, which every function pointer converts to and from.
        function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
    }

    HMODULE m_library;
};

// A node of the tree, released with it.
class Node {
public:
    Node(const Automation &automation, HUIANODE node) : m_automation(&automation), m_node(node) {}
    Node(Node &&other) noexcept : m_automation(other.m_automation), m_node(std::exchange(other.m_node, nullptr)) {}
    Node &operator=(Node &&) = delete;
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    ~Node() {
        if (m_node)
            m_automation->releaseNode(m_node);
    }

    HUIANODE handle() const { return m_node; }

    std::string text(PROPERTYID property, const char *call) const {
        return read(property, call,
                    [](const VARIANT &value) { return value.vt == VT_BSTR ? utf8(value.bstrVal) : std::string(); });
    }

    std::optional<int> integer(PROPERTYID property, const char *call) const {
        return read(property, call, [](const VARIANT &value) {
            return value.vt == VT_I4 ? std::optional<int>(value.lVal) : std::nullopt;
        });
    }

private:
    // The node's value of `property`, as `convert` takes it from the variant UI Automation answers with.
    template <typename Convert>
    std::invoke_result_t<Convert, const VARIANT &> read(PROPERTYID property, const char *call, Convert convert) const {
        VARIANT value;
        VariantInit(&value);
        g_calling = call;
        check(m_automation->propertyValue(m_node, property, &value), call);
        auto result = convert(value);
        VariantClear(&value);
        return result;
    }

    const Automation *m_automation;
    HUIANODE m_node;
};

// Every push button below `root`, at any depth. UiaFind answers with a table of the nodes it found, a row each,
// whose first column holds the node. It is asked for every node, and the buttons are told by their control type
// here: Wine's UiaFind compares no property of a whole number in a condition ("PropertyCondition comparison
// unimplemented for type 0x1"), so a condition on the control type would find nothing there.
std::vector<Node> buttonsBelow(const Automation &automation, const Node &root) {
    Condition everything{ConditionTypeTrue};
    FindParams params{-1, FALSE, TRUE, &everything};
    CacheRequest request{&everything, TreeScopeElement, nullptr, 0, nullptr, 0, AutomationElementModeFull};
    SAFEARRAY *found = nullptr;
    SAFEARRAY *offsets = nullptr;
    SAFEARRAY *structures = nullptr;
    g_calling = "UiaFind";
    check(automation.find(root.handle(), &params, &request, &found, &offsets, &structures), "UiaFind");
    std::vector<Node> buttons;
    if (found && SafeArrayGetDim(found) == 2) {
        // One row for each node found, along the dimension that is not the single column of nodes.
        LONG low[2] = {0, 0};
        LONG high[2] = {-1, -1};
        for (UINT dimension = 1; dimension <= 2; ++dimension) {
            SafeArrayGetLBound(found, dimension, &low[dimension - 1]);
            SafeArrayGetUBound(found, dimension, &high[dimension - 1]);
        }
        const int rows = high[1] == low[1] ? 0 : 1;
        for (LONG row = low[rows]; row <= high[rows]; ++row) {
            LONG cell[2] = {low[0], low[1]};
            cell[rows] = row;
            VARIANT value;
            VariantInit(&value);
            HUIANODE node = nullptr;
            if (SUCCEEDED(SafeArrayGetElement(found, cell, &value)) &&
                SUCCEEDED(automation.nodeFromVariant(&value, &node))) {
                Node candidate(automation, node);
                if (candidate.integer(UIA_ControlTypePropertyId, "UiaGetPropertyValue(ControlType)") ==
                    kButtonControlType)
                    buttons.push_back(std::move(candidate));
            }
            VariantClear(&value);
        }
    }
    for (SAFEARRAY *array : {found, offsets, structures})
        if (array)
            SafeArrayDestroy(array);
    return buttons;
}

// The last of an automation id's object names.
std::string objectName(const std::string &automationId) {
    const std::size_t dot = automationId.rfind('.');
    return dot == std::string::npos ? automationId : automationId.substr(dot + 1);
}

int readAndPressTin(const std::string &name) {
    const Automation automation;
    // The chart's caption is empty on purpose, so the window is found as a reader finds it: by the name UI
    // Automation gives it, among the visible top-level windows.
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::optional<Node> found;
    for (HWND window : windows) {
        HUIANODE handle = nullptr;
        g_calling = "UiaNodeFromHandle";
        if (FAILED(automation.nodeFromHandle(window, &handle)) || !handle)
            continue;
        Node node(automation, handle);
        if (node.text(UIA_NamePropertyId, "UiaGetPropertyValue(Name)") == name) {
            found.emplace(std::move(node));
            break;
        }
    }
    if (!found)
        throw Stop{1, "no visible window of " + std::to_string(windows.size()) + " is named " + name};
    const Node &root = *found;
    std::printf("window: %s\n", root.text(UIA_NamePropertyId, "UiaGetPropertyValue(Name)").c_str());

    const std::vector<Node> buttons = buttonsBelow(automation, root);
    std::printf("buttons: %lu\n", static_cast<unsigned long>(buttons.size()));
    int elements = 0;
    const Node *tin = nullptr;
    for (const Node &button : buttons) {
        const std::string object =
            objectName(button.text(UIA_AutomationIdPropertyId, "UiaGetPropertyValue(AutomationId)"));
        if (object.rfind("Elem", 0) == 0)
            ++elements;
        if (object == "ElemTin")
            tin = &button;
    }
    std::printf("element buttons: %d\n", elements);
    if (!tin)
        throw Stop{1, "no button has the automation id ElemTin"};

    HUIAPATTERNOBJECT press = nullptr;
    g_calling = "UiaGetPatternProvider(Invoke)";
    check(automation.patternProvider(tin->handle(), UIA_InvokePatternId, &press), "UiaGetPatternProvider(Invoke)");
    if (!press)
        throw Stop{1, "Tin's button has no Invoke pattern"};
    g_calling = "InvokePattern_Invoke";
    const HRESULT pressed = automation.invoke(press);
    automation.releasePattern(press);
    check(pressed, "InvokePattern_Invoke");
    std::printf("invoked: %s\n", tin->text(UIA_NamePropertyId, "UiaGetPropertyValue(Name)").c_str());
    return 0;
}

// The reader, on a thread of its own, so that a call that never returns is told from one that fails.
struct Reading {
    std::string name;
    int status = 1;
};

DWORD WINAPI readOnThread(void *argument) {
    Reading &reading = *static_cast<Reading *>(argument);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 0;
    try {
        reading.status = readAndPressTin(reading.name);
    } catch (const Stop &stop) {
        std::printf("%s: %s\n", stop.status == 3 ? "lacks" : "failed", stop.why.c_str());
        reading.status = stop.status;
    }
    CoUninitialize();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_automation_client NAME\n");
        return 1;
    }
    Reading reading{argv[1]};
    const HANDLE reader = CreateThread(nullptr, 0, readOnThread, &reading, 0, nullptr);
    if (!reader)
        return 1;
    if (WaitForSingleObject(reader, kAnswerLimitMs) != WAIT_OBJECT_0) {
        // 4: UI Automation stopped answering; the process ends with the call still waiting.
        std::printf("stalled: %s did not return in %lu s\n", g_calling.load(),
                    static_cast<unsigned long>(kAnswerLimitMs / 1000));
        std::fflush(stdout);
        ExitProcess(4);
    }
    CloseHandle(reader);
    std::fflush(stdout);
    return reading.status;
}
