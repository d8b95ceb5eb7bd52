// The part library beside the table, driven as the user does: a folder of part files read off
// the GUI thread, the list ordered for a footprint, the filter, choosing a part by key and by
// mouse, and the folder's troubles on the status line.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ui/part_library_panel.h"
#include "window_test_support.h"

namespace {

// A dozen part files and what is no part file beside them: another suffix, the suffix in capitals,
// a second dot (SO8.V2.prt names SO8), a name that is all suffix.
const char* const kFolderFiles[] = {
    "RES_0805.prt", "RES_1206.prt", "C0805.prt",      "CAP_0603.prt",     "SO8_LM358.prt",
    "SO14.prt",     "SO80.prt",     "SOT23-5_TI.prt", "ZENER_SOD123.prt", "TP_1MM.prt",
    "DIP8.prt",     "QFP44.prt",    "SO8.V2.prt",     "BIG.PRT",          "readme.txt",
    ".prt",         "old.prt.bak",
};

// The parts of kFolderFiles by name.
const QStringList kFolderParts = {
    "BIG",  "C0805", "CAP_0603", "DIP8",      "QFP44",      "RES_0805", "RES_1206",
    "SO14", "SO8",   "SO80",     "SO8_LM358", "SOT23-5_TI", "TP_1MM",   "ZENER_SOD123",
};

// Makes empty files, since only their names matter here. The folder is made first because opening
// a file for writing does not create the directories above it. A file that cannot be opened fails
// the running test and ends this helper, but not its caller.
void WriteFiles(const QString& folder, const QStringList& names) {
  QDir().mkpath(folder);
  for (const QString& name : names) {
    QFile file(QDir(folder).filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
  }
}

// Qt Test runs init before and cleanup after each test slot, so each test starts with a fresh
// panel and a full "lib" folder, with no folder set yet. The helpers below drive the panel through
// its child widgets and the keyboard focus.
class PartLibraryPanelTest : public QObject {
  Q_OBJECT

 private:
  // One directory for the whole run. cleanup removes only "lib", so other folders a test writes
  // here stay until this object is destroyed.
  QTemporaryDir dir_;
  // Null outside a test, and also after a test resets it early; resetting it again in cleanup does
  // nothing.
  std::unique_ptr<ui::PartLibraryPanel> panel_;

  QString Folder(const QString& name) const { return dir_.filePath(name); }
  // Finds a child by type and object name at any depth. It gives null if either differs, so the
  // names below must match those the panel sets.
  template <typename Widget>
  Widget* Child(const char* name) const {
    return panel_->findChild<Widget*>(QString::fromLatin1(name));
  }
  QListView* List() const { return Child<QListView>("parts"); }
  QLineEdit* FilterField() const { return Child<QLineEdit>("filter"); }
  QLineEdit* FolderField() const { return Child<QLineEdit>("folder"); }
  QPushButton* ChooseFolderButton() const { return Child<QPushButton>("choose_folder"); }

  // The panel showing the parts of kFolderFiles.
  bool ShowFolderParts() {
    // The wait works only because the panel counts as reading by the time SetFolder returns;
    // otherwise it would end before the listing. The result is false if reading outlasts the wait,
    // so callers wrap the call in QVERIFY.
    panel_->SetFolder(Folder("lib"));
    return QTest::qWaitFor([this] { return !panel_->IsReading(); });
  }

  // The focus widget is looked up again for each character, because a key may move the focus: the
  // first letter typed in the list lands the rest in the filter. Characters outside Latin-1 would
  // turn into 0.
  void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

 private slots:
  void init() {
    QStringList files;
    for (const char* name : kFolderFiles) files.append(QString::fromUtf8(name));
    WriteFiles(Folder("lib"), files);
    panel_ = std::make_unique<ui::PartLibraryPanel>();
    // Room for a few entries only, so that the list scrolls.
    panel_->resize(240, 260);
    panel_->show();
    panel_->activateWindow();
    // Without an active window there is no focus widget, and Type and Press would have nowhere to
    // send their keys.
    QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  }

  void cleanup() {
    // The panel goes before the folder it reads. Removing the folder whole also drops files a test
    // added, such as AAA_NEW.prt, so the next init starts from the same list.
    panel_.reset();
    QDir(Folder("lib")).removeRecursively();
  }

  void listsThePartFilesOfTheFolder() {
    QSignalSpy listed(panel_.get(), &ui::PartLibraryPanel::Listed);
    panel_->SetFolder(Folder("lib"));
    // No event loop has run since SetFolder, so the result cannot have been delivered yet and the
    // status must still tell of the reading.
    QCOMPARE(panel_->StatusText(), QStringLiteral("Reading %1…").arg(Folder("lib")));
    QTRY_COMPARE(listed.count(), 1);
    // Of the 17 files, readme.txt, .prt and old.prt.bak drop out, which leaves 14. The comparison
    // also fixes the order by name.
    QCOMPARE(panel_->ShownParts(), kFolderParts);
    QCOMPARE(panel_->StatusText(), QStringLiteral("14 parts"));
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("BIG"));
    QCOMPARE(panel_->Folder(), Folder("lib"));
    QCOMPARE(FolderField()->text(), Folder("lib"));

    // Reading the folder again takes in a file added since.
    WriteFiles(Folder("lib"), QStringList({"AAA_NEW.prt"}));
    panel_->SetFolder(Folder("lib"));
    QTRY_COMPARE(listed.count(), 2);
    QCOMPARE(panel_->ShownParts().first(), QStringLiteral("AAA_NEW"));
  }

  void contextPutsTheBestFitFirstAndInView() {
    QVERIFY(ShowFolderParts());
    List()->scrollToBottom();
    // The trailing space and the small letters are deliberate: the footprint must match and be
    // shown trimmed, and the given part must be found whatever its case.
    panel_->SetContext(QStringLiteral("R0805 "), {QStringLiteral("zener_sod123")});
    const QStringList shown = panel_->ShownParts();
    // First the part that fits, then the one already given, then the rest by name, starting again
    // at BIG.
    QCOMPARE(shown.mid(0, 3), QStringList({"RES_0805", "ZENER_SOD123", "BIG"}));
    QCOMPARE(shown.size(), kFolderParts.size());
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("RES_0805"));
    // The list was scrolled to its end above, so this holds only if setting the context scrolls
    // the new current entry into view.
    QVERIFY(List()->viewport()->rect().contains(List()->visualRect(List()->currentIndex())));
    // Only fitting parts count: ZENER_SOD123 stands second but is not included.
    QCOMPARE(panel_->StatusText(), QStringLiteral("1 of 14 parts fits R0805"));

    panel_->SetContext(QStringLiteral("SO8"), {});
    // SO80 begins with SO8 too, yet does not count as a fit and stays among the rest.
    QCOMPARE(panel_->ShownParts().mid(0, 3), QStringList({"SO8", "SO8_LM358", "BIG"}));
    QCOMPARE(panel_->StatusText(), QStringLiteral("2 of 14 parts fit SO8"));

    // A listing that arrives after the context is ordered for it.
    panel_->SetContext(QStringLiteral("SOT23-5"), {});
    QVERIFY(ShowFolderParts());
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("SOT23-5_TI"));
  }

  void screenReaderReadsEachPartWithItsLabel() {
    QVERIFY(ShowFolderParts());
    panel_->SetContext(QStringLiteral("R0805"), {QStringLiteral("ZENER_SOD123")});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Parts"));
    QCOMPARE(list->childCount(), kFolderParts.size());
    const struct {
      int row;
      const char* name;
      const char* description;
    } entries[] = {{0, "RES_0805", "Fits R0805"},
                   {1, "ZENER_SOD123", "Already given to R0805"},
                   {2, "BIG", ""}};
    for (const auto& entry : entries) {
      QAccessibleInterface* item = list->child(entry.row);
      QVERIFY(item);
      QCOMPARE(item->text(QAccessible::Name), QString::fromUtf8(entry.name));
      QCOMPARE(item->text(QAccessible::Description), QString::fromUtf8(entry.description));
    }
    for (QLineEdit* field : {FolderField(), FilterField()}) {
      const QList<QLabel*> labels = panel_->findChildren<QLabel*>();
      // The visible label must be tied to its field as buddy and carry the same words a screen
      // reader speaks.
      const bool labelled = std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
        return label->buddy() == field && label->text() == field->accessibleName();
      });
      QVERIFY2(labelled, qPrintable(field->accessibleName()));
    }
  }

  void tabReachesEveryControlInOrder() {
    QVERIFY(ShowFolderParts());
    FolderField()->setFocus();
    QTRY_VERIFY(FolderField()->hasFocus());
    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget* next : {static_cast<QWidget*>(ChooseFolderButton()),
                          static_cast<QWidget*>(FilterField()), static_cast<QWidget*>(List())}) {
      Press(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // In the list the arrow keys reach every part.
    for (int i = 1; i < kFolderParts.size(); ++i) Press(Qt::Key_Down);
    // The first entry is current at the start, so 13 presses of Down end on the fourteenth.
    QCOMPARE(panel_->CurrentPart(), kFolderParts.last());
  }

  void filterNarrowsAndArrowsChooseWithoutLeavingIt() {
    QVERIFY(ShowFolderParts());
    panel_->SetContext(QStringLiteral("SO8"), {});
    QSignalSpy chosen(panel_.get(), &ui::PartLibraryPanel::PartChosen);
    FilterField()->setFocus();
    QTRY_VERIFY(FilterField()->hasFocus());

    Type(QStringLiteral("sO"));
    // The filter ignores case and matches inside a name, which is how ZENER_SOD123 gets in. The
    // two parts that fit SO8 still lead.
    QCOMPARE(panel_->ShownParts(),
             QStringList({"SO8", "SO8_LM358", "SO14", "SO80", "SOT23-5_TI", "ZENER_SOD123"}));
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("SO8"));
    // The fits are counted over the whole folder, while the last number counts what the filter
    // leaves.
    QCOMPARE(panel_->StatusText(), QStringLiteral("2 of 14 parts fit SO8, 6 shown"));
    Type(QStringLiteral("1"));
    QCOMPARE(panel_->ShownParts(), QStringList({"SO14"}));
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("SO14"));
    Press(Qt::Key_Backspace);
    // Widening the filter makes the best fit current again instead of staying on SO14, which is
    // still shown.
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("SO8"));

    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Up);
    // Down, Down, Up goes from SO8 to SO8_LM358, to SO14 and back to SO8_LM358, while the focus
    // stays in the filter.
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("SO8_LM358"));
    QCOMPARE(QApplication::focusWidget(), FilterField());
    Press(Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("SO8_LM358"));

    // Down stops at the last entry, Up at the first.
    for (int i = 0; i < 10; ++i) Press(Qt::Key_Down);
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("ZENER_SOD123"));
    for (int i = 0; i < 10; ++i) Press(Qt::Key_Up);
    QCOMPARE(panel_->CurrentPart(), QStringLiteral("SO8"));

    // Typed in the list, the letters go to the filter.
    FilterField()->clear();
    panel_->FocusList();
    QTRY_VERIFY(!FilterField()->hasFocus());
    Type(QStringLiteral("so1"));
    QCOMPARE(QApplication::focusWidget(), FilterField());
    // The letter that moved the focus must itself arrive in the filter, neither lost nor doubled.
    QCOMPARE(FilterField()->text(), QStringLiteral("so1"));
    QCOMPARE(panel_->ShownParts(), QStringList({"SO14"}));

    // Nothing shown, nothing chosen.
    FilterField()->clear();
    Type(QStringLiteral("xyz"));
    QCOMPARE(panel_->ShownParts(), QStringList());
    Press(Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
  }

  void returnAndDoubleClickInTheListChoose() {
    QVERIFY(ShowFolderParts());
    panel_->SetContext(QStringLiteral("R0805"), {});
    QSignalSpy chosen(panel_.get(), &ui::PartLibraryPanel::PartChosen);
    panel_->FocusList();
    QTRY_VERIFY(List()->hasFocus());
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    // The order here is RES_0805, BIG, C0805, so one Down reaches BIG and row 2 below is C0805.
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("BIG"));

    const QModelIndex third = List()->model()->index(2, 0);
    // Through the window, as the platform delivers a double-click.
    const QPoint pos = List()->viewport()->mapTo(panel_.get(), List()->visualRect(third).center());
    QTest::mouseDClick(panel_->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toString(), QStringLiteral("C0805"));
  }

  void escapeAnywhereGoesBackToTheTable() {
    QVERIFY(ShowFolderParts());
    QSignalSpy back(panel_.get(), &ui::PartLibraryPanel::BackToTable);
    QSignalSpy chosen(panel_.get(), &ui::PartLibraryPanel::PartChosen);
    const QList<QWidget*> controls = {FolderField(), ChooseFolderButton(), FilterField(), List()};
    for (QWidget* control : controls) {
      control->setFocus();
      QTRY_VERIFY(control->hasFocus());
      Press(Qt::Key_Escape);
      // Exactly one signal more per control, so an Escape handled by both a control and the panel
      // around it would show as a count too high.
      QCOMPARE(back.count(), controls.indexOf(control) + 1);
    }
    QCOMPARE(chosen.count(), 0);
  }

  void folderFieldAndButton() {
    QSignalSpy asked(panel_.get(), &ui::PartLibraryPanel::FolderAsked);
    QSignalSpy changed(panel_.get(), &ui::PartLibraryPanel::FolderChanged);
    QTest::mouseClick(ChooseFolderButton(), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    // The button only asks for a folder; it sets none itself.
    QCOMPARE(changed.count(), 0);

    FolderField()->setFocus();
    QTRY_VERIFY(FolderField()->hasFocus());
    Type(Folder("lib"));
    // Typing alone changes nothing; the path is taken on Return.
    QCOMPARE(panel_->Folder(), QString());
    Press(Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), Folder("lib"));
    QTRY_COMPARE(panel_->ShownParts(), kFolderParts);
    // Return on the same folder reads it again without a change to tell.
    Press(Qt::Key_Return);
    QTRY_VERIFY(!panel_->IsReading());
    QCOMPARE(changed.count(), 1);
  }

  void statusLineTellsWhatIsWrongWithTheFolder() {
    WriteFiles(Folder("empty"), QStringList({"notes.txt"}));
    // A path that exists but is a file, to tell "cannot be read" from "is gone".
    WriteFiles(dir_.path(), QStringList({"plain.prt"}));
    const struct {
      QString folder;
      QString status;
    } cases[] = {
        {Folder("missing"), QStringLiteral("The folder %1 is gone").arg(Folder("missing"))},
        {Folder("empty"), QStringLiteral("No part files in %1").arg(Folder("empty"))},
        {Folder("plain.prt"), QStringLiteral("%1 cannot be read").arg(Folder("plain.prt"))},
    };
    for (const auto& c : cases) {
      // The list is filled before each case, so finding it empty afterwards shows that the bad
      // folder cleared it.
      QVERIFY(ShowFolderParts());
      panel_->SetFolder(c.folder);
      QTRY_COMPARE(panel_->StatusText(), c.status);
      QCOMPARE(panel_->ShownParts(), QStringList());
      QCOMPARE(panel_->CurrentPart(), QString());
    }
    // A folder gone since it was listed.
    QVERIFY(ShowFolderParts());
    QDir(Folder("lib")).removeRecursively();
    panel_->SetFolder(Folder("lib"));
    QTRY_COMPARE(panel_->StatusText(), QStringLiteral("The folder %1 is gone").arg(Folder("lib")));
    QCOMPARE(panel_->ShownParts(), QStringList());
  }

  void laterFolderWinsOverAListingStillRunning() {
    QStringList many;
    for (int i = 0; i < 20000; ++i) many.append(QStringLiteral("P%1.prt").arg(i));
    WriteFiles(Folder("many"), many);
    WriteFiles(Folder("few"), QStringList({"ONE.prt", "TWO.prt"}));
    QSignalSpy listed(panel_.get(), &ui::PartLibraryPanel::Listed);

    panel_->SetFolder(Folder("many"));
    // Follows at once, with no event loop between, so the first listing cannot deliver its result
    // before it is superseded.
    panel_->SetFolder(Folder("few"));
    QTRY_COMPARE(listed.count(), 1);
    QCOMPARE(panel_->ShownParts(), QStringList({"ONE", "TWO"}));
    // Time for the earlier listing to end, were it still running: its parts never show.
    QTest::qWait(300);
    QCOMPARE(listed.count(), 1);
    QCOMPARE(panel_->ShownParts(), QStringList({"ONE", "TWO"}));
    QCOMPARE(panel_->Folder(), Folder("few"));

    // A panel closed while a listing runs.
    panel_->SetFolder(Folder("many"));
    // The wait after this keeps the event loop running, so that a result arriving for the
    // destroyed panel would do its harm inside this test.
    panel_.reset();
    QTest::qWait(300);
  }
};

}  // namespace

TAVRINO_TEST_MAIN(PartLibraryPanelTest)
#include "part_library_panel_test.moc"
