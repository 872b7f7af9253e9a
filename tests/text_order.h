#pragma once

#include <QString>
#include <QStringList>

// The first of `parts` that `text` does not hold after the one before it; empty when it holds them all in order,
// and then `end` (if given) is where the last of them ends.
inline QString firstOutOfOrder(const QString &text, const QStringList &parts, qsizetype *end = nullptr) {
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return part;
        from = at + part.size();
    }
    if (end)
        *end = from;
    return {};
}
