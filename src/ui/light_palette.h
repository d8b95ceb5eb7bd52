#pragma once

#include <QPalette>

namespace ui {

// The light palette of Qt's Fusion style: dark text on light faces and white fields, in every
// colour group. A window given it looks the same on a light or a dark desktop.
QPalette LightPalette();

}  // namespace ui
