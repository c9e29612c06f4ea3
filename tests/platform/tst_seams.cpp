// The desktop seams: message and input boxes (scripted and real), file dialogs, opening pages,
// ending the program, OLE colours and twips.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/ole.h"

using namespace platform;

class TstSeams : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the other slots; scripted boxes report this title when a call passes none.
  void initTestCase() { SetApplicationTitle(QStringLiteral("Vantrel")); }

  void requestButtons_data();
  void requestButtons();
  void scriptRecordsAndAnswers();
  void scriptRestoresPreviousHandler();
  void widgetBoxShowsTheRequest_data();
  void widgetBoxShowsTheRequest();
  void fileDialogAndUrlSeams();
  void widgetSaveDialogAddsTheExtension_data();
  void widgetSaveDialogAddsTheExtension();
  void endProgramIsRecorded();
  void oleColoursAndTwips();
};

// style combines button set, icon and default-button flags; buttons lists the answers the request
// offers, in order; no icon flag gives icon 0.
void TstSeams::requestButtons_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<QList<int>>("buttons");
  QTest::addColumn<int>("icon");
  QTest::addColumn<int>("defaultResult");
  QTest::newRow("OK only") << int(vbOKOnly) << QList<int>{vbOK} << 0 << int(vbOK);
  QTest::newRow("yes/no/cancel, question, second default")
      << int(vbYesNoCancel | vbQuestion | vbDefaultButton2) << QList<int>{vbYes, vbNo, vbCancel}
      << int(vbQuestion) << int(vbNo);
  // vbDefaultButton3 asks for a third button that Yes/No lacks, so the first, Yes, becomes the
  // default.
  QTest::newRow("yes/no, third default falls back to first")
      << int(vbYesNo | vbExclamation | vbDefaultButton3) << QList<int>{vbYes, vbNo} << int(vbExclamation)
      << int(vbYes);
  QTest::newRow("retry/cancel, critical") << int(vbRetryCancel | vbCritical) << QList<int>{vbRetry, vbCancel}
                                          << int(vbCritical) << int(vbRetry);
  QTest::newRow("abort/retry/ignore, third default")
      << int(vbAbortRetryIgnore | vbInformation | vbDefaultButton3) << QList<int>{vbAbort, vbRetry, vbIgnore}
      << int(vbInformation) << int(vbIgnore);
}

void TstSeams::requestButtons() {
  QFETCH(int, style);
  const MsgBoxRequest request{QStringLiteral("x"), style, QString()};
  // QTEST compares each value with the column of the same name in the current row.
  QTEST(request.buttonResults(), "buttons");
  QTEST(request.icon(), "icon");
  QTEST(request.defaultResult(), "defaultResult");
}

void TstSeams::scriptRecordsAndAnswers() {
  MsgBoxScript script;
  script.answer(vbNo);
  // Box answers and input answers wait in separate queues.
  script.answerInput(QStringLiteral("typed"));
  QCOMPARE(MsgBox(QStringLiteral("Save? "), vbYesNoCancel | vbQuestion), int(vbNo));
  // Once the queue is empty the default button answers.
  QCOMPARE(MsgBox(QStringLiteral("Sure?"), vbYesNo | vbDefaultButton2, QStringLiteral("Other")), int(vbNo));
  // The queued text answers the first input box; its default d is not returned.
  QCOMPARE(InputBox(QStringLiteral("Name"), QString(), QStringLiteral("d")), QStringLiteral("typed"));
  // The input queue is empty, so the box cancels and gives a null string.
  QVERIFY(InputBox(QStringLiteral("Again")).isNull());  // Cancel

  QCOMPARE(script.shown().size(), 2);
  QCOMPARE(script.shown()[0].prompt, QStringLiteral("Save? "));  // trailing blank kept
  QCOMPARE(script.shown()[0].title, QStringLiteral("Vantrel"));  // no title: the application's
  QCOMPARE(script.shown()[0].icon(), int(vbQuestion));
  QCOMPARE(script.shown()[1].title, QStringLiteral("Other"));
  // Both input boxes are recorded, the cancelled one included.
  QCOMPARE(script.inputsShown().size(), 2);
  QCOMPARE(script.inputsShown()[0].defaultText, QStringLiteral("d"));
}

