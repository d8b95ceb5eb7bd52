// The dialogs and boxes themselves, driven as a user drives them: keys typed into Qt's own file
// dialog, buttons of the real message boxes clicked. The other window tests answer them through
// the seam, which cannot see what the real widget refuses.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;

const char kBoard[] =
    "PARTS\n"
    "R0805 = R1\n"
    "R0805 = R2\n"
    "SO8 = U1;LM358\n"
    "NETS\n";

// Answers every message box shown while it lives by clicking its button of `role`, and keeps
// their texts in order.
class RealBoxAnswers {
 public:
  explicit RealBoxAnswers(QMessageBox::ButtonRole role) {
    driver_.setInterval(10);
    QObject::connect(&driver_, &QTimer::timeout, [this, role] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box == last_) return;
      last_ = box;
      texts_.append(box->text());
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
      }
      box->close();
    });
    driver_.start();
  }
  const QStringList& texts() const { return texts_; }

 private:
  QTimer driver_;
  QPointer<QMessageBox> last_;
  QStringList texts_;
};

}  // namespace

class RealDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
#ifdef _WIN32
    QSKIP("Windows' own file dialog stands in the place of Qt's there");
#endif
  }

  // A name typed without extension in Open NET, Load MPF and the part-file pick opens the file
  // of the file type; a file that exists without extension stays itself; a name that names
  // neither is refused by the dialog, which stays up.
  void bareNamesOpenTheFileWithTheExtension() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    // The dialogs start in the folder of the netlist opened last.
    w.OpenNetlist("first.net", "PARTS\nDIP8 = U9\nNETS\n");
    w.WriteFile("board.net", kBoard);
    w.WriteFile("changed.mpf", " R1=RES_0805  :R0805 \r\n");
    w.WriteFile("RES_0805.prt", "");
    w.WriteFile("SO8_TI.prt", "");
    QCOMPARE(w.TypeIntoRealFileDialog(QStringLiteral("board"), [&] { Click(f.open_net_button()); }),
             QString());
    QCOMPARE(f.net_name_field()->text(), QStringLiteral("board"));
    QCOMPARE(f.net_name_field()->toolTip(), w.Path("board.net"));
    QCOMPARE(f.status_bar()->PanelText(0), QStringLiteral("Components : 3"));

    QCOMPARE(
        w.TypeIntoRealFileDialog(QStringLiteral("changed"), [&] { Click(f.load_map_button()); }),
        QString());
    QCOMPARE(f.map_name_field()->toolTip(), w.Path("changed.mpf"));
    QCOMPARE(w.Parts(), std::vector<std::string>({"RES_0805", " ", " "}));

    // The part dialog proposes no name; what is typed is the whole name.
    w.ClickCell(kFootPrint, 3);
    QCOMPARE(w.TypeIntoRealFileDialog(QStringLiteral("SO8_TI"), [&] { w.Press(Qt::Key_F2); }),
             QString());
    QCOMPARE(w.Cell(kPart, 3), std::string("SO8_TI"));

    // A netlist named without extension is opened as named, not as "board.net".
    w.WriteFile("board", "PARTS\nDIP8 = U9\nNETS\n");
    w.AnswerNextQuestion(ui::SaveAnswer::kDiscard);
    QCOMPARE(w.TypeIntoRealFileDialog(QStringLiteral("board"), [&] { Click(f.open_net_button()); }),
             QString());
    QCOMPARE(f.net_name_field()->toolTip(), w.Path("board"));
    QCOMPARE(w.Cell(kFootPrint, 1), std::string("DIP8 "));

    const QString refusal =
        w.TypeIntoRealFileDialog(QStringLiteral("nothing"), [&] { Click(f.open_net_button()); });
    QVERIFY2(refusal.contains(QLatin1String("nothing")), qPrintable(refusal));
    QCOMPARE(f.net_name_field()->toolTip(), w.Path("board"));
  }

  // The part library's folder, typed into the real folder dialog.
  void realFolderDialog() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QVERIFY(QDir().mkpath(w.Path("lib")));
    w.WriteFile("lib/RES_0805.prt", "");
    w.Press(Qt::Key_F9);
    auto* choose = f.library_panel()->findChild<QPushButton*>(QStringLiteral("choose_folder"));
    QCOMPARE(w.TypeIntoRealFileDialog(QStringLiteral("lib"), [&] { Click(choose); }), QString());
    QCOMPARE(f.board().PartDir(), w.Path("lib") + QDir::separator());
    QTRY_COMPARE(f.library_panel()->ShownParts(), QStringList{"RES_0805"});
  }

  // Save ALT: a new name typed without extension is saved with ".alt"; the question about a
  // file that exists is the real box, whose Yes replaces it.
  void realSaveDialogAndReplaceQuestion() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QCOMPARE(w.TypeIntoRealFileDialog(QStringLiteral("out"), [&] { Click(f.save_alt_button()); }),
             QString());
    QCOMPARE(f.alt_name_field()->toolTip(), w.Path("out.alt"));
    QVERIFY(w.ReadFile("out.alt").starts_with("PARTS\r\n"));

    w.WriteFile("other.alt", "keep");
    ui::SetYesNoAnswererForTesting(nullptr);
    // The question about rows without a part comes first, then the one about the file.
    RealBoxAnswers yes(QMessageBox::YesRole);
    QCOMPARE(w.TypeIntoRealFileDialog(QStringLiteral("other"), [&] { Click(f.save_alt_button()); }),
             QString());
    QCOMPARE(yes.texts().size(), 2);
    QVERIFY2(yes.texts()[0].endsWith(QLatin1String("Save the ALT anyway?")),
             qPrintable(yes.texts()[0]));
    QCOMPARE(yes.texts()[1], QStringLiteral("other.alt already exists. Replace it?"));
    QVERIFY(w.ReadFile("other.alt").starts_with("PARTS\r\n"));
  }

  // A file that cannot be read is reported in the real message box, with its OK button.
  void realMessageBox() {
    WindowFixture w;
    ui::SetMessageSinkForTesting(nullptr);
    RealBoxAnswers ok(QMessageBox::AcceptRole);
    w.AnswerNextDialog(w.Path("missing.net"));
    Click(w.window().open_net_button());
    QCOMPARE(ok.texts().size(), 1);
    QVERIFY2(ok.texts()[0].startsWith(QLatin1String("Error open file")), qPrintable(ok.texts()[0]));
  }
};

TAVRINO_TEST_MAIN(RealDialogsTest)
#include "real_dialogs_test.moc"
