// Number and date patterns, the rounding rules, date reading and the other small stand-ins.
#include <QtTest>

#include "common/testenv.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/ole.h"

using namespace platform;

// Each row gives a value, a pattern and the exact text expected; halves round away from zero,
// unlike RoundHalfEven below.
class TestFormat : public QObject {
  Q_OBJECT
  testsupport::TestEnv env;

 private slots:
  void numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thousands") << 1234567.891 << "#,##0.00" << "1,234,567.89";
    // The double nearest 2.675 lies just below it, yet 2.68 is expected, so rounding must follow
    // the decimal value, not the binary fraction.
    QTest::newRow("half up in decimals") << 2.675 << "#,##0.00" << "2.68";
    QTest::newRow("half away negative") << -2.675 << "#,##0.00" << "-2.68";
    QTest::newRow("carry into thousands") << 999.995 << "#,##0.00" << "1,000.00";
    QTest::newRow("zero keeps digits") << 0.0 << "#,##0.00" << "0.00";
    // -0.001 rounds to zero, and the sign goes with it: 0.00, not -0.00.
    QTest::newRow("tiny negative is zero") << -0.001 << "#,##0.00" << "0.00";
    // 20/820 is about 0.02439; the percent sign multiplies by 100, giving 2.439, which rounds to
    // 2.44.
    QTest::newRow("percent multiplies") << 20.0 / 820.0 << "0.00%" << "2.44%";
    QTest::newRow("percent negative") << -0.5 << "0.00%" << "-50.00%";
    // K is copied as written and does not scale the value: 2.5 becomes 3, and 1234.567 becomes
    // 1,235.
    QTest::newRow("K suffix half") << 2.5 << "#,##0K" << "3K";
    QTest::newRow("K suffix below half") << 0.999 << "#,##0K" << "1K";
    QTest::newRow("K zero") << 0.0 << "#,##0K" << "0K";
    QTest::newRow("K large") << 1234.567 << "#,##0K" << "1,235K";
    QTest::newRow("whole half") << 0.5 << "#,##0" << "1";
    QTest::newRow("optional decimals") << 1.5 << "0.##" << "1.5";
    QTest::newRow("no grouping") << 1234.5 << "0.0" << "1234.5";
    QTest::newRow("literal prefix") << 12.0 << "$#,##0.00" << "$12.00";
  }
  void numbers() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
  }

  // Pattern letters ignore case; mm means the month after a day and minutes after an hour, nn
  // means minutes, and AM/PM turns hours to the 12-hour clock.
  void dates_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // 15 March 2008 was a Saturday and 17 March a Monday, which the dddd rows rely on.
    const QDateTime morning(QDate(2008, 3, 15), QTime(4, 0, 0));
    QTest::newRow("short") << morning << "DD-MMM-YY" << "15-Mar-08";
    QTest::newRow("long AM") << morning << "dddd, dd/mmm/yyyy hh:mm:ss AM/PM" << "Saturday, 15/Mar/2008 04:00:00 AM";
    QTest::newRow("long PM") << QDateTime(QDate(2008, 3, 17), QTime(16, 5, 9)) << "dddd, dd/mmm/yyyy hh:mm:ss AM/PM"
                             << "Monday, 17/Mar/2008 04:05:09 PM";
    QTest::newRow("midnight is 12 AM") << QDateTime(QDate(2008, 1, 2), QTime(0, 30, 0)) << "hh:mm AM/PM"
                                       << "12:30 AM";
    QTest::newRow("noon is 12 PM") << QDateTime(QDate(2008, 1, 2), QTime(12, 0, 0)) << "h:mm AM/PM" << "12:00 PM";
    QTest::newRow("month number") << morning << "dd/mm/yyyy" << "15/03/2008";
    QTest::newRow("24 hour") << QDateTime(QDate(2008, 1, 2), QTime(16, 7, 0)) << "hh:nn" << "16:07";
  }
  void dates() {
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatDate(value, pattern), expected);
  }

  // Texts written for the program to read back keep "," and "." and English months whatever the
  // user's locale; the plain forms follow the user's locale.
  void explicitLocale() {
    // Qt's default locale is process-wide, so every call below without a locale uses German
    // separators and month names.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime day(QDate(2008, 3, 15), QTime(16, 30));
    QCOMPARE(Format(1234.5, "#,##0.00"), QStringLiteral("1.234,50"));
    QCOMPARE(Format(1234.5, "#,##0.00", QLocale::c()), QStringLiteral("1,234.50"));
    QCOMPARE(FormatDate(day, "DD-MMM@HH:MM", QLocale::c()), QStringLiteral("15-Mar@16:30"));
    QCOMPARE(FormatDate(day, "DD-MMMM-YY"), QStringLiteral("15-M\u00e4rz-08"));
    // Restores the C locale so the German default does not reach later slots.
    QLocale::setDefault(QLocale::c());
  }

  void wholeNumbersRoundHalvesToEven() {
    QCOMPARE(RoundHalfEven(2.5), 2);
    QCOMPARE(RoundHalfEven(3.5), 4);
    // -330/60 is -5.5 and goes to the even -6; 210/60 is 3.5 and goes to 4; -420/60 is exactly -7.
    QCOMPARE(RoundHalfEven(-330 / 60.0), -6);
    QCOMPARE(RoundHalfEven(210 / 60.0), 4);
    QCOMPARE(RoundHalfEven(-420 / 60.0), -7);
    QCOMPARE(RoundHalfEven(-2.4), -2);
    QCOMPARE(RoundHalfAway(2.675, 2), 2.68);
    QCOMPARE(RoundHalfAway(-0.125, 2), -0.13);
  }

  // Values without a whole number of 64 bits are "not a number", never converted.
  void wholeNumbersOutOfRange_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("half to even") << 2.5 << true << qint64(2);
    QTest::newRow("negative half") << -2.5 << true << qint64(-2);
    QTest::newRow("lowest") << -9223372036854775808.0 << true << std::numeric_limits<qint64>::min();
    // Doubles between 2^62 and 2^63 lie 1024 apart, so 2^63 - 1024 is the largest one that fits in
    // qint64.
    QTest::newRow("largest double below 2^63") << 9223372036854774784.0 << true << qint64(9223372036854774784LL);
    QTest::newRow("2^63") << 9223372036854775808.0 << false << qint64(0);
    QTest::newRow("1e300") << 1e300 << false << qint64(0);
    QTest::newRow("-9.3e18") << -9.3e18 << false << qint64(0);
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << false << qint64(0);
  }
  void wholeNumbersOutOfRange() {
    QFETCH(double, value);
    QFETCH(bool, whole);
    QFETCH(qint64, expected);
    const std::optional<qint64> n = ToWholeNumber(value);
    QCOMPARE(n.has_value(), whole);
    if (whole) QCOMPARE(*n, expected);
    // Seventeen significant digits print any double so that it reads back exactly, so the text
    // must give the same verdict; NaN and infinity print as words.
    QCOMPARE(WholeNumberOf(QString::number(value, 'g', 17)).has_value(), whole);
  }

  // A date that does not exist, such as 31 February, gives a null QDateTime rather than rolling
  // into March.
  void readingDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("short") << "15-Mar-08" << QDateTime(QDate(2008, 3, 15), QTime(0, 0));
    QTest::newRow("iso") << "2008-03-14" << QDateTime(QDate(2008, 3, 14), QTime(0, 0));
    QTest::newRow("iso time") << "2008-03-14 16:00:05" << QDateTime(QDate(2008, 3, 14), QTime(16, 0, 5));
    QTest::newRow("month first") << "3/14/2008" << QDateTime(QDate(2008, 3, 14), QTime(0, 0));
    QTest::newRow("with pm") << "3/14/2008 4:00pm" << QDateTime(QDate(2008, 3, 14), QTime(16, 0));
    QTest::newRow("long month") << "15 March 2008" << QDateTime(QDate(2008, 3, 15), QTime(0, 0));
    QTest::newRow("not a day") << "31-Feb-08" << QDateTime();
    QTest::newRow("words") << "N/A" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
  }
  void readingDates() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(ParseDate(text), expected);
    // IsDate is expected to be true exactly when ParseDate gives a valid value.
    QCOMPARE(IsDate(text), expected.isValid());
  }

  // Two-digit years slide with the clock: up to 20 years ahead, else the century before;
  // 00-29 read as they always did.
  void twoDigitYears_data() {
    // In 2008, 29 reads as 2029, 21 years ahead, since 00-29 keep their reading, while 30 reads as
    // 1930; in 2046, 66 is 2066 and 67 is 1967.
    QTest::addColumn<int>("clockYear");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("2008: 29") << 2008 << "01-Jan-29" << 2029;
    QTest::newRow("2008: 30") << 2008 << "01-Jan-30" << 1930;
    QTest::newRow("2029: 00") << 2029 << "01-Jan-00" << 2000;
    QTest::newRow("2029: 30") << 2029 << "01-Jan-30" << 2030;
    QTest::newRow("2029: 49") << 2029 << "31-Dec-49" << 2049;
    QTest::newRow("2029: 50") << 2029 << "01-Jan-50" << 1950;
    QTest::newRow("2030: today's row") << 2030 << "02-Jan-30 04:00 AM" << 2030;
    QTest::newRow("2030: 50") << 2030 << "1/2/50" << 2050;
    QTest::newRow("2030: 51") << 2030 << "01-Jan-51" << 1951;
    QTest::newRow("2046: 00") << 2046 << "01-Jan-00" << 2000;
    QTest::newRow("2046: 46") << 2046 << "14-Mar-46" << 2046;
    QTest::newRow("2046: 66") << 2046 << "14 March 66" << 2066;
    QTest::newRow("2046: 67") << 2046 << "14-Mar-67" << 1967;
  }
  void twoDigitYears() {
    QFETCH(int, clockYear);
    QFETCH(QString, text);
    QFETCH(int, year);
    // While the FixedClock lives, ParseDate and the one-argument ExpandTwoDigitYear take the year
    // from its date, 2 January of the row's year.
    FixedClock clock(QDateTime(QDate(clockYear, 1, 2), QTime(12, 0)));
    QCOMPARE(ParseDate(text).date().year(), year);
    QCOMPARE(ExpandTwoDigitYear(year % 100), year);
    QCOMPARE(ExpandTwoDigitYear(year % 100, clockYear), year);
  }

  void numericTexts() {
    // Commas must come in groups of three, so 1,00 is refused; surrounding blanks, an exponent and
    // +.5 are accepted.
    for (const char* yes : {"12", "-1.5", "1,000", " 3 ", "1e5", "+.5", "1,234,567.25"}) QVERIFY2(IsNumeric(yes), yes);
    for (const char* no : {"", " ", "abc", ".", "12a", "1,00", "--1", "N/A"}) QVERIFY2(!IsNumeric(no), no);
    // Val reads the leading number and ignores what follows; text with no leading number gives 0.
    QCOMPARE(Val("  12.5abc"), 12.5);
    QCOMPARE(Val("abc"), 0.0);
    QCOMPARE(Val("-3e2x"), -300.0);
  }

  void colorsAndTwips() {
    // OLE colours put red in the low byte and blue in the high one: 0x80C0FF is red FF, green C0,
    // blue 80.
    QCOMPARE(OleColor(0x80C0FF), QColor(0xFF, 0xC0, 0x80));
    QCOMPARE(ToOleColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // Fifteen twips make a pixel: 1200 gives 80, and 310 gives 20.67, rounded to 21.
    QCOMPARE(TwipsToPixels(1200), 80);
    QCOMPARE(TwipsToPixels(310), 21);
    QCOMPARE(PixelsToTwips(25), 375.0);
  }

  void seamsRecordAndRestore() {
    {
      FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(9, 30)));
      QCOMPARE(Today(), QDate(2008, 3, 15));
      clock.advance(24 * 3600 * 1000);
      QCOMPARE(Today(), QDate(2008, 3, 16));
    }
    // Once the FixedClock is gone, Now follows the real clock again.
    QVERIFY(qAbs(Now().secsTo(QDateTime::currentDateTime())) < 60);

    MsgBoxScript boxes;
    boxes.answer(vbNo);
    QCOMPARE(MsgBox("Save?", vbYesNoCancel | vbQuestion | vbDefaultButton2, "T"), int(vbNo));
    // The queue is now empty, so the default button answers: the second of OK and Cancel.
    QCOMPARE(MsgBox("Sure?", vbOKCancel | vbExclamation | vbDefaultButton2), int(vbCancel));  // default button
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown()[0].icon(), int(vbQuestion));
    QCOMPARE(boxes.shown()[0].defaultButton(), 2);
    QCOMPARE(boxes.shown()[1].title, QString("Vantrel"));  // the application title by default

    EndProgramRecorder ends;
    // The recorder counts the call and the slot carries on, so the program did not end.
    EndProgram(0);
    QCOMPARE(ends.calls(), 1);
  }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
