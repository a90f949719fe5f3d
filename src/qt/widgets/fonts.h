#pragma once

#include <QFont>

namespace kachirin::widgets {

// The window font the windows were designed with: "ＭＳ Ｐゴシック", 12 pixels high.
[[nodiscard]] QFont designFont();

// The font of the large remaining-time digits: "Times New Roman", 32 pixels high, bold.
[[nodiscard]] QFont displayFont();

// Maps the two design fonts to the nearest ones Debian installs (IPAPGothic,
// Liberation Serif), for the whole application.
void substituteDesignFonts();

} // namespace kachirin::widgets
