#pragma once

// A key struck with its modifiers the way the windowing system delivers it to a window: each modifier goes down,
// then the key, then the key comes up and the modifiers after it, with the events handled after each.
//
// The key's own release may end the window it was struck on: Alt+X ends the program, Alt+B closes a sheet. The
// windowing system then hands the modifiers' release to no window. QTest::keyClick checks for that only between the
// key's press and its release, and would hand the modifiers' release to the window it already deleted.

#include <QPointer>
#include <QString>
#include <QTest>
#include <QWindow>

#include <array>
#include <utility>

namespace vantric {

inline void strikeChord(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const QPointer<QWindow> target = window;
    QTest::keyPress(window, key, modifiers);
    if (!target)
        return;
    const char ascii = QTest::keyToAscii(key);
    QTest::simulateEvent(window, false, key, modifiers, ascii ? QString(QChar::fromLatin1(ascii)) : QString(), false);
    // Brought up the other way round from how they went down, each with the modifiers still held.
    constexpr std::array<std::pair<Qt::KeyboardModifier, Qt::Key>, 4> kModifierKeys{
        {{Qt::MetaModifier, Qt::Key_Meta},
         {Qt::AltModifier, Qt::Key_Alt},
         {Qt::ControlModifier, Qt::Key_Control},
         {Qt::ShiftModifier, Qt::Key_Shift}}};
    Qt::KeyboardModifiers held = modifiers;
    for (const auto &[modifier, modifierKey] : kModifierKeys) {
        if (!(modifiers & modifier))
            continue;
        if (!target)
            return;
        QTest::simulateEvent(window, false, modifierKey, held, QString(), false);
        held &= ~modifier;
    }
}

} // namespace vantric
