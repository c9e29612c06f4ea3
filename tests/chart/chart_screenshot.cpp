// Draws a 180-day chart of a synthetic 540-row database (with an index database and marker
// rules) in the chart window, shows it and saves a picture of the window:
//   chart_screenshot <file.png> [RSI|MACD|Index] [name drawn, PTT by default]
// Run it under Xvfb to look at the window as a user sees it; not a test.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "core/globals.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "chart_fixture.h"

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

  frmChartAnalysis window;
  window.mstrDataFolder = env.dataFolder();
  window.cboSelectSecurities->setEditText(name);
  window.chkSET->setChecked(indicator == QLatin1String("Index"));
  window.chkRSI->setChecked(indicator == QLatin1String("RSI"));
  window.chkMACD->setChecked(indicator == QLatin1String("MACD"));
  window.resize(1200, 800);
  window.show();
  window.PlotChart();
  QTimer::singleShot(500, &app, [&] {
    window.grab().save(out);
    app.quit();
  });
  return app.exec();
}
