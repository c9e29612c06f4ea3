// Draws a 180-day chart of a synthetic 540-row database (with an index database and marker
// rules) in the chart window, shows it and saves a picture of the window:
//   chart_screenshot <file.png> [RSI|MACD|Index] [name drawn, PTT by default] [width height]
// Run it under Xvfb to look at the window as a user sees it; not a test.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "core/globals.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "chart_fixture.h"
#include "platform/registry.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("chart.png");
  const QString indicator = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Index");
  const QString name = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("PTT");
  testsupport::TestEnv env;
  const marketdata::Context ctx = fixture::MainContext(env);
  mdlGlobal::gstrIndexName = QStringLiteral("^SETI");
  mdlGlobal::gstrStrengthMarker = {QStringLiteral("BE+,Level 3,Enabled,1"), QStringLiteral("+Any 1,Level 2,Enabled,0"),
                                   QStringLiteral("SMA(10)>SMA(25),Level 1,Enabled,0")};
  mdlGlobal::gstrWeakMarker = {QStringLiteral("BE-,Level 4,Enabled,1"), QStringLiteral("+Any 1,Level 2,Enabled,0"),
                               QStringLiteral("SMA(10)<SMA(25),Level 1,Enabled,0")};
  const QDate newest(2024, 6, 28);
  if (!chartfixture::MakeDatabase(ctx, QStringLiteral("PTT"), chartfixture::RandomWalk(540, newest, 7, 34)) ||
      !chartfixture::MakeDatabase(ctx, QStringLiteral("^SETI"), chartfixture::RandomWalk(540, newest, 11, 1400)))
    return 1;

  // The indicator as the window's saved options give it.
  const QString root = mdlGlobal::gstrRegistryRoot;
  mdlGlobal::RegWriteString(root + QStringLiteral("Chart\\SET Index"), indicator == QLatin1String("Index") ? "1" : "0");
  mdlGlobal::RegWriteString(root + QStringLiteral("Chart\\RSI"), indicator == QLatin1String("RSI") ? "1" : "0");
  mdlGlobal::RegWriteString(root + QStringLiteral("Chart\\MACD"), indicator == QLatin1String("MACD") ? "1" : "0");

  // Opened as from the finder tab with hits of the two databases, `name` selected.
  frmChartAnalysis window;
  window.mstrDataFolder = env.dataFolder();
  window.mSource.tab = 2;
  for (const QString& hit : {QStringLiteral("PTT"), QStringLiteral("^SETI"), name})
    window.mSource.finderList << hit.leftJustified(12) + QStringLiteral(":28-Jun-24");
  window.mSource.finderSelected = 2;
  window.mSource.deltaIndexText = QStringLiteral("^SETI Index: 1,402.17 Vol. 1,235K (+12.40, +0.88%) as of 28-Jun-24");
  window.resize(argc > 5 ? QString::fromLocal8Bit(argv[4]).toInt() : 1200,
                argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 800);
  window.show();
  window.Form_Load();
  QTimer::singleShot(500, &app, [&] {
    window.grab().save(out);
    app.quit();
  });
  return app.exec();
}
