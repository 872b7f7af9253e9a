/*
 * Installs a handler that appends warning, critical and fatal messages to one list for the whole
 * process, and hands every message on to the handler it replaced. stop puts that saved handler
 * back.
 */
#include "warning_recorder.h"

#include <QtGlobal>

namespace {

QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        g_warnings.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void startRecordingWarnings() {
    g_previousHandler = qInstallMessageHandler(recordWarning);
}

void stopRecordingWarnings() {
    qInstallMessageHandler(g_previousHandler);
}

// Nothing here clears the list; callers do it through this reference.
QStringList &recordedWarnings() {
    return g_warnings;
}
