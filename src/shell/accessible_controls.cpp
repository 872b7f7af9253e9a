#include "shell/accessible_controls.h"

#include "shell/caption_label.h"
#include "shell/classic_push_button.h"
#include "shell/frame_box.h"
#include "shell/line_control.h"
#include "shell/picture_box.h"
#include "shell/top_level_window.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPointer>

#include <algorithm>

namespace vantric {
namespace {

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

// Lines and blank bands only draw: a reader has nothing to say of them.
bool isDecoration(const QWidget *widget) {
    if (qobject_cast<const LineControl *>(widget))
        return true;
    const auto *label = qobject_cast<const CaptionLabel *>(widget);
    return label && label->caption().isEmpty();
}

// The children a reader meets, line by line from the top and left to right along each line; a box joins
// a line when its top edge lies within half a line of text, or half a box, of the top of the line's first box.
QList<QWidget *> readingOrder(const QWidget *parent) {
    QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    children.removeIf([](const QWidget *child) { return child->isWindow() || isDecoration(child); });
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    auto lineStart = children.begin();
    while (lineStart != children.end()) {
        const QWidget *first = *lineStart;
        const auto lineEnd = std::find_if(lineStart, children.end(), [first](const QWidget *child) {
            const int slack = std::min({first->height(), child->height(), first->fontMetrics().height()}) / 2;
            return child != first && child->y() - first->y() >= slack;
        });
        std::stable_sort(lineStart, lineEnd, [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        lineStart = lineEnd;
    }
    return children;
}

// The control whose caption names a label's: a control beside it, or the frame it stands in.
QWidget *captionOf(const CaptionLabel *label) {
    QWidget *parent = label->parentWidget();
    if (!parent || label->labelledBy().isEmpty())
        return nullptr;
    if (parent->objectName() == label->labelledBy())
        return parent;
    return parent->findChild<QWidget *>(label->labelledBy(), Qt::FindDirectChildrenOnly);
}

// The labels whose caption is that of `caption`: beside it, or inside it.
Relations labelsNamedBy(QWidget *caption) {
    QList<CaptionLabel *> labels = caption->findChildren<CaptionLabel *>(Qt::FindDirectChildrenOnly);
    if (const QWidget *parent = caption->parentWidget())
        labels.append(parent->findChildren<CaptionLabel *>(Qt::FindDirectChildrenOnly));
    Relations related;
    for (CaptionLabel *label : labels)
        if (captionOf(label) == caption)
            related.append({QAccessible::queryAccessibleInterface(label), QAccessible::Labelled});
    return related;
}

class AccessibleContainer : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(readingOrder(widget()).size()); }

    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> children = readingOrder(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child)
            return -1;
        return static_cast<int>(readingOrder(widget()).indexOf(qobject_cast<QWidget *>(child->object())));
    }
};

// A window's summary, read as a label of its own, first in the window: a reader speaks a dialog's labels that no
// relation ties to anything as it opens, after the dialog's name, whichever order the events of the opening came in.
// It covers the window's client area, shows while the window shows, and offers no action.
class AccessibleWindowSummary : public QAccessibleInterface {
public:
    explicit AccessibleWindowSummary(WindowSummary *summary) : m_summary(summary) {}

