/*
 * Builds a TopLevelWindow from a WindowDescription: the window's title, names, summary, font, icon
 * and client size come first, then a Builder walks the description's controls. For each control,
 * std::visit picks the make overload for its kind, and that overload creates the widget. Along the
 * way the Builder collects the tab stops by tab index and the element buttons by atomic number.
 * Once every control exists, chainTabOrder links the tab stops, and the element buttons go to the
 * window only if the description asks for typing to find them.
 */
#include "shell/window_builder.h"

#include "platform/platform_fonts.h"
#include "platform/stored_pictures.h"
#include "shell/caption_label.h"
#include "shell/classic_push_button.h"
#include "shell/frame_box.h"
#include "shell/line_control.h"
#include "shell/picture_box.h"
#include "shell/qt_geometry.h"
#include "shell/top_level_window.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>

#include <algorithm>
#include <map>

namespace vantric {
namespace {

struct Builder {
    const WindowDescription &description;
    const WindowCallbacks &callbacks;
    TopLevelWindow *window;
    // A multimap, so controls that share a tab index all stay; among equals, insertion order,
    // which is listing order with a frame's controls at the frame's place, decides.
    std::multimap<int, QWidget *> tabStops;
    // emplace keeps the first button for a number, so a later duplicate is not found by typing.
    std::map<int, QWidget *> elementButtons; // by the atomic number each stands for
    // The control being made and those beside it in its container, for a line to see what lies behind it.
    const std::vector<Control> *siblings = nullptr;
    // makeAll sets this pair before every make, so a frame's nested makeAll overwriting them does
    // not disturb the next sibling.
    std::size_t siblingIndex = 0;

    // Linear search by control name; the first matching binding wins, and null means the button
    // runs nothing when clicked.
    const ClickBinding *bindingFor(const std::string &control) const {
        const auto &bindings = description.bindings;
        const auto found = std::find_if(bindings.begin(), bindings.end(),
                                        [&](const ClickBinding &binding) { return binding.control == control; });
        return found == bindings.end() ? nullptr : &*found;
    }

    QWidget *make(const std::string &name, const PushButton &button, QWidget *parent) {
        auto *widget = new ClassicPushButton(QString::fromStdString(button.caption), parent);
        widget->setGeometry(toPixels(button.rect));
        widget->setFont(platformFont(button.font.value_or(defaultFont())));
        widget->setFixedFace(button.backColour);
        widget->setAutoDefault(false);
        widget->setAccessibleDescription(QString::fromStdString(button.description));
        if (button.arrows)
            widget->setArrowTargets(*button.arrows);
        if (const ClickBinding *binding = bindingFor(name)) {
            // The binding is copied into the lambda, so the slot does not depend on the
            // description outliving the window; the widget as context drops the connection when
            // the widget is deleted.
            QObject::connect(widget, &QPushButton::clicked, widget,
                             [click = callbacks.click, binding = *binding] { click(binding); });
        }
        tabStops.emplace(button.tabIndex, widget);
        // Element 0 marks a button that stands for no element.
        if (button.element != 0)
            elementButtons.emplace(button.element, widget);
        return widget;
    }

    QWidget *make(const std::string &, const Label &label, QWidget *parent) {
        auto *widget = new CaptionLabel(label, parent);
        widget->setAccessibleName(QString::fromStdString(label.accessibleName));
        return widget;
    }

    QWidget *make(const std::string &, const Line &line, QWidget *parent) {
        return new LineControl(line, behindLine(*siblings, siblingIndex), parent);
    }

    QWidget *make(const std::string &, const PictureBox &box, QWidget *parent) {
        auto *widget = new PictureBoxWidget(box, parent);
        widget->setAccessibleName(QString::fromStdString(box.accessibleName));
        tabStops.emplace(box.tabIndex, widget);
        return widget;
    }

    QWidget *make(const std::string &, const StatusBar &bar, QWidget *parent) {
        auto *widget = new QStatusBar(parent);
        widget->setSizeGripEnabled(false);
        widget->setFocusPolicy(Qt::NoFocus);
        auto *panel = new QLabel(QString::fromStdString(bar.panelText), widget);
        panel->setFixedWidth(toPixels(bar.panelWidthTwips));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widget->addWidget(panel);
        // Docked to the window itself, not to `parent`, so the window keeps it along the bottom
        // edge as it resizes.
        window->dockStatusBar(widget, toPixels(bar.heightTwips));
        return widget;
    }

    QWidget *make(const std::string &, const GroupFrame &frame, QWidget *parent) {
        auto *widget = new FrameBox(frame, parent);
        // The frame's controls are made with the frame as parent, recursing through makeAll, and
        // their tab stops join the same window-wide order.
        makeAll(frame.controls, widget);
        return widget;
    }

    void makeAll(const std::vector<Control> &controls, QWidget *parent) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Control &control = controls[i];
            siblings = &controls;
            siblingIndex = i;
            QWidget *widget =
                std::visit([&](const auto &kind) { return make(control.name, kind, parent); }, control.kind);
            widget->setObjectName(QString::fromStdString(control.name));
            // Each control goes beneath those listed before it.
            widget->lower();
        }
    }

    void chainTabOrder() {
        QWidget *previous = nullptr;
        // For tab indices 2, 0, 1 the map yields 0, 1, 2: the widget with index 0 becomes the
        // first focus, then 0→1 and 1→2 are chained; with no tab stops, first focus stays null.
        for (const auto &[index, widget] : tabStops) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            else
                window->setFirstFocus(widget);
            previous = widget;
        }
    }
};

} // namespace

std::unique_ptr<TopLevelWindow> buildWindow(const WindowDescription &description, const WindowCallbacks &callbacks) {
    auto window = std::make_unique<TopLevelWindow>(callbacks.closeCommand);
    window->setObjectName(QString::fromStdString(description.name));
    window->setWindowTitle(QString::fromStdString(description.title));
    window->setAccessibleName(QString::fromStdString(description.accessibleName));
    window->setSummary(QString::fromStdString(description.description));
    window->setFont(platformFont(defaultFont()));
    // Each stored picture is added as one size of the icon; an empty list leaves the platform's
    // default icon.
    if (!description.icon.empty()) {
        QIcon icon;
        for (const std::string &picture : description.icon)
            icon.addPixmap(QPixmap::fromImage(storedPicture(picture)));
        window->setWindowIcon(icon);
    }
    const QSize client(toPixels(description.clientWidthTwips), toPixels(description.clientHeightTwips));
    // A fixed dialog gets only a title, a system menu and a close button, and a size the user
    // cannot change; any other frame is just resized.
    if (description.frame == FrameStyle::FixedDialog) {
        window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint);
        window->setFixedSize(client);
    } else {
        window->resize(client);
    }
    Builder builder{description, callbacks, window.get(), {}, {}, nullptr, 0};
    builder.makeAll(description.controls, window.get());
    builder.chainTabOrder();
    // Otherwise the collected buttons are dropped with the builder, and typing finds nothing.
    if (description.findsElementsByTyping)
        window->findElementsByTyping(std::move(builder.elementButtons));
    window->setCopyText(QString::fromStdString(description.copyText));
    return window;
}

} // namespace vantric
