#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

class QDBusVariant;
class QDBusMessage;

namespace vantric {

// The desktop portal's appearance settings, asked for once and then followed as the portal announces changes.
// A portal that is not running is never started, and one that is slow to answer is not waited for long.
class PortalAppearance : public QObject {
    Q_OBJECT

public:
    explicit PortalAppearance(QObject *parent);

    std::optional<std::uint32_t> colorScheme() const { return m_colorScheme; }
    std::optional<std::uint32_t> contrast() const { return m_contrast; }
    std::optional<bool> gnomeHighContrast() const { return m_gnomeHighContrast; }

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void takeAll(const QDBusMessage &reply);
    bool take(const QString &group, const QString &key, const QVariant &value);

    std::optional<std::uint32_t> m_colorScheme;
    std::optional<std::uint32_t> m_contrast;
    std::optional<bool> m_gnomeHighContrast;
};

} // namespace vantric
