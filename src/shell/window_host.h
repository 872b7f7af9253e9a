#pragma once

#include "description/window_description.h"
#include "shell/status.h"
#include "shell/top_level_window.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QEventLoop;

namespace vantric {

// The fixed set of windows: the one shown at start-up, and the description of each window by name.
struct WindowRegistry {
    std::string startupWindow;
    std::function<std::optional<WindowDescription>(std::string_view name)> describe;
};

// The single instance of one named window: unloaded (no window exists) or loaded.
class WindowInstance {
public:
    const std::string &name() const { return m_name; }
    bool isLoaded() const { return !m_window.isNull(); }
    TopLevelWindow *window() const { return m_window.data(); }

private:
    friend class WindowHost;
    explicit WindowInstance(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    QPointer<TopLevelWindow> m_window;
    QEventLoop *m_modalLoop = nullptr;
};

enum class WindowingOperation { Build, Show, Unload };

// A modal window takes the input of the whole program, and Show returns only once it has been unloaded.
enum class Modality { Modeless, Modal };

// Owns every window from its creation to the end of the program and runs the handlers of their buttons.
class WindowHost {
public:
    using FaultInjector = std::function<std::optional<Failure>(WindowingOperation, std::string_view window)>;
    using FailureReporter = std::function<void(const Failure &)>;

    explicit WindowHost(WindowRegistry registry);
    ~WindowHost();
    WindowHost(const WindowHost &) = delete;
    WindowHost &operator=(const WindowHost &) = delete;

    // Shows the start-up window and runs the event loop; returns the process's exit status.
    int Run();
    WindowInstance &WindowFor(std::string_view name);
    Status Show(WindowInstance &window, Modality modality, WindowInstance *owner);
    Status Unload(WindowInstance &window);

    // Lets a test make the platform fail at a windowing operation.
    void setFaultInjector(FaultInjector injector) { m_faults = std::move(injector); }
    // Lets a test see the report of a failure instead of a message box.
    void setFailureReporter(FailureReporter reporter) { m_reporter = std::move(reporter); }

    const WindowInstance *find(std::string_view name) const;
    int instanceCount() const { return static_cast<int>(m_instances.size()); }
    int loadedCount() const;
    bool hasEnded() const { return m_ended; }
    int exitStatus() const { return m_exitStatus; }

private:
    void dispatch(WindowInstance &window, const ClickBinding &binding);
    void closeCommand(WindowInstance &window);
    static bool isBlocked(const WindowInstance &window);
    // Marks every loaded window but `modal` as lying under it, or no longer.
    void blockOthers(const WindowInstance &modal, bool blocked);
    Status load(WindowInstance &window, WindowInstance *owner);
    std::optional<Failure> injectedFault(WindowingOperation operation, const WindowInstance &window) const;
    void fail(const Failure &failure);
    void end(int exitStatus);
    void releaseAll();

    WindowRegistry m_registry;
    std::map<std::string, std::unique_ptr<WindowInstance>, std::less<>> m_instances;
    FaultInjector m_faults;
    FailureReporter m_reporter;
    bool m_running = false; // inside Run's event loop
    bool m_ended = false;
    bool m_failed = false;
    int m_exitStatus = 0;
};

// The report a user sees when the platform fails: a message box under the program's title.
void showFailureReport(const Failure &failure);

} // namespace vantric
