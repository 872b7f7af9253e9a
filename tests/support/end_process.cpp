/*
 * Ends the processes a test starts, with whatever they started in turn, and clears what they
 * mounted, working from /proc. processTable reads each process's parent and group; processTree
 * walks that table from the roots and the group down to every descendant, and has to run before
 * any of them ends, since an orphan gets a new parent. endProcessTree sends SIGTERM, then SIGKILL,
 * to the whole set. It waits through QProcess for the processes it started and reaps the others
 * with waitpid. endWithTest runs in each child between fork and exec, tying its life to the test's
 * process. mountsUnder and unmountUnder read /proc/self/mountinfo.
 */
#include "end_process.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One row of the table: a process, its parent and its process group, each zero until read.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
};

// Every process with its parent and process group, from /proc.
std::vector<ProcessEntry> processTable() {
    std::vector<ProcessEntry> table;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process that ended after the folder was listed cannot be opened and is skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses, so it is read from the last ')'.
        const QByteArray line = stat.readAll();
        // For "42 (a b) S 1 40 ...", the last ')' plus two characters starts at "S", so the fields
        // are "S", "1", "40": field 1 is the parent and field 2 the group; shorter lines are
        // dropped.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2)
            table.push_back({static_cast<pid_t>(pid), static_cast<pid_t>(fields.at(1).toInt()),
                             static_cast<pid_t>(fields.at(2).toInt())});
    }
    return table;
}

// Reaps what of `tree` and `group` was left to this process, then asks whether any of them is left.
bool allGone(const std::set<pid_t> &tree, pid_t group) {
    const auto gone = [](pid_t target) {
        // A negative target means the whole group; every exited child that matches is reaped,
        // until none is ready.
        while (::waitpid(target, nullptr, WNOHANG) > 0) {
        }
        // A process that has exited but is not yet reaped still answers signal 0, so it counts as
        // present until it is reaped.
        return ::kill(target, 0) == -1 && errno == ESRCH;
    };
    // A group of zero or less is not checked, and an empty tree counts as gone.
    return (group <= 0 || gone(-group)) && std::all_of(tree.begin(), tree.end(), gone);
}

void signalAll(const std::set<pid_t> &processes, pid_t group, int signal) {
    // The negative id reaches every member of the group at once; each listed process is also
    // signalled, to catch those that left the group.
    if (group > 0)
        ::kill(-group, signal);
    for (const pid_t process : processes)
        ::kill(process, signal);
}

} // namespace

void endProcess(QProcess &process, int timeoutMs) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // SIGTERM first, then SIGKILL, so the whole wait may take up to twice timeoutMs.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
    }
}

void endWithTest(QProcess &process, qint64 group) {
    const pid_t test = ::getpid();
    // Runs in the child after fork and before exec; `test` is the parent's pid, read before the
    // fork.
    process.setChildProcessModifier([test, group] {
        // A group of 0 gives the child a new group whose id is its own pid, a positive group makes
        // it join that one, and -1 changes nothing.
        if (group >= 0)
            ::setpgid(0, static_cast<pid_t>(group));
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test may have ended before the line above: then nothing would ever end this one.
        if (::getppid() != test)
            ::_exit(1);
    });
}

std::set<pid_t> processesInGroup(qint64 group) {
    std::set<pid_t> members;
    // A group of zero or less matches no process, so the set comes back empty.
    for (const ProcessEntry &entry : processTable())
        if (group > 0 && entry.group == group)
            members.insert(entry.pid);
    return members;
}

std::set<pid_t> processTree(const std::vector<qint64> &roots, qint64 group) {
    const std::vector<ProcessEntry> table = processTable();
    std::multimap<pid_t, pid_t> children;
    std::set<pid_t> tree;
    for (const ProcessEntry &entry : table) {
        // Keyed by parent, so equal_range below yields every child of one process.
        children.emplace(entry.parent, entry.pid);
        if (group > 0 && entry.group == group)
            tree.insert(entry.pid);
    }
    for (const qint64 root : roots)
        if (root > 0)
            tree.insert(static_cast<pid_t>(root));
    // Depth first. insert's second is false for a process already held, so each one is visited
    // once. Example: roots {100}, group 100, 100→101 and 101→102, with 102 in a session of its
    // own: the group gives {100, 101}, and the walk adds 102 through 101.
    std::vector<pid_t> toVisit(tree.begin(), tree.end());
    while (!toVisit.empty()) {
        const pid_t parent = toVisit.back();
        toVisit.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child)
            if (tree.insert(child->second).second)
                toVisit.push_back(child->second);
    }
    return tree;
}

bool endProcessTree(const std::set<pid_t> &tree, qint64 group, const std::vector<QProcess *> &started, int timeoutMs) {
    const auto targetGroup = static_cast<pid_t>(group);
    // The processes started through QProcess are left to QProcess's own wait; only the rest are
    // checked, and reaped, in allGone.
    std::set<pid_t> others = tree;
    for (const QProcess *process : started)
        others.erase(static_cast<pid_t>(process->processId()));
    signalAll(tree, targetGroup, SIGTERM);
    for (QProcess *process : started)
        process->waitForFinished(timeoutMs);
    // True as soon as the others and the group are gone after SIGTERM.
    if (QTest::qWaitFor([&] { return allGone(others, targetGroup); }, timeoutMs))
        return true;
    signalAll(tree, targetGroup, SIGKILL);
    for (QProcess *process : started)
        process->waitForFinished(timeoutMs);
    (void)QTest::qWaitFor([&] { return allGone(others, targetGroup); }, timeoutMs);
    // False whenever SIGTERM was not enough, even if SIGKILL then ended every process.
    return false;
}

QStringList mountsUnder(const QString &directory) {
    QStringList mounts;
    if (directory.isEmpty())
        return mounts;
    // The trailing '/' keeps a sibling such as /run/ab out when the folder is /run/a, and it
    // leaves out a mount on the folder itself.
    const QString prefix = QDir(directory).canonicalPath() + QLatin1Char('/');
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return mounts;
    // "id parent major:minor root mountpoint ...", the mount point with its spaces written as \040.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Also skips the empty piece after the final newline.
        if (fields.size() < 5)
            continue;
        // Only the space escape is decoded: "/r/my\040dir" becomes "/r/my dir".
        const QString point = QString::fromUtf8(fields.at(4)).replace(QStringLiteral("\\040"), QStringLiteral(" "));
        if (point.startsWith(prefix))
            mounts << point;
    }
    return mounts;
}

bool unmountUnder(const QString &directory, const QStringList &before, int timeoutMs) {
    const auto left = [&] {
        QStringList mounts = mountsUnder(directory);
        mounts.removeIf([&](const QString &point) { return before.contains(point); });
        return mounts;
    };
    // The wait comes first, so that a FUSE mount whose server has died can go away by itself.
    if (QTest::qWaitFor([&] { return left().isEmpty(); }, timeoutMs))
        return true;
    for (const QString &point : left()) {
        qWarning("%s was still mounted: unmounting it", qPrintable(point));
        QProcess unmount;
        // A lazy FUSE unmount as the user. If it fails or takes too long, a lazy umount is tried.
        unmount.start(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), point});
        if (!unmount.waitForFinished(timeoutMs) || unmount.exitCode() != 0) {
            unmount.start(QStringLiteral("umount"), {QStringLiteral("-l"), point});
            unmount.waitForFinished(timeoutMs);
        }
    }
    // False even when the unmounts worked, because something was still left there.
    return false;
}
