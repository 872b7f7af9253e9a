#include "platform/desktop_appearance.h"

#include "looks/windows_values.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWinEventNotifier>

#include <array>
#include <span>
#include <tuple>

#include <windows.h>

namespace vantric {
namespace {

// The user's app mode: AppsUseLightTheme 0 asks programs for dark windows.
constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";

// A 32-bit number under the user's key, or none where the value is missing or of another type or size. The
// bytes are read whatever they are and judged by registryNumber: a value longer than the buffer is not a number.
std::optional<std::uint32_t> userNumber(const wchar_t *key, const wchar_t *name) {
    std::array<std::uint8_t, 16> bytes{};
    DWORD type = REG_NONE;
    DWORD size = bytes.size();
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.data(), &size) !=
            ERROR_SUCCESS ||
        size > bytes.size())
        return std::nullopt;
    return registryNumber(type, std::span(bytes.data(), size));
}

// Windows' system colours, as its own dialogs are drawn.
WindowsColours systemColours() {
    const auto colour = [](int index) { return colourOfColorRef(GetSysColor(index)); };
    return {colour(COLOR_3DFACE),    colour(COLOR_WINDOWTEXT), colour(COLOR_BTNTEXT),
            colour(COLOR_3DHILIGHT), colour(COLOR_3DSHADOW),   colour(COLOR_3DDKSHADOW),
            colour(COLOR_WINDOW),    colour(COLOR_HIGHLIGHT),  colour(COLOR_HIGHLIGHTTEXT)};
}

std::optional<bool> highContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0))
        return std::nullopt;
    return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

} // namespace

// What Windows says of the look, read again whenever Windows says a setting or the system colours changed (to every
// top-level window, which Qt hands to its native event filters) and whenever the app mode's key changes.
class WindowsSettings : public QAbstractNativeEventFilter {
public:
    explicit WindowsSettings(DesktopAppearance *appearance) : m_appearance(appearance) {
        read();
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, KEY_NOTIFY | KEY_QUERY_VALUE, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
        m_keyChanged = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (m_key && m_keyChanged) {
            m_notifier = new QWinEventNotifier(m_keyChanged, appearance);
            QObject::connect(m_notifier, &QWinEventNotifier::activated, appearance, [this] {
                watchKey();
                reread();
            });
            watchKey();
        }
    }

    ~WindowsSettings() override = default;
    WindowsSettings(const WindowsSettings &) = delete;
    WindowsSettings &operator=(const WindowsSettings &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const UINT kind = static_cast<const MSG *>(message)->message;
        if (kind == WM_SETTINGCHANGE || kind == WM_SYSCOLORCHANGE || kind == WM_THEMECHANGED)
            reread();
        return false;
    }

    std::optional<std::uint32_t> appsUseLightTheme;
    std::optional<bool> highContrast;
    WindowsColours colours;

private:
    void read() {
        appsUseLightTheme = userNumber(kPersonalize, kAppsUseLightTheme);
        highContrast = highContrastOn();
        colours = systemColours();
    }

    void reread() {
        const auto before = std::tuple(appsUseLightTheme, highContrast, colours);
        read();
        if (std::tuple(appsUseLightTheme, highContrast, colours) != before)
            Q_EMIT m_appearance->changed();
    }

    // Asks once for the next change of the key's values.
    void watchKey() { RegNotifyChangeKeyValue(m_key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, m_keyChanged, TRUE); }

    DesktopAppearance *m_appearance;
    HKEY m_key = nullptr;
    HANDLE m_keyChanged = nullptr;
    QWinEventNotifier *m_notifier = nullptr;
};

// The reader watches for as long as the process runs, as the appearance it tells does: it is never taken down, so
// no message reaches a filter that is gone while the application ends.
DesktopAppearance::DesktopAppearance(QObject *parent) : QObject(parent), m_windows(new WindowsSettings(this)) {
}

void DesktopAppearance::settle() {
}

DesktopSignals DesktopAppearance::current() const {
    DesktopSignals said;
    said.appsUseLightTheme = m_windows->appsUseLightTheme;
    said.windowsHighContrast = m_windows->highContrast;
    said.windowsColours = m_windows->colours;
    return said;
}

} // namespace vantric
