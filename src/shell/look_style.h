#pragma once

#include "looks/look.h"

#include <QProxyStyle>

namespace vantric {

// The program's style: Fusion as it is in the classic look. In the other looks a button's outline and the focus
// mark are drawn in the look's own colours, which Fusion would derive from the face and lose on a dark one.
class LookStyle : public QProxyStyle {
    Q_OBJECT

public:
    LookStyle();

    void setColours(const LookColours &colours) { m_colours = colours; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    LookColours m_colours = ownColours(Look::Classic);
};

} // namespace vantric
