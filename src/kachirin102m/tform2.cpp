#include "tform2.h"

#include "desktop/notice_placement.h"
#include "widgets/announcement.h"
#include "widgets/centring.h"
#include "widgets/fonts.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace kachirin::kachirin102m {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(QStringLiteral("時間になりました。"), this)),
      Button1(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("Form2"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    setWindowTitle(QStringLiteral("Kachirin"));
    setFont(widgets::designFont());
    // Centred the first time only; later showings keep the place it was left at.
    widgets::centreAtFirstShowing(*this);
    // Closing the notice never ends the program, whatever else is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A notice: no task-bar entry of its own, no minimise, maximise or resize.
    new desktop::NoticePlacement(*this);
    // Its words for screen readers at a showing that does not make it the focus.
    new widgets::Announcement(*this, Label1->text());

    Label1->move(32, 16);
    Label1->adjustSize();
    Button1->setGeometry(32, 40, 89, 25);
    // Enter presses OK when it has the focus, as Space does.
    Button1->setAutoDefault(true);
    setFixedSize(153, 78);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2() = default;

void TForm2::Button1Click()
{
    hide();
}

void TForm2::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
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
        findChild<widgets::Announcement*>(QString(), Qt::FindDirectChildrenOnly)->announce();
}

} // namespace kachirin::kachirin102m
