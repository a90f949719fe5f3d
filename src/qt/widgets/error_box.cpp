#include "error_box.h"

#include "countdown/texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace kachirin::widgets {

void showErrorBox(const QString& title, const QString& text)
{
    // No parent: Qt then centres the box on the screen.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QString::fromUtf8(countdown::kOk), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace kachirin::widgets
