/*
 * Converts the core's counted phrase to a QString, reading it as UTF-8.
 */
#include "app/counted_noun.h"

#include "core/session/board_texts.h"

QString Counted(qsizetype count, const char* thing) {
  return QString::fromStdString(tavrino::Counted(count, thing));
}
