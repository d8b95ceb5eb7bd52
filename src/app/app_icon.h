#pragma once

#include <QIcon>

// The program's own icon: a 32 x 32 chip on a board, in 16 colours.
QIcon AppIcon();
