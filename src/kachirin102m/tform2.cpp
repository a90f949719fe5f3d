#include "tform2.h"

#include "desktop/notice_placement.h"
#include "widgets/centring.h"
#include "widgets/fonts.h"

#include <QAccessible>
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
    // Screen readers read an alert when it becomes the focus, which a notice
    // already up with the keyboard does not become again. It is told as the
    // focus once more, the alert and its text in turn (a screen reader reads
    // a focus only when it changed); the keyboard stays where it is, on OK.
    if (wasVisible && isActiveWindow()) {
        QWidget* told = toldAlert_ ? static_cast<QWidget*>(Label1) : this;
        toldAlert_ = !toldAlert_;
        QAccessibleEvent focus(told, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace kachirin::kachirin102m
