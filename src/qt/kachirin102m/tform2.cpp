#include "tform2.h"

#include "accessibility/announcement.h"
#include "desktop/notice_placement.h"
#include "widgets/centring.h"
#include "widgets/fonts.h"
#include "window/controls.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kachirin::kachirin102m {

namespace {

const window::Control& control(std::string_view name)
{
    return window::controlNamed(window::noticeControls(), name);
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(QString::fromUtf8(control("Label1").caption), this)),
      Button1(new QPushButton(QString::fromUtf8(control("Button1").caption), this)),
      placement_(new desktop::NoticePlacement(*this)),
      announcement_(new accessibility::Announcement(*this, Label1->text()))
{
    setObjectName(QStringLiteral("Form2"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    const window::Control& form = control("Form2");
    setWindowTitle(QString::fromUtf8(form.caption));
    // The alert's text for screen readers, read with it as it takes the
    // focus. Orca 48 reads an alert's description as its text, and takes one
    // of its labels for it only from three words up, counted between spaces:
    // a Japanese sentence is one word. Orca 43 reads the label.
    setAccessibleDescription(Label1->text());
    setFont(widgets::designFont());
    // Centred the first time only; later showings keep the place it was left at.
    widgets::centreAtFirstShowing(*this);
    // Closing the notice never ends the program, whatever else is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    const window::Rect label = control("Label1").rect;
    Label1->move(label.left, label.top);
    Label1->adjustSize();
    const window::Rect ok = control("Button1").rect;
    Button1->setGeometry(ok.left, ok.top, ok.width, ok.height);
    // Enter presses OK when it has the focus, as Space does.
    Button1->setAutoDefault(true);
    Button1->installEventFilter(this);
    setFixedSize(form.rect.width, form.rect.height);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2() = default;

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter press OK at their release, as Space does, and only
    // after a press OK itself had. A key held down since before the notice
    // came (or one the X server still holds down because its release went to
    // a window that had closed, as a key sent to a window leaves it) repeats
    // into whatever has the focus: that must not close the notice at its
    // showing, before it is seen.
    if (watched != Button1 || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (key->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress) {
        returnPressed_ = true;
    } else if (returnPressed_) {
        returnPressed_ = false;
        Button1->click();
    }
    return true;
}

void TForm2::Button1Click()
{
    hide();
}

void TForm2::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    if (visible && !wasVisible)
        returnPressed_ = false;
    if (!visible && wasVisible)
        placement_->keepPlace();
    QWidget::setVisible(visible);
    if (!visible || !QAccessible::isActive())
        return;
    // Qt tells a listener that the notice shows only when it was hidden; at an
    // expiry over a notice still up it is told again, so each expiry is read out.
    if (wasVisible) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // Screen readers read an alert when it becomes the focus: a notice already
    // up with the keyboard does not become it again, and one that comes up
    // while the user works in another program does not take the keyboard.
    // Then its words are told as a notification, read whatever has the focus.
    if (isActiveWindow() || QGuiApplication::applicationState() != Qt::ApplicationActive)
        announcement_->announce();
}

} // namespace kachirin::kachirin102m
