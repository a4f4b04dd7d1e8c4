// What the Qt back end tells screen readers beyond Qt's own: each control's name and description as the
// layer words them, and announcements. Qt 6.4 raises no alert event of its own on Linux (its alert
// events do not reach AT-SPI), so a form's announcement is a notification object of its window (AT-SPI
// role "notification") named by the text, shown anew each time: screen readers (Orca) say a
// notification as it shows.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_internal.h"

namespace ui::qt {

namespace {

constexpr const char* AnnouncerProperty = "qmxAnnouncer";

class TNotificationAccessible final : public QAccessibleWidget {
public:
    explicit TNotificationAccessible(QWidget* Widget)
        : QAccessibleWidget(Widget, QAccessible::Notification) {}
    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(Kind);
    }
};

QAccessibleInterface* NotificationFactory(const QString&, QObject* Object) {
    if (!Object || !Object->property(AnnouncerProperty).isValid()) return nullptr;
    return new TNotificationAccessible(static_cast<QWidget*>(Object));
}

}  // namespace

void ShowAccessible(QWidget& Widget, const TControl& Control) {
    // Empty: Qt's own (a label's text, a button's caption).
    const QString name = FromAnsi(Control.AccessibleName()),
                  description = FromAnsi(Control.AccessibleDescription());
    if (Widget.accessibleName() != name) Widget.setAccessibleName(name);
    if (Widget.accessibleDescription() != description) Widget.setAccessibleDescription(description);
}

void Announce(QWidget& Window, const std::string& Text) {
    static const bool installed = (QAccessible::installFactory(NotificationFactory), true);
    (void)installed;
    auto* announcer =
        Window.findChild<QLabel*>(QString::fromLatin1(AnnouncerProperty), Qt::FindDirectChildrenOnly);
    if (!announcer) {
        announcer = new QLabel(&Window);
        announcer->setObjectName(QString::fromLatin1(AnnouncerProperty));
        announcer->setProperty(AnnouncerProperty, true);
        // In the window, where nobody sees it: one pixel in the corner, see-through.
        announcer->setGeometry(0, 0, 1, 1);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setStyleSheet(QStringLiteral("color: transparent; background: transparent"));
    }
    announcer->hide();
    announcer->setText(FromAnsi(Text));
    announcer->show();
}

}  // namespace ui::qt
