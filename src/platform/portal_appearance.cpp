#include "platform/portal_appearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPair>
#include <QSet>

namespace vantric {
namespace {

// The longest the first window waits for the portal's answer; a later answer is taken when it comes.
constexpr int kFirstAnswerMs = 40;
constexpr int kLateAnswerMs = 5000;

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");

// A setting of the type the portal documents takes the value; one of any other type (a word, a signed number, a
// variant in the variant, an array, a structure) says nothing, and the setting stays what it was.
bool takeUnsigned(const QVariant &value, std::optional<std::uint32_t> &setting) {
    if (value.typeId() != QMetaType::UInt)
        return false;
    setting = value.toUInt();
    return true;
}

bool takeSwitch(const QVariant &value, std::optional<bool> &setting) {
    if (value.typeId() != QMetaType::Bool)
        return false;
    setting = value.toBool();
    return true;
}

} // namespace

PortalAppearance::PortalAppearance(QObject *parent) : QObject(parent) {
    // Without a session bus, asking for one would start a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // QtDBus finds the slot's parameter types by name, and the bus's own thread registers QDBusVariant's at about
    // this time: registered here first, the connection cannot fail for a name not yet known.
    qRegisterMetaType<QDBusVariant>();
    // From whichever connection sends it, so that following the portal costs no question to the bus.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    m_ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ReadAll"));
    m_ask << QStringList{kAppearance, kGnomeAccessibility};
    m_ask.setAutoStartService(false);
    // Asked now and answered while the rest of the program sets itself up; settle() waits for what is left.
    m_firstAnswer = new QDBusPendingCallWatcher(bus.asyncCall(m_ask, kFirstAnswerMs), this);
    connect(m_firstAnswer, &QDBusPendingCallWatcher::finished, this, [this] {
        if (takeFirstAnswer())
            Q_EMIT changed();
    });
}

void PortalAppearance::settle() {
    if (m_firstAnswer) {
        m_firstAnswer->waitForFinished();
        takeFirstAnswer();
    }
    m_settled = true;
}

bool PortalAppearance::takeFirstAnswer() {
    if (!m_firstAnswer || m_firstAnswerTaken)
        return false;
    m_firstAnswerTaken = true;
    const QDBusMessage reply = m_firstAnswer->reply();
    m_firstAnswer->deleteLater();
    m_firstAnswer = nullptr;
    if (reply.type() == QDBusMessage::ReplyMessage) {
        takeAll(reply);
        // Before the first window, what the answer says is read as the program settles; after, it is news.
        return m_settled;
    }
    if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.NoReply"))
        return false;
    // A portal too slow for the first window: its answer is taken when it comes.
    auto *late = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m_ask, kLateAnswerMs), this);
    connect(late, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        if (!call->isError()) {
            takeAll(call->reply());
            Q_EMIT changed();
        }
    });
    return false;
}

void PortalAppearance::takeAll(const QDBusMessage &reply) {
    // a{sa{sv}}: each group asked for, with its keys and values. Anything else is not understood.
    if (reply.signature() != QStringLiteral("a{sa{sv}}") || reply.arguments().size() != 1)
        return;
    // A portal with several backends answers with a group once for each backend that has it, the backend for the
    // running desktop first: the first value of a key that the program can read is the one that holds, and later
    // copies of it are ignored.
    QSet<QPair<QString, QString>> taken;
    const auto groups = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
    groups.beginMap();
    while (!groups.atEnd()) {
        QString group;
        groups.beginMapEntry();
        groups >> group;
        groups.beginMap();
        while (!groups.atEnd()) {
            QString key;
            QDBusVariant value;
            groups.beginMapEntry();
            groups >> key >> value;
            groups.endMapEntry();
            if (!taken.contains({group, key}) && take(group, key, value.variant()))
                taken.insert({group, key});
        }
        groups.endMap();
        groups.endMapEntry();
    }
    groups.endMap();
}

bool PortalAppearance::take(const QString &group, const QString &key, const QVariant &value) {
    if (group == kAppearance && key == QStringLiteral("color-scheme"))
        return takeUnsigned(value, m_colorScheme);
    if (group == kAppearance && key == QStringLiteral("contrast"))
        return takeUnsigned(value, m_contrast);
    if (group == kGnomeAccessibility && key == QStringLiteral("high-contrast"))
        return takeSwitch(value, m_gnomeHighContrast);
    return false;
}

void PortalAppearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value) {
    if (take(group, key, value.variant()))
        Q_EMIT changed();
}

} // namespace vantric
