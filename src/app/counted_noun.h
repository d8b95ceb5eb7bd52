#pragma once

#include <QString>

// "1 row", "2 rows": `count` and `thing`, with the plural's "s" when it is not 1.
QString Counted(qsizetype count, const char* thing);
