#pragma once

#include <QProcess>

// Asks a process to end, and kills it when it has not ended within `timeoutMs`.
void endProcess(QProcess &process, int timeoutMs);
