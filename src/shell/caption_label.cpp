/*
 * Builds a label widget from a Label description: its box is converted to pixels, its font
 * resolved and its colours taken from the current look. shownLines breaks the caption with
 * layoutCaption, using a cached per-character advance. It keeps only the lines whose baseline fits
 * in the box, and paintEvent draws exactly those lines.
 */
#include "shell/caption_label.h"

#include "looks/control_colours.h"
#include "platform/platform_fonts.h"
#include "shell/caption_layout.h"
#include "shell/program_look.h"
#include "shell/qt_geometry.h"

#include <QPainter>

#include <unordered_map>

namespace vantric {

CaptionLabel::CaptionLabel(const Label &label, QWidget *parent)
    : QWidget(parent), m_caption(QString::fromStdString(label.caption)), m_alignment(label.alignment),
      m_labelledBy(QString::fromStdString(label.labelledBy)), m_fill(label.fill), m_textColour(label.textColour) {
    setGeometry(toPixels(label.rect));
    setFont(platformFont(label.font.value_or(defaultFont())));
    takeLook();
    // The box is painted opaque in the palette's Window colour, which takeLook has just set when
    // the label has a fill.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionLabel::takeLook() {
    Label label;
    label.fill = m_fill;
    label.textColour = m_textColour;
    const LookColours &colours = shownLook();
    QPalette own;
    if (m_fill)
        own.setColor(QPalette::Window, toQColor(*m_fill));
    const Rgb text = labelText(label, colours);
    if (m_textColour || m_fill || text != colours.text)
        own.setColor(QPalette::WindowText, toQColor(text));
    // With no colours of its own and no palette set before, the label keeps the inherited palette.
    // Once a palette has been set, the new one replaces it, so an earlier look's colours do not
    // linger.
    if (own.resolveMask() == 0 && !testAttribute(Qt::WA_SetPalette))
        return;
    setPalette(own);
}

QList<CaptionLabel::ShownLine> CaptionLabel::shownLines() const {
    const QFontMetrics metrics(font());
    // The caption is converted to code points so that layoutCaption's start and length index whole
    // characters.
    const std::u32string text = m_caption.toStdU32String();
    // Laying out asks for each character's width several times: each is read from the face once, not shaped.
    std::unordered_map<char32_t, int> widths;
    const auto advance = [&metrics, &widths](char32_t c) {
        const auto [known, added] = widths.try_emplace(c, 0);
        if (added)
            known->second = c <= 0xffff ? metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)))
                                        : metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
        return known->second;
    };
    QList<ShownLine> shown;
    int top = 0;
    for (const CaptionLine &line : layoutCaption(text, width(), m_alignment, advance)) {
        const int baseline = top + metrics.ascent();
        // A line whose baseline falls below the box does not show at all; one that shows is clipped.
        if (baseline > height())
            break;
        shown.append({QString::fromStdU32String(text.substr(line.start, line.length)), line.x, baseline});
        top += metrics.height();
    }
    return shown;
}

void CaptionLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const ShownLine &line : shownLines())
        painter.drawText(line.x, line.baseline, line.text);
}

} // namespace vantric