    bool isValid() const override { return !m_summary.isNull(); }
    QObject *object() const override { return m_summary.data(); }
    QWindow *window() const override { return isValid() ? m_summary->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return isValid() ? QAccessible::queryAccessibleInterface(m_summary->window()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? m_summary->text() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const TopLevelWindow *window = m_summary->window();
        return {window->mapToGlobal(QPoint(0, 0)), window->size()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        if (!isValid() || !m_summary->window()->isVisible()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

private:
    QPointer<WindowSummary> m_summary;
};

class AccessibleTopLevelWindow : public AccessibleContainer {
public:
    explicit AccessibleTopLevelWindow(TopLevelWindow *window) : AccessibleContainer(window) {}

    // The summary, if the window has one, comes first; then the controls in reading order.
    int childCount() const override { return AccessibleContainer::childCount() + (summary() ? 1 : 0); }

    QAccessibleInterface *child(int index) const override {
        if (WindowSummary *first = summary()) {
            if (index == 0)
                return QAccessible::queryAccessibleInterface(first);
            --index;
        }
        return AccessibleContainer::child(index);
    }

    // What lies under a point is one of the controls, or nothing: the summary, which covers the window, is drawn by
    // none of them.
    QAccessibleInterface *childAt(int x, int y) const override {
        for (int index = 0; index < AccessibleContainer::childCount(); ++index) {
            QAccessibleInterface *control = AccessibleContainer::child(index);
            if (control && control->isValid() && control->rect().contains(x, y))
                return control;
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child)
            return -1;
        WindowSummary *first = summary();
        if (!first)
            return AccessibleContainer::indexOfChild(child);
        if (child->object() == first)
            return 0;
        const int index = AccessibleContainer::indexOfChild(child);
        return index < 0 ? -1 : index + 1;
    }

    // Asked each time: the builder makes a window a dialog after creating it.
    QAccessible::Role role() const override {
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }

    // A window without a name of its own is called by its title, also before it is shown: Qt 6.11's default takes
    // the title of the platform window, which a window has only once shown.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return AccessibleContainer::text(t);
    }

private:
    WindowSummary *summary() const { return static_cast<const TopLevelWindow *>(widget())->summary(); }
};

class AccessibleFrameBox : public AccessibleContainer {
public:
    explicit AccessibleFrameBox(FrameBox *frame) : AccessibleContainer(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const FrameBox *>(widget())->caption();
        return AccessibleContainer::text(t);
    }

    // The frame's caption names the values it holds that have no caption of their own.
    Relations relations(QAccessible::Relation match) const override {
        Relations related = AccessibleContainer::relations(match);
        if (match & QAccessible::Labelled)
            related.append(labelsNamedBy(widget()));
        return related;
    }
};

class AccessibleCaptionLabel : public QAccessibleWidget {
public:
    explicit AccessibleCaptionLabel(CaptionLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        // The runs of spaces only place the words on the screen; a reader says one space for each.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->caption().simplified();
        return QAccessibleWidget::text(t);
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations related = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (QWidget *caption = captionOf(label()))
                related.append({QAccessible::queryAccessibleInterface(caption), QAccessible::Label});
        }
        if (match & QAccessible::Labelled)
            related.append(labelsNamedBy(widget()));
        return related;
    }

private:
    const CaptionLabel *label() const { return static_cast<const CaptionLabel *>(widget()); }
};

class AccessiblePictureBox : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit AccessiblePictureBox(PictureBoxWidget *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString imageDescription() const override { return text(QAccessible::Name); }
    QSize imageSize() const override { return widget()->size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }
};

// A push button as a reader knows it: its caption without the "&", its access key, and the actions "Press" and
// "SetFocus". Under a modal window it offers no action and refuses one asked for all the same: another process
// can ask at any moment, but the window takes no input then.
class AccessiblePushButton : public QAccessibleWidget {
public:
    explicit AccessiblePushButton(ClassicPushButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shownCaption(button()->text()).text;
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override {
        if (isBlockedByModal(*widget()) || !widget()->isEnabled())
            return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override {
        if (!actionNames().contains(action))
            return;
        // Pressed as a person presses it, after the reply: the window it opens runs a loop of its own.
        if (action == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override {
        if (action == pressAction() && actionNames().contains(action))
            return {text(QAccessible::Accelerator)};
        return {};
    }

private:
    ClassicPushButton *button() const { return static_cast<ClassicPushButton *>(widget()); }
};

QAccessibleInterface *accessibleControl(const QString &, QObject *object) {
    if (auto *window = qobject_cast<TopLevelWindow *>(object))
        return new AccessibleTopLevelWindow(window);
    if (auto *summary = qobject_cast<WindowSummary *>(object))
        return new AccessibleWindowSummary(summary);
    if (auto *frame = qobject_cast<FrameBox *>(object))
        return new AccessibleFrameBox(frame);
    if (auto *label = qobject_cast<CaptionLabel *>(object))
        return new AccessibleCaptionLabel(label);
    if (auto *box = qobject_cast<PictureBoxWidget *>(object))
        return new AccessiblePictureBox(box);
    if (auto *button = qobject_cast<ClassicPushButton *>(object))
        return new AccessiblePushButton(button);
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    QAccessible::installFactory(accessibleControl);
}

} // namespace vantric
