#pragma once

class QWidget;

namespace kachirin::widgets {

// Centres the window on its screen when it is first shown; later showings keep
// the place it was left at. Before the first showing its frame is not known
// yet, so the client size stands for the outer size.
void centreAtFirstShowing(QWidget& window);

} // namespace kachirin::widgets
