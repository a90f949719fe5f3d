#pragma once

#include <QFont>

class QWidget;

namespace kachirin::widgets {

// The window font the windows were designed with: "ＭＳ Ｐゴシック", 12 pixels high.
[[nodiscard]] QFont designFont();

// The font of the large remaining-time digits: "Times New Roman", 32 pixels high, bold.
[[nodiscard]] QFont displayFont();
// The window given the design font, before its controls are built: each line
// edit would else lay its text out first in the default font, loaded for that
// alone.
QWidget* withDesignFont(QWidget* window);

// Maps the two design fonts to the nearest ones Debian installs (IPAPGothic,
// Liberation Serif), for the whole application.
void substituteDesignFonts();

} // namespace kachirin::widgets
