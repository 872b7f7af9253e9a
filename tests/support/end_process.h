#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <set>
#include <sys/types.h>
#include <vector>

// Asks a process to end, and kills it when it has not ended within `timeoutMs`.
void endProcess(QProcess &process, int timeoutMs);

// Has a process the test starts end with the test's own process, however that ends (a failed check, a crash,
// ctest's timeout), and puts it in process group `group`: 0 for a group of its own, -1 to stay in the test's.
void endWithTest(QProcess &process, qint64 group = -1);

// The processes of group `group`.
std::set<pid_t> processesInGroup(qint64 group);
// `roots`, the processes of group `group` (none where 0), and every process descended from them, also those that
// left the group (as FUSE's helper does, in a session of its own). Taken before any of them ends: an orphan comes
// back to the test's process, and is no longer known by where it came from.
std::set<pid_t> processTree(const std::vector<qint64> &roots, qint64 group);
// Ends process group `group` (none where 0) and the processes of `tree`, and waits until none is left: `started`,
// those the test started with QProcess, as QProcess waits for them, and the others reaped here once they come back
// to the test's process. True once none is left within `timeoutMs`; otherwise they are killed.
bool endProcessTree(const std::set<pid_t> &tree, qint64 group, const std::vector<QProcess *> &started, int timeoutMs);

// The mount points under `directory`, as the kernel lists them.
QStringList mountsUnder(const QString &directory);
// Unmounts what is mounted under `directory` besides `before` (a FUSE mount whose server died unmounts itself, and
// is waited for first); true once nothing else is left there.
bool unmountUnder(const QString &directory, const QStringList &before, int timeoutMs);
