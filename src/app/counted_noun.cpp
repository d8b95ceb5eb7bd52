#include "app/counted_noun.h"

QString Counted(qsizetype count, const char* thing) {
  QString text = QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(thing);
  if (count != 1) text += QLatin1Char('s');
  return text;
}
