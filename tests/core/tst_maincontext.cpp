// The main program's market-data context: what the shared procedures get from the globals of
// the moment, and its yield that lets the event queue run.
#include <QtTest>

#include "common/testenv.h"
#include "core/globals.h"
#include "core/maincontext.h"

class TstMainContext : public QObject {
  Q_OBJECT

 private slots:
  void carriesTheGlobalsOfTheMoment() {
    testsupport::TestEnv env;
    qputenv("VANTREL_FETCH_TIMEOUT_MS", "250");
    mdlGlobal::glngTimeZoneHours = -7;
    mdlGlobal::gstrIndexName = QStringLiteral("^MKT");
    const marketdata::Context ctx = mdlGlobal::DefaultContext(env.dataFolder());
    mdlGlobal::gstrIndexName.clear();
    mdlGlobal::glngTimeZoneHours = 0;
    qunsetenv("VANTREL_FETCH_TIMEOUT_MS");

    QCOMPARE(ctx.messageTitle, QStringLiteral("Vantrel"));
    QCOMPARE(ctx.workingFolder, env.dataFolder());
    QCOMPARE(ctx.timeZoneHours, -7L);
    QCOMPARE(ctx.indexName, QStringLiteral("^MKT"));
    QCOMPARE(ctx.fetchTimeoutMs, 250);
    QVERIFY(ctx.downloaderId.isEmpty());
    QVERIFY(!ctx.stopRequested());

    bool ran = false;
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    ctx.yield();
    QVERIFY(ran);
  }
};

QTEST_GUILESS_MAIN(TstMainContext)
#include "tst_maincontext.moc"