void TstSeams::scriptRestoresPreviousHandler() {
  MsgBoxScript outer;
  outer.answer(vbCancel);
  {
    // The inner script takes over while it lives; its box is not recorded by the outer script,
    // which holds one box only.
    MsgBoxScript inner;
    inner.answer(vbYes);
    QCOMPARE(MsgBox(QStringLiteral("inner"), vbYesNoCancel), int(vbYes));
  }
  QCOMPARE(MsgBox(QStringLiteral("outer"), vbYesNoCancel), int(vbCancel));
  QCOMPARE(outer.shown().size(), 1);
  QCOMPARE(outer.shown()[0].prompt, QStringLiteral("outer"));
}

void TstSeams::widgetBoxShowsTheRequest_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("click");  // the answer the simulated user clicks; 0 = press Esc
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("expectedDefault");
  // expectedDefault is a QMessageBox standard button; vbDefaultButton2 makes No the default.
  QTest::newRow("yes/no/cancel, No clicked") << int(vbYesNoCancel | vbQuestion | vbDefaultButton2) << int(vbNo)
                                            << int(vbNo) << int(QMessageBox::No);
  // With no default flag the first button, Yes, is the default, and Esc answers Cancel.
  QTest::newRow("yes/no/cancel, Esc is Cancel") << int(vbYesNoCancel | vbQuestion) << 0 << int(vbCancel)
                                                << int(QMessageBox::Yes);
  QTest::newRow("OK only") << int(vbOKOnly | vbCritical) << int(vbOK) << int(vbOK) << int(QMessageBox::Ok);
}

void TstSeams::widgetBoxShowsTheRequest() {
  QFETCH(int, style);
  QFETCH(int, click);
  QFETCH(int, expected);
  QFETCH(int, expectedDefault);
  // MsgBox now shows a real QMessageBox and runs it modally.
  InstallWidgetMessageBoxes();
  QString seenTitle, seenText;
  int seenDefault = -1;
  int seenButtons = 0;
  // A zero-delay timer fires only once the box's own event loop runs, so the box is then the
  // active modal widget.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    seenTitle = box->windowTitle();
    seenText = box->text();
    seenButtons = box->buttons().size();
    // -1 stands for a box without a default button.
    seenDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : -1;
    if (click == 0) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      // Only the answers the rows click, OK, No and Yes, are mapped to standard buttons.
      const auto standard = click == vbOK ? QMessageBox::Ok : click == vbNo ? QMessageBox::No : QMessageBox::Yes;
      box->button(standard)->click();
    }
  });
  const int result = MsgBox(QStringLiteral("Question text. "), style, QStringLiteral("Title"));
  // The widget handler is removed before the checks, so a failing comparison, which returns at
  // once, does not leave it installed.
  SetMsgBoxHandler(nullptr);
  QCOMPARE(result, expected);
  QCOMPARE(seenTitle, QStringLiteral("Title"));
  QCOMPARE(seenText, QStringLiteral("Question text. "));
  // A request built from the same style tells how many buttons the box should show.
  const MsgBoxRequest request{QString(), style, QString()};
  QCOMPARE(seenButtons, request.buttonResults().size());
  QCOMPARE(seenDefault, expectedDefault);
}

