// Each folder is one floor: the widget-free libraries (the top folders of marketdata/,
// analysis/ and portfolio/, and the widget-free part of platform/) include nothing of core/, no
// window code of any area (a ui/ folder, platform's widget part) and no widget header.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// VANTREL_SOURCE_DIR is a macro expanded at compile time, and every relative path in this file is
// taken from that folder.
const QString kSourceDir = QStringLiteral(VANTREL_SOURCE_DIR);

// The header names that Qt's widget modules provide ("QWidget", "qlabel.h", ...).
QSet<QString> WidgetHeaders() {
  QSet<QString> names;
  // Headers are matched by file name, so both class-style names such as "QWidget" and lower-case
  // ones such as "qmessagebox.h" land in one set. If the folder is missing the set stays empty,
  // and rule() then fails its check for "QWidget".
  const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
  for (const char* module : {"QtWidgets", "QtPrintSupport"}) {
    QDirIterator it(headers + QLatin1Char('/') + QLatin1String(module), QDir::Files);
    while (it.hasNext()) names.insert(QFileInfo(it.next()).fileName());
  }
  return names;
}

// The sources of the platform library that KwDownloader links, as its CMake file lists them.
QStringList PlatformWidgetFreeFiles() {
  QFile cmake(kSourceDir + QStringLiteral("/platform/CMakeLists.txt"));
  // A CMake file that is missing or unreadable gives an empty list. rule() then fails its msgbox.h
  // check, and Violation would treat every platform include as the widget part.
  if (!cmake.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(cmake.readAll());
  // The capture runs from STATIC to the first ')' and is then split on whitespace. For example,
  // "STATIC\n msgbox.h format.cpp)" gives "platform/msgbox.h" and "platform/format.cpp".
  static const QRegularExpression library(QStringLiteral("add_library\\(vantrel_platform\\s+STATIC([^)]*)\\)"));
  const QRegularExpressionMatch m = library.match(text);
  if (!m.hasMatch()) return {};
  QStringList files;
  for (const QString& name : m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    files << QStringLiteral("platform/") + name;
  return files;
}

// Every source file of the widget-free libraries, relative to the source folder.
QStringList WidgetFreeFiles() {
  QStringList files = PlatformWidgetFreeFiles();
  for (const char* folder : {"marketdata", "analysis", "portfolio"}) {
    const QDir dir(kSourceDir + QLatin1Char('/') + QLatin1String(folder));
    // entryList with QDir::Files does not recurse, so the ui/ subfolders are not scanned and only
    // the top folders count as widget-free.
    for (const QString& name : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files))
      files << QLatin1String(folder) + QLatin1Char('/') + name;
  }
  return files;
}

// Why an included name is above the floor of a widget-free library, "" when it is not.
QString Violation(const QString& included, const QSet<QString>& widgetHeaders, const QStringList& platformFiles) {
  // cleanPath folds "a/../" steps, so "marketdata/../core/x.h" becomes "core/x.h" and is caught by
  // the first check.
  const QString path = QDir::cleanPath(included);
  const QStringList parts = path.split(QLatin1Char('/'));
  // The checks run in order and the first match gives the reason. "core" counts only as the first
  // part, while "ui" counts anywhere in the path.
  if (parts.first() == QLatin1String("core")) return QStringLiteral("the main program's core");
  if (parts.contains(QLatin1String("ui"))) return QStringLiteral("window code");
  // The cleaned path must equal a CMake entry exactly. For example, "platform/desktop.h" is not in
  // the list, so it counts as the widget part.
  if (parts.first() == QLatin1String("platform") && !platformFiles.contains(path))
    return QStringLiteral("platform's widget part");
  // The last part is looked up as a bare file name, so <QLabel> and <QtWidgets/QLabel> are both
  // caught.
  if (parts.first() == QLatin1String("QtWidgets") || parts.first() == QLatin1String("QtPrintSupport") ||
      widgetHeaders.contains(parts.last()))
    return QStringLiteral("a widget header");
  if (parts.last().compare(QLatin1String("qcustomplot.h"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("the chart library");
  return QString();
}

QStringList Includes(const QByteArray& source) {
  static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                          QRegularExpression::MultilineOption);
  QStringList names;
  for (auto it = include.globalMatch(QString::fromUtf8(source)); it.hasNext();) names << it.next().captured(1);
  return names;
}

}  // namespace

class TstFloors : public QObject {
  Q_OBJECT

 private slots:
  // The rule itself, so that the scan below cannot pass by seeing nothing.
  void rule_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("allowed");
    // Each row is a single include line, and allowed says whether Violation must return an empty
    // reason for it.
    QTest::newRow("core global") << "#include \"core/globals.h\"" << false;
    QTest::newRow("core, spaced") << "  #  include <core/stocklistfile.h>" << false;
    QTest::newRow("widget class") << "#include <QWidget>" << false;
    QTest::newRow("widget module path") << "#include <QtWidgets/QLabel>" << false;
    QTest::newRow("widget lower-case header") << "#include <qmessagebox.h>" << false;
    QTest::newRow("printing") << "#include <QPrinter>" << false;
    QTest::newRow("window code of an area") << "#include \"analysis/ui/frmChartAnalysis.h\"" << false;
    QTest::newRow("platform's widget part") << "#include \"platform/desktop.h\"" << false;
    QTest::newRow("chart library") << "#include <qcustomplot.h>" << false;
    QTest::newRow("same floor") << "#include \"marketdata/db.h\"" << true;
    QTest::newRow("widget-free platform") << "#include \"platform/msgbox.h\"" << true;
    QTest::newRow("core Qt") << "#include <QString>" << true;
    QTest::newRow("gui colour") << "#include <QColor>" << true;
    QTest::newRow("system") << "#include <sqlite3.h>" << true;
  }
  void rule() {
    QFETCH(QString, line);
    QFETCH(bool, allowed);
    const QSet<QString> widgetHeaders = WidgetHeaders();
    // This guard and the next stop the rows from passing only because the header set or the
    // platform list came out empty.
    QVERIFY(widgetHeaders.contains(QStringLiteral("QWidget")));
    const QStringList platformFiles = PlatformWidgetFreeFiles();
    QVERIFY(platformFiles.contains(QStringLiteral("platform/msgbox.h")));
    const QStringList included = Includes(line.toUtf8());
    // Each row must yield exactly one include, which also proves the pattern accepts its spacing.
    QCOMPARE(included.size(), 1);
    QCOMPARE(Violation(included.first(), widgetHeaders, platformFiles).isEmpty(), allowed);
  }

  void widgetFreeLibrariesIncludeNothingAbove() {
    const QSet<QString> widgetHeaders = WidgetHeaders();
    const QStringList platformFiles = PlatformWidgetFreeFiles();
    const QStringList files = WidgetFreeFiles();
    // These known files prove the scan covers all three kinds of source, so an empty list cannot
    // pass.
    QVERIFY(files.contains(QStringLiteral("marketdata/quotes.cpp")));
    QVERIFY(files.contains(QStringLiteral("analysis/markerrules.cpp")));
    QVERIFY(files.contains(QStringLiteral("platform/format.cpp")));
    QStringList found;
    for (const QString& file : files) {
      QFile f(kSourceDir + QLatin1Char('/') + file);
      // A file that cannot be opened fails the test with its name.
      QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
      for (const QString& included : Includes(f.readAll())) {
        const QString why = Violation(included, widgetHeaders, platformFiles);
        // Violations are collected rather than failing at the first, so a single run reports every
        // offending include.
        if (!why.isEmpty()) found << QStringLiteral("%1 includes %2 (%3)").arg(file, included, why);
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

// The test runs on QCoreApplication, so it needs no display and creates no widgets.
QTEST_GUILESS_MAIN(TstFloors)
#include "tst_floors.moc"
