#pragma once

#include <QApplication>

namespace ui {

// The application object. It is the one place where an exception that leaves an event handler is
// caught: the message is shown in a box captioned with the title, and the program keeps running.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The title: the caption of every message box the program shows.
  static QString Title();
  static void SetTitle(const QString& title);

  // Shows the exception that is being handled (call only inside a catch block).
  static void ShowCurrentException();
};

}  // namespace ui