void TstSeams::fileDialogAndUrlSeams() {
  // Without a fifth value the request asks to confirm overwriting, as the first recorded request
  // shows.
  const FileDialogRequest open{FileDialogMode::Open, QStringLiteral("Open"), QStringLiteral("/data"),
                               QStringLiteral("Text (*.txt)")};
  const FileDialogRequest save{FileDialogMode::Save, QStringLiteral("Save"), QString(), QString(), false};
  {
    // Scripts nest: the inner one answers while alive, then the outer one takes over again.
    FileDialogScript outer;
    outer.answer(QStringLiteral("/outer.txt"));
    {
      // Answers in order; a failure comes back as a value; an empty queue cancels.
      FileDialogScript dialogs;
      dialogs.answer(QStringLiteral("/data/list.txt"));
      // A queued failure comes back in error with an empty path.
      dialogs.fail(QStringLiteral("No dialog"));
      const FileDialogResult chosen = ShowFileDialog(nullptr, open);
      QCOMPARE(chosen.path, QStringLiteral("/data/list.txt"));
      QVERIFY(!chosen.failed());
      const FileDialogResult failed = ShowFileDialog(nullptr, save);
      QVERIFY(failed.failed());
      QCOMPARE(failed.error, QStringLiteral("No dialog"));
      QCOMPARE(failed.path, QString());
      // The queue is empty, so this call cancels: no path and no failure.
      const FileDialogResult cancelled = ShowFileDialog(nullptr, open);
      QVERIFY(!cancelled.failed());
      QCOMPARE(cancelled.path, QString());
      // Every call is recorded, the failed and cancelled ones too.
      QCOMPARE(dialogs.shown().size(), 3);
      QCOMPARE(dialogs.shown()[0].filter, QStringLiteral("Text (*.txt)"));
      QVERIFY(dialogs.shown()[0].confirmOverwrite);
      QVERIFY(!dialogs.shown()[1].confirmOverwrite);
    }
    // The outer script is back once the inner one is gone.
    QCOMPARE(ShowFileDialog(nullptr, open).path, QStringLiteral("/outer.txt"));
    QCOMPARE(outer.shown().size(), 1);
  }

  PageOpenerScript pages;
  // Answers are taken in order by OpenUrl and OpenInEditor alike.
  pages.answer(true);
  pages.answer(false);
  QVERIFY(OpenUrl(QUrl(QStringLiteral("https://example.test/q?s=AB%26C"))));
  // The editor call consumes the false answer and reports it.
  QVERIFY(!OpenInEditor(QStringLiteral("/data/Download Log.txt")));
  QVERIFY(OpenUrl(QUrl(QStringLiteral("https://example.test/"))));  // queue empty: opened
  QCOMPARE(pages.opened().size(), 3);
  // The query stays in its encoded form, so the %26 inside the value is not read as a second
  // parameter.
  QCOMPARE(pages.opened()[0].query(QUrl::FullyEncoded), QStringLiteral("s=AB%26C"));
  QVERIFY(pages.opened()[1].isLocalFile());
  // The editor's file is recorded as a local-file URL.
  QCOMPARE(pages.opened()[1].toLocalFile(), QStringLiteral("/data/Download Log.txt"));
}

void TstSeams::widgetSaveDialogAddsTheExtension_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("confirmOverwrite");
  QTest::addColumn<QString>("saved");  // file name of the result
  QTest::addColumn<QString>("asked");  // file named by the dialog's overwrite question, "" none
  // Only the last row meets an existing file, the old.csv the test makes, with overwrite
  // confirmation on; elsewhere no question comes and asked stays empty.
  QTest::newRow("csv") << "CSV file (*.csv)" << "holdings" << false << "holdings.csv" << "";
  QTest::newRow("gif") << "GIF image file (*.gif)" << "chart" << false << "chart.gif" << "";
  QTest::newRow("own extension kept") << "CSV file (*.csv)" << "holdings.txt" << false << "holdings.txt" << "";
  // A filter of * names no extension, so the typed name stays as it is.
  QTest::newRow("filter takes any name") << "All files (*)" << "holdings" << false << "holdings" << "";
  QTest::newRow("overwrite question names the file saved")
      << "CSV file (*.csv)" << "old" << true << "old.csv" << "old.csv";
}

