/*
 * Builds a palette from one table of roles, each with a normal and a disabled colour, and copies
 * the table into the three colour groups.
 */
#include "ui/light_palette.h"

namespace ui {

QPalette LightPalette() {
  // Every role is set in every group, so that nothing of the desktop's palette shows through.
  const struct {
    QPalette::ColorRole role;
    // Used for both the active and the inactive group, so a window keeps its colours when it loses
    // the focus. Where a colour has a fourth number it is the alpha: 128 of 255 is about half
    // transparent.
    QColor colour;
    // Text goes from black to a grey of 190, and Base from white to 239, the same grey as Window,
    // so a disabled field blends into its window.
    QColor disabled;
  } roles[] = {
      {QPalette::WindowText, QColor(0, 0, 0), QColor(190, 190, 190)},
      {QPalette::Button, QColor(239, 239, 239), QColor(239, 239, 239)},
      {QPalette::Light, QColor(255, 255, 255), QColor(255, 255, 255)},
      {QPalette::Midlight, QColor(202, 202, 202), QColor(202, 202, 202)},
      {QPalette::Dark, QColor(159, 159, 159), QColor(190, 190, 190)},
      {QPalette::Mid, QColor(184, 184, 184), QColor(184, 184, 184)},
      {QPalette::Text, QColor(0, 0, 0), QColor(190, 190, 190)},
      {QPalette::BrightText, QColor(255, 255, 255), QColor(255, 255, 255)},
      {QPalette::ButtonText, QColor(0, 0, 0), QColor(190, 190, 190)},
      {QPalette::Base, QColor(255, 255, 255), QColor(239, 239, 239)},
      {QPalette::Window, QColor(239, 239, 239), QColor(239, 239, 239)},
      {QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177)},
      {QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145)},
      {QPalette::HighlightedText, QColor(255, 255, 255), QColor(255, 255, 255)},
      {QPalette::Link, QColor(0, 0, 255), QColor(0, 0, 255)},
      {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
      {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
      {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
      {QPalette::ToolTipText, QColor(0, 0, 0), QColor(0, 0, 0)},
      {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
  };
  QPalette palette;
  for (const auto& r : roles) {
    palette.setColor(QPalette::Active, r.role, r.colour);
    palette.setColor(QPalette::Inactive, r.role, r.colour);
    palette.setColor(QPalette::Disabled, r.role, r.disabled);
  }
  return palette;
}

}  // namespace ui
