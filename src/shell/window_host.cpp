#include "shell/window_host.h"

#include "description/program_identity.h"
#include "platform/exact_title.h"
#include "platform/window_frame.h"
#include "shell/qt_geometry.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace vantric {
namespace {

constexpr int kFailureExitStatus = 1;
constexpr int kWindowNotDescribed = 1001;
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers that cannot deduce an aggregate's template arguments, clang-tidy's among them.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// The screen that shows most of `owner`: where the user is looking. The primary screen without an owner.
QScreen *screenShowing(const QWidget *owner) {
    QScreen *most = QGuiApplication::primaryScreen();
    if (!owner)
        return most;
    const QRect area = owner->frameGeometry();
    qint64 largest = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry().intersected(area);
        const qint64 size = shown.isEmpty() ? 0 : qint64{shown.width()} * shown.height();
        if (size > largest) {
            largest = size;
            most = screen;
        }
    }
    return most;
}

void place(TopLevelWindow &window, const WindowDescription &description, const QWidget *owner) {
    const QSize client(toPixels(description.clientWidthTwips), toPixels(description.clientHeightTwips));
    QPoint topLeft;
    if (const auto *at = std::get_if<ClientAreaAt>(&description.placement)) {
        topLeft = QPoint(toPixels(at->leftTwips), toPixels(at->topTwips));
    } else {
        // Centred with the frame the window manager draws round it, where it tells its size.
        const QMargins frame = frameBeforeShowing(window, owner).value_or(QMargins());
        const QSize whole = client.grownBy(frame);
        const QRect screen = screenShowing(owner)->geometry();
        topLeft = screen.topLeft() + QPoint((screen.width() - whole.width()) / 2 + frame.left(),
                                            (screen.height() - whole.height()) / 2 + frame.top());
    }
    window.setGeometry(QRect(topLeft, client));
}

// The program's active window stops being active, as when the desktop moves the focus elsewhere. Qt tells a screen
// reader of a new active window before it tells of the one left, and Orca 47 and later, which takes the new one in
// while its focus is still in the old, then speaks the new window's description twice: so the opener is left first.
// QApplication::setActiveWindow is deprecated for activating a window; for leaving one it has no replacement.
void leaveActiveWindow() {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
}

