#pragma once

#include <QDBusMessage>
#include <QObject>

#include <cstdint>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace vantric {

// The desktop portal's appearance settings, asked for once and then followed as the portal announces changes.
// A portal that is not running is never started, and one that is slow to answer is not waited for long.
class PortalAppearance : public QObject {
    Q_OBJECT

public:
    // Asks the portal, if one is running, without waiting for its answer.
    explicit PortalAppearance(QObject *parent);

    // Waits for the portal's first answer, at most a few tens of milliseconds from the asking, and takes it.
    void settle();

    std::optional<std::uint32_t> colorScheme() const { return m_colorScheme; }
    std::optional<std::uint32_t> contrast() const { return m_contrast; }
    std::optional<bool> gnomeHighContrast() const { return m_gnomeHighContrast; }

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    // Takes the first answer once, as it comes or as the program settles; true where it is news to windows shown.
    bool takeFirstAnswer();
    void takeAll(const QDBusMessage &reply);
    // Takes a setting the program follows, where its value has the type the portal documents; true where it did.
    bool take(const QString &group, const QString &key, const QVariant &value);

    std::optional<std::uint32_t> m_colorScheme;
    std::optional<std::uint32_t> m_contrast;
    std::optional<bool> m_gnomeHighContrast;
    QDBusMessage m_ask;
    QDBusPendingCallWatcher *m_firstAnswer = nullptr;
    bool m_firstAnswerTaken = false;
    bool m_settled = false;
};

} // namespace vantric