// The real dialog, driven as a user does: type a name, press Save (and Yes to the overwrite
// question, when it comes).
void TstSeams::widgetSaveDialogAddsTheExtension() {
  QFETCH(QString, filter);
  QFETCH(QString, typed);
  QFETCH(bool, confirmOverwrite);
  QFETCH(QString, saved);
  QFETCH(QString, asked);
  QTemporaryDir dir;
  // An empty old.csv in the temporary folder, which is removed when the slot ends, gives the last
  // row a file to overwrite.
  QFile existing(dir.filePath(QStringLiteral("old.csv")));
  QVERIFY(existing.open(QIODevice::WriteOnly));
  existing.close();

  QString question;
  QString proposed;
  // Fires once the file dialog's modal loop runs, before the name is typed, so selectedFiles still
  // holds the proposed name.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    proposed = dialog->selectedFiles().value(0);
    // Queued before accept, this timer runs inside the overwrite question's loop when one opens;
    // when none does, no message box is found and nothing is clicked.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        question = box->text();
        box->button(QMessageBox::Yes)->click();
      }
    });
    dialog->selectFile(typed);
    // QFileDialog overrides accept as protected; calling it through QDialog reaches that override,
    // which checks the name and asks the overwrite question as the Save button does.
    static_cast<QDialog*>(dialog)->accept();  // the "Save" button
    // When accept left the dialog open, rejecting it lets ShowFileDialog return instead of
    // waiting.
    if (dialog->isVisible()) dialog->reject();
  });
  // The dialog opens on a proposed name, as the chart export asks.
  const FileDialogRequest save{FileDialogMode::Save, QStringLiteral("Save"), dir.filePath(QStringLiteral("proposed.x")),
                               filter, confirmOverwrite};
  // No FileDialogScript is alive here, so the real QFileDialog opens and the timer above drives
  // it.
  const FileDialogResult result = ShowFileDialog(nullptr, save);
  QVERIFY(!result.failed());
  QCOMPARE(proposed, dir.filePath(QStringLiteral("proposed.x")));
  QCOMPARE(result.path, dir.filePath(saved));
  // The first word of the question is the file name asked about; with no question the text is
  // empty and so is the word.
  QCOMPARE(question.section(QLatin1Char(' '), 0, 0), asked);
}

void TstSeams::endProgramIsRecorded() {
  EndProgramRecorder outer;
  {
    // The inner recorder receives the call while it lives, and the outer one sees nothing of it.
    EndProgramRecorder inner;
    EndProgram(3);
    QCOMPARE(inner.calls(), 1);
    QCOMPARE(inner.lastExitCode(), 3);
  }
  // With no argument the exit code recorded is 0.
  EndProgram();
  QCOMPARE(outer.calls(), 1);
  QCOMPARE(outer.lastExitCode(), 0);
}

void TstSeams::oleColoursAndTwips() {
  QCOMPARE(OleColor(0x0000FF), QColor(255, 0, 0));        // &HFF is red
  QCOMPARE(OleColor(0xFF0000), QColor(0, 0, 255));        // &HFF0000 is blue
  // OLE order is 0x00BBGGRR, so 0x8000FF is red 255, green 0, blue 128.
  QCOMPARE(OleColor(0x8000FF), QColor(255, 0, 128));
  QCOMPARE(ToOleColor(QColor(0x12, 0x34, 0x56)), quint32(0x563412));
  QCOMPARE(TwipsToPixels(1200), 80);
  // Fifteen twips make a pixel and the result rounds to nearest: 7/15 is about 0.47 and gives 0,
  // 8/15 about 0.53 gives 1.
  QCOMPARE(TwipsToPixels(7), 0);
  QCOMPARE(TwipsToPixels(8), 1);
  QCOMPARE(PixelsToTwips(25), 375.0);
}

// QTEST_MAIN builds a QApplication, which the real message box and file dialog need.
QTEST_MAIN(TstSeams)
#include "tst_seams.moc"