// Shows the window, active, with the focus on its first control in tab order. A window opened from one where the
// keyboard has moved the focus (Tab, an arrow, typing, an access key) shows its own focus at once, as its opener
// does: a sheet opened from the keyboard shows the focus mark on "Back to Table". Qt forgets the keyboard's moves
// whenever it shows a window, so this is said after.
void present(TopLevelWindow &window, const WindowInstance *owner) {
    const TopLevelWindow *opener = owner ? owner->window() : nullptr;
    const bool keyboardMovedTheFocus = opener && opener->focusMovedByKeyboard();
    showExactTitle(window);
    window.setFocusMovedByKeyboard(keyboardMovedTheFocus);
    if (opener && opener->isActiveWindow())
        leaveActiveWindow();
    window.activateWindow();
    if (QWidget *first = window.firstFocus())
        first->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

WindowHost::WindowHost(WindowRegistry registry) : m_registry(std::move(registry)), m_reporter(showFailureReport) {
    QApplication::setQuitOnLastWindowClosed(false);
}

WindowHost::~WindowHost() {
    releaseAll();
}

int WindowHost::Run() {
    Status shown = Show(WindowFor(m_registry.startupWindow), Modality::Modeless, nullptr);
    if (!shown)
        fail(shown.failure());
    if (!m_ended) {
        m_running = true;
        QApplication::exec();
        m_running = false;
    }
    // Windows unloaded during the last handler are still waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseAll();
    return m_exitStatus;
}

WindowInstance &WindowHost::WindowFor(std::string_view name) {
    auto found = m_instances.find(name);
    if (found == m_instances.end())
        found = m_instances
                    .emplace(std::string(name), std::unique_ptr<WindowInstance>(new WindowInstance(std::string(name))))
                    .first;
    return *found->second;
}

Status WindowHost::Show(WindowInstance &window, Modality modality, WindowInstance *owner) {
    if (m_ended)
        return Failure{kFailureExitStatus, "The program is ending."};
    if (auto fault = injectedFault(WindowingOperation::Show, window))
        return *fault;
    if (!window.isLoaded()) {
        if (Status loaded = load(window, owner); !loaded)
            return loaded;
    }
    TopLevelWindow *widget = window.window();
    if (modality == Modality::Modeless) {
        present(*widget, owner);
        return Status::success();
    }

    widget->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    window.m_modalLoop = &loop;
    // Blocked before the window shows, so that nothing that reaches the others meanwhile runs a handler.
    blockOthers(window, true);
    present(*widget, owner);
    if (window.isLoaded())
        loop.exec();
    window.m_modalLoop = nullptr;
    blockOthers(window, false);
    if (m_failed)
        return Failure{kFailureExitStatus, "The program is ending."};
    if (owner && owner->isLoaded())
        owner->window()->activateWindow();
    return Status::success();
}

Status WindowHost::Unload(WindowInstance &window) {
    if (auto fault = injectedFault(WindowingOperation::Unload, window))
        return *fault;
    if (!window.isLoaded())
        return Status::success();
    TopLevelWindow *widget = window.window();
    window.m_window = nullptr;
    widget->hide();
    // The handler that asked for this may still be running inside one of the window's buttons.
    widget->deleteLater();
    if (window.m_modalLoop)
        window.m_modalLoop->quit();
    if (loadedCount() == 0)
        end(0);
    return Status::success();
}

const WindowInstance *WindowHost::find(std::string_view name) const {
    const auto found = m_instances.find(name);
    return found == m_instances.end() ? nullptr : found->second.get();
}

int WindowHost::loadedCount() const {
    return static_cast<int>(std::count_if(m_instances.begin(), m_instances.end(),
                                          [](const auto &entry) { return entry.second->isLoaded(); }));
}

void WindowHost::dispatch(WindowInstance &window, const ClickBinding &binding) {
    // A click can still reach a blocked window from outside the user's hands: an accessibility client's
    // action, or an event sent straight to a button. It runs nothing.
    if (m_ended || isBlocked(window))
        return;
    const Status status = std::visit(
        Overloaded{[&](const OpenWindow &open) { return Show(WindowFor(open.target), Modality::Modal, &window); },
                   [&](const UnloadOwnWindow &) { return Unload(window); }},
        binding.action);
    if (!status)
        fail(status.failure());
}

void WindowHost::closeCommand(WindowInstance &window) {
    if (m_ended || isBlocked(window))
        return;
    if (Status status = Unload(window); !status)
        fail(status.failure());
}

bool WindowHost::isBlocked(const WindowInstance &window) {
    return window.isLoaded() && window.window()->isBlocked();
}

void WindowHost::blockOthers(const WindowInstance &modal, bool blocked) {
    for (auto &[name, instance] : m_instances)
        if (instance.get() != &modal && instance->isLoaded())
            instance->window()->setBlocked(blocked);
}

Status WindowHost::load(WindowInstance &window, WindowInstance *owner) {
    if (auto fault = injectedFault(WindowingOperation::Build, window))
        return *fault;
    const std::optional<WindowDescription> description = m_registry.describe(window.name());
    if (!description)
        return Failure{kWindowNotDescribed, "No window is described under the name \"" + window.name() + "\"."};
    WindowInstance *self = &window;
    std::unique_ptr<TopLevelWindow> widget =
        buildWindow(*description, {[this, self] { closeCommand(*self); },
                                   [this, self](const ClickBinding &binding) { dispatch(*self, binding); }});
    const TopLevelWindow *ownerWindow = owner ? owner->window() : nullptr;
    if (ownerWindow) {
        // Owned, not parented: it stays above its owner, yet takes nothing from it, not even its icon.
        widget->winId();
        widget->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    place(*widget, *description, ownerWindow);
    // From here the host owns it, until Unload deletes it.
    window.m_window = widget.release();
    return Status::success();
}

std::optional<Failure> WindowHost::injectedFault(WindowingOperation operation, const WindowInstance &window) const {
    if (!m_faults)
        return std::nullopt;
    return m_faults(operation, window.name());
}

void WindowHost::fail(const Failure &failure) {
    if (m_failed)
        return;
    m_failed = true;
    m_reporter(failure);
    end(kFailureExitStatus);
    for (auto &[name, instance] : m_instances)
        if (instance->m_modalLoop)
            instance->m_modalLoop->quit();
}

void WindowHost::end(int exitStatus) {
    if (m_ended)
        return;
    m_ended = true;
    m_exitStatus = exitStatus;
    if (m_running)
        QCoreApplication::exit(exitStatus);
}

void WindowHost::releaseAll() {
    for (auto &[name, instance] : m_instances) {
        delete instance->window();
        instance->m_window = nullptr;
    }
}

void showFailureReport(const Failure &failure) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kProgramTitle),
                    QStringLiteral("Error %1: %2").arg(failure.number).arg(QString::fromStdString(failure.description)),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("FailureReport"));
    box.exec();
}

} // namespace vantric
