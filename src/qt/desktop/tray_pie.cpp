#include "tray_pie.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace kachirin::desktop {

namespace {

// Sizes trays ask for: 16 to 24 in panels, up to 48 on high density screens.
constexpr int kPieSizes[] = {16, 22, 24, 32, 48};

QPixmap piePixmap(const QIcon& picture, int size, int remaining)
{
    const QPixmap plain = picture.pixmap(QSize(size, size));
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, size, size);
    // What has run, from twelve o'clock clockwise as a clock hand sweeps, shows
    // faint; what is left stays in full.
    painter.setOpacity(0.3);
    painter.drawPixmap(target, plain, plain.rect());
    painter.setOpacity(1.0);
    if (remaining > 0) {
        const QRectF around = target.adjusted(-size / 2.0, -size / 2.0, size / 2.0, size / 2.0);
        QPainterPath left;
        left.moveTo(target.center());
        left.arcTo(around, 90.0, 360.0 * remaining / kPieSteps); // counter-clockwise
        left.closeSubpath();
        painter.setClipPath(left);
        painter.drawPixmap(target, plain, plain.rect());
    }
    return pixmap;
}

} // namespace

int pieRemainingSteps(std::optional<double> progress)
{
    return window::stepsLeft(progress, kPieSteps).value_or(-1);
}

QIcon pieIcon(const QIcon& picture, int remaining)
{
    QIcon icon;
    for (const int size : kPieSizes)
        icon.addPixmap(piePixmap(picture, size, std::clamp(remaining, 0, kPieSteps)));
    return icon;
}

} // namespace kachirin::desktop
