#include "shell/classic_push_button.h"

#include "looks/control_colours.h"
#include "platform/platform_fonts.h"
#include "shell/program_look.h"
#include "shell/qt_geometry.h"
#include "shell/top_level_window.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vantric {
namespace {

// One palette for all buttons in the same colours. Each widget's palette is a copy with a key of its own, and the
// style keys its cache of drawn bevels on that key: without this, no button would reuse another's bevel.
const QPalette &sharedPalette(const QPalette &colours) {
    static std::vector<QPalette> shared;
    for (const QPalette &known : shared)
        if (known == colours)
            return known;
    return shared.emplace_back(colours);
}

// The height a caption of one line takes in a font, the same for every such caption: measured once a font, not
// laid out afresh for each of a window's hundred buttons.
qreal oneLineHeight(const QFont &font) {
    static std::vector<std::pair<QFont, qreal>> known;
    for (const auto &[measured, height] : known)
        if (measured == font)
            return height;
    return known.emplace_back(font, QFontMetricsF(font).size(Qt::TextShowMnemonic, QStringLiteral("X")).height())
        .second;
}

} // namespace

ShownCaption shownCaption(const QString &caption) {
    ShownCaption shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            if (shown.accessKey < 0 && caption.at(i) != QLatin1Char('&'))
                shown.accessKey = shown.text.size();
        }
        shown.text += caption.at(i);
    }
    return shown;
}

void ClassicPushButton::setArrowTargets(const ArrowTargets &targets) {
    m_arrowTargets = {QString::fromStdString(targets.left), QString::fromStdString(targets.right),
                      QString::fromStdString(targets.up), QString::fromStdString(targets.down)};
}

void ClassicPushButton::setFixedFace(std::optional<Rgb> face) {
    m_fixedFace = face;
    takeLook();
}

void ClassicPushButton::takeLook() {
    PushButton button;
    button.backColour = m_fixedFace;
    const LookColours &colours = shownLook();
    QPalette own;
    if (m_fixedFace)
        own.setColor(QPalette::Button, toQColor(*m_fixedFace));
    if (colours.look != Look::Classic) {
        own.setColor(QPalette::ButtonText, toQColor(buttonText(button, colours)));
        own.setColor(QPalette::Highlight, toQColor(buttonFocusMark(button, colours)));
    }
    // Most buttons take every colour from the application, as they always have.
    if (own.resolveMask() == 0 && !testAttribute(Qt::WA_SetPalette))
        return;
    setPalette(own);
}

bool ClassicPushButton::followArrow(const QKeyEvent *event) {
    if (!m_arrowTargets || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const std::array<Qt::Key, 4> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    const auto key = std::find(keys.begin(), keys.end(), event->key());
    if (key == keys.end())
        return false;
    const QString &target = (*m_arrowTargets)[static_cast<std::size_t>(key - keys.begin())];
    // At an edge of the chart the key does nothing, rather than wander off along the tab order.
    if (target.isEmpty())
        return true;
    if (QWidget *next = window()->findChild<QWidget *>(target))
        // As a key moves it: the focus shows on the control it comes to, as after Tab.
        next->setFocus(Qt::TabFocusReason);
    return true;
}

TopLevelWindow *ClassicPushButton::topLevel() const {
    return qobject_cast<TopLevelWindow *>(window());
}

bool ClassicPushButton::event(QEvent *event) {
    // Qt marks the focus as moved by the keyboard only for an access key that more than one control shares.
    if (event->type() == QEvent::Shortcut) {
        TopLevelWindow *top = topLevel();
        if (top)
            top->setFocusMovedByKeyboard(true);
        else
            window()->setAttribute(Qt::WA_KeyboardFocusChange);
        // The button's own access key, and no other control's: down now, pressed as the key comes up, as Enter and
        // Space press it, where Qt would press it a tenth of a second later, whether or not the key is up.
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (top && isEnabled() && !shortcut->isAmbiguous() && !shortcut->key().isEmpty()) {
            top->holdUntilKeyRelease(this, shortcut->key()[0].key());
            return true;
        }
    }
    return QPushButton::event(event);
}

void ClassicPushButton::focusInEvent(QFocusEvent *event) {
    // The window remembers that the keyboard brought the focus here, for when Qt no longer does.
    if (TopLevelWindow *top = topLevel(); top && window()->testAttribute(Qt::WA_KeyboardFocusChange))
        top->setFocusMovedByKeyboard(true);
    QPushButton::focusInEvent(event);
}

namespace {

// The keypad's Enter arrives with the keypad modifier; it presses the button like the main Enter.
bool isEnter(const QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// Enter works as Space does: the button goes down with the key and is pressed as the key comes up. What the press
// opens then opens after a screen reader has taken in the key, which it reads from the keyboard apart from the
// program: one that takes the key in after the window it opens has appeared hears that window, but not its focus.
void ClassicPushButton::keyPressEvent(QKeyEvent *event) {
    if (followArrow(event)) {
        event->accept();
        return;
    }
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            setDown(true);
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ClassicPushButton::keyReleaseEvent(QKeyEvent *event) {
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat() && isDown()) {
            setDown(false);
            click();
        }
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void ClassicPushButton::initStyleOption(QStyleOptionButton *option) const {
    QPushButton::initStyleOption(option);
    option->palette = sharedPalette(option->palette);
    // The focus shows once the keyboard has moved it in the window, whatever moved it last.
    if (const TopLevelWindow *top = topLevel(); top && top->focusMovedByKeyboard())
        option->state |= QStyle::State_KeyboardFocusChange;
}

void ClassicPushButton::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    if (caption.isEmpty())
        return;

    // Centred in the contents as the style centres it, then moved down to a whole logical pixel, and across to
    // one for the face drawn from whole pixels; outline faces keep their place between pixels at 1x.
    const bool pixelFace = isPixelFace(font());
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Only the pixel face is placed across by the caption's width; any other needs only its height.
    const QSizeF size = pixelFace || caption.contains(QLatin1Char('\n'))
                            ? QFontMetricsF(font()).size(Qt::TextShowMnemonic, caption)
                            : QSizeF(0.0, oneLineHeight(font()));
    const QPointF centred((contents.width() - size.width()) / 2, (contents.height() - size.height()) / 2);
    const QPointF snap(pixelFace ? std::floor(centred.x()) - centred.x() : 0.0,
                       std::floor(centred.y() + 0.5) - centred.y());
    const bool underlineShortcut = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(
        QRectF(contents).translated(snap),
        Qt::AlignCenter | Qt::TextShowMnemonic | (underlineShortcut && !pixelFace ? 0 : Qt::TextHideMnemonic), caption);
    if (underlineShortcut && pixelFace)
        underlineShortcutKey(painter, caption, contents.topLeft() + (centred + snap).toPoint());
}

// The face's own underline sits half a pixel off its rows; this one fills the two rows below the one under the
// baseline, across the key's advance, as the face draws it at 1x.
void ClassicPushButton::underlineShortcutKey(QPainter &painter, const QString &caption, QPoint textTopLeft) const {
    const auto [shown, key] = shownCaption(caption);
    if (key < 0)
        return;
    const QFontMetrics metrics(font());
    const int left = textTopLeft.x() + metrics.horizontalAdvance(shown.left(key));
    const int baseline = textTopLeft.y() + metrics.ascent();
    painter.fillRect(left, baseline + 1, metrics.horizontalAdvance(shown.at(key)), 2, painter.pen().color());
}

} // namespace vantric
