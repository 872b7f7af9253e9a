#pragma once

#include <QStringList>

// Keeps every warning Qt prints while recording, and still passes it on to the previous handler.
void startRecordingWarnings();
void stopRecordingWarnings();
QStringList &recordedWarnings();
