#pragma once

// Data rows by look, for the tests that hold each look to its own colours.

#include "looks/look.h"

#include <QTest>

Q_DECLARE_METATYPE(vantric::Look)

namespace vantric {

// A "look" column, and a row named after each look but the classic one: the looks that draw in colours of their
// own, where the classic look keeps the colours each window gives.
inline void addRowForEachLookButClassic() {
    QTest::addColumn<Look>("look");
    for (const Look look : kLooks)
        if (look != Look::Classic)
            QTest::newRow(lookName(look).data()) << look;
}

} // namespace vantric
