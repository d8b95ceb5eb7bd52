#pragma once

#include <QString>

// "1 row", "2 rows": tavrino::Counted as the window shows it.
QString Counted(qsizetype count, const char* thing);
