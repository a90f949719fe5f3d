/*
 * Keeps each family name in one function, read both by the font and by its substitution, so that
 * changing a name cannot leave the font unmapped. Sizes are in pixels, so the text does not grow
 * with the screen's resolution.
 */
#include "fonts.h"

#include <QWidget>

namespace kachirin::widgets {

namespace {

QString designFamily()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QString displayFamily()
{
    return QStringLiteral("Times New Roman");
}

} // namespace

QFont designFont()
{
    QFont font(designFamily());
    font.setPixelSize(12);
    return font;
}

QFont displayFont()
{
    QFont font(displayFamily());
    font.setPixelSize(32);
    font.setBold(true);
    return font;
}

QWidget* withDesignFont(QWidget* window)
{
    window->setFont(designFont());
    return window;
}

void substituteDesignFonts()
{
    QFont::insertSubstitution(designFamily(), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(displayFamily(), QStringLiteral("Liberation Serif"));
}

} // namespace kachirin::widgets
