// The client's Downloader proxy against the real KwDownloader program: one server process for
// all objects, events delivered one at a time per object while the others go on, message boxes
// shown by the client with the object's title, release, and a server that is killed, hangs,
// talks nonsense or cannot be started. Also: the server ends when its input closes.
#include <signal.h>

#include <QProcess>
#include <QtTest>
#include <memory>

#include "common/testenv.h"
#include "dlserver_fixture.h"
#include "downloader/client/downloader.h"
#include "downloader/protocol/identification.h"
#include "downloader/protocol/protocol.h"
#include "marketdata/db.h"
#include "marketdata/fetch.h"
#include "platform/msgbox.h"

using dltest::Item;
using KwDownloader::Downloader;
using samplequotes::Endpoint;
using samplequotes::Fault;

namespace {

// The process has ended and has been reaped (a zombie still shows in /proc).
bool ProcessGone(qint64 pid) { return pid > 0 && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

int ThreadCount(qint64 pid) {
  return int(QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The events of one object as text: "<code>|<text>" or "Error|<text>".
struct Events {
  QStringList list;
  void attach(Downloader* d) {
    QObject::connect(d, &Downloader::Status, d, [this](long code, const QString& text, long) {
      list << QStringLiteral("%1|%2").arg(code).arg(text);
    });
    QObject::connect(d, &Downloader::Error, d,
                     [this](const QString& text) { list << QStringLiteral("Error|") + text; });
  }
  bool ended() const {
    return !list.isEmpty() && (list.last() == QLatin1String("9|") || list.last().startsWith(QLatin1String("Error|")));
  }
};

}  // namespace

class TstDlClient : public QObject {
  Q_OBJECT

 private:
  samplequotes::SampleQuoteServer m_service;
  std::unique_ptr<platform::FixedClock> m_clock;
  std::unique_ptr<testsupport::TestEnv> m_env;

  Downloader* create() {
    QString error;
    Downloader* d = Downloader::Create(&error, this);
    if (!d) qWarning() << error;
    return d;
  }
  void configure(Downloader* d, const QStringList& items, const QString& id) {
    d->setID(QString::fromLatin1(dlprotocol::kDefaultIdentificationText));
    d->setURL(marketdata::HistoryUrlTemplate(QString()));
    d->setTempFolderName(m_env->dataFolder() + QStringLiteral("/$tmp$/"));
    d->setDowloaderID(id);
    d->setStockDownloadList(items);
    d->setWorkingFolder(m_env->dataFolder() + QStringLiteral("/list.txt"));
    d->setTimeZone(0);
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_service.start() > 0);
    m_service.setToday(dltest::kTradingDay);
    qputenv("VANTREL_QUOTE_HOST", m_service.hostAndPort().toUtf8());
    qputenv("VANTREL_HISTORY_HOSTS", m_service.hostAndPort().toUtf8());
    qputenv("VANTREL_FETCH_TIMEOUT_MS", "20000");
    // The client builds the history addresses, the server adds the real-time rows: both at
    // the same fixed time.
    m_clock = std::make_unique<platform::FixedClock>(dltest::kNow);
    qputenv("VANTREL_NOW", dltest::kNow.toString(Qt::ISODate).toUtf8());
    QVERIFY(QFileInfo(qEnvironmentVariable("VANTREL_KWDOWNLOADER")).isExecutable());
  }
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    QVERIFY(QDir().mkpath(m_env->dataFolder() + QStringLiteral("/$tmp$")));
    m_service.setFault(Fault::None);
    m_service.setSlowReplyMs(30000);
  }
  void cleanup() {
    // Every test starts its own server.
    KwDownloader::EndServer();
    m_env.reset();
  }

  // All objects live in one server process, each on a thread of its own; each gets its whole
  // run, from its own copy of its list.
  void oneServerManyObjects() {
    QList<Downloader*> objects;
    std::vector<Events> events(10);
    qint64 pid = 0;
    for (int k = 1; k <= 10; ++k) {
      Downloader* d = create();
      QVERIFY(d);
      if (k == 1) pid = KwDownloader::ServerProcessId();
      QCOMPARE(KwDownloader::ServerProcessId(), pid);
      events[k - 1].attach(d);
      objects << d;
    }
    QVERIFY(pid > 0);
    QTRY_VERIFY(ThreadCount(pid) >= 10 + 2);  // the objects, the reader, the heartbeat

    for (int k = 1; k <= 3; ++k) {
      QStringList items{Item(QStringLiteral("K%1.BK").arg(k), QStringLiteral("K%1").arg(k))};
      configure(objects[k - 1], items, QString::number(k));
      items[0] = Item("XX.BK", "XX");  // the object has its own copy
      objects[k - 1]->StartDownload();
    }
    for (int k = 1; k <= 3; ++k) {
      QTRY_VERIFY_WITH_TIMEOUT(events[k - 1].ended(), 30000);
      const QString local = QStringLiteral("K%1").arg(k);
      const QStringList& e = events[k - 1].list;
      QCOMPARE(e.size(), 7);
      QCOMPARE(e.first(), QStringLiteral("0|%1 . . .being import. . . from dowloader [%2]").arg(local).arg(k));
      QCOMPARE(e.at(2),
               QStringLiteral("1|") + dltest::DownloadedText(local, local + ".BK", dltest::RecordCount(local + ".BK")));
      QCOMPARE(e.last(), QStringLiteral("9|"));
      QVERIFY(QFileInfo::exists(m_env->dataFolder() + QLatin1Char('/') + local + ".MDB"));
    }
    QVERIFY(!QFileInfo::exists(m_env->dataFolder() + "/XX.MDB"));
  }

  // While one object's handler runs (here in a nested event loop), no further event of that
  // object arrives, but the other objects go on.
  void eventsWaitForTheirHandler() {
    Downloader* a = create();
    Downloader* b = create();
    QVERIFY(a && b);
    int depthA = 0;
    int maxDepthA = 0;
    int eventsOfBInside = 0;
    int eventsOfA = 0;
    bool waited = false;
    Events eb;
    eb.attach(b);
    connect(a, &Downloader::Status, this, [&](long code, const QString&, long) {
      ++eventsOfA;
      maxDepthA = qMax(maxDepthA, ++depthA);
      if (!waited && code == 0) {
        waited = true;
        const int before = int(eb.list.size());
        QTest::qWait(1500);
        eventsOfBInside = int(eb.list.size()) - before;
      }
      --depthA;
    });
    configure(a, {Item("WA.BK", "WA"), Item("WB.BK", "WB")}, QStringLiteral("1"));
    configure(b, {Item("WC.BK", "WC"), Item("WD.BK", "WD")}, QStringLiteral("2"));
    a->StartDownload();
    b->StartDownload();
    QTRY_VERIFY_WITH_TIMEOUT(eb.ended(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(eventsOfA, 13, 30000);
    QCOMPARE(maxDepthA, 1);
    QVERIFY(eventsOfBInside > 0);
  }

  // A message box of a shared procedure in the server is shown by the client, titled with the
  // object's number; the object waits for the answer.
  void messageBoxShownByClient() {
    marketdata::db::Connection lock;
    QVERIFY(lock.open(m_env->dataFolder() + QStringLiteral("/LK.MDB"), marketdata::db::Connection::Mode::Create));
    QVERIFY(lock.execute(QStringLiteral("CREATE TABLE Kept (x)")));
    QVERIFY(lock.beginTransaction(true));

    platform::MsgBoxScript boxes;
    Downloader* d = create();
    QVERIFY(d);
    Events events;
    events.attach(d);
    int eventsWhileOpen = -1;
    boxes.onShow = [&](const platform::MsgBoxRequest&) {
      const int before = int(events.list.size());
      QTest::qWait(600);
      eventsWhileOpen = int(events.list.size()) - before;
    };
    configure(d, {Item("LK.BK", "LK")}, QStringLiteral("7"));
    d->StartDownload();
    QTRY_VERIFY_WITH_TIMEOUT(events.ended(), 30000);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().title, QStringLiteral(" Vantrel Downloader ID [7]"));
    QCOMPARE(boxes.shown().first().style, int(platform::vbCritical | platform::vbOKOnly));
    QCOMPARE(boxes.shown().first().prompt, QStringLiteral("database is locked"));
    QCOMPARE(eventsWhileOpen, 0);
    QCOMPARE(events.list.at(events.list.size() - 3),
             QStringLiteral("2|LK\t(LK.BK) <===Unable create local database dowloader [7]"));
    lock.rollback();
  }

  // A released object delivers nothing more, not even events already on their way.
  void release() {
    Downloader* a = create();
    Downloader* b = create();
    QVERIFY(a && b);
    Events ea;
    ea.attach(a);
    Events eb;
    eb.attach(b);
    connect(a, &Downloader::Status, this, [&] { a->release(); });
    connect(b, &Downloader::Status, this, [&] {
      b->release();
      b->deleteLater();
    });
    configure(a, {Item("RA.BK", "RA"), Item("RB.BK", "RB")}, QStringLiteral("1"));
    configure(b, {Item("RC.BK", "RC")}, QStringLiteral("2"));
    a->StartDownload();
    b->StartDownload();
    QTRY_COMPARE_WITH_TIMEOUT(ea.list.size() + eb.list.size(), 2, 10000);
    QTest::qWait(1500);
    QCOMPARE(ea.list.size(), 1);
    QCOMPARE(eb.list.size(), 1);
    a->StopDownload();  // harmless
    a->release();
  }

  // An event that a released object sent before the server learnt of the release is dropped
  // on arrival; the server and the other objects go on undisturbed.
  void lateEventOfAReleasedObject() {
    m_service.setFault(Fault::SlowReply, Endpoint::History);
    m_service.setSlowReplyMs(800);
    Downloader* a = create();
    Downloader* b = create();
    QVERIFY(a && b);
    const qint64 pid = KwDownloader::ServerProcessId();
    Events ea;
    ea.attach(a);
    Events eb;
    eb.attach(b);
    configure(a, {Item("LA.BK", "LA")}, QStringLiteral("1"));
    configure(b, {Item("LB.BK", "LB"), Item("LC.BK", "LC")}, QStringLiteral("2"));
    a->StartDownload();
    b->StartDownload();
    QTRY_VERIFY_WITH_TIMEOUT(ea.list.size() == 1 && eb.list.size() == 1, 10000);
    QTest::qWait(200);  // the acknowledgements are out: both objects are in their fetch
    a->release();
    // The release leaves only when the event loop runs again; meanwhile a's fetch ends and
    // its next event is sent.
    QThread::msleep(1500);
    QTRY_VERIFY_WITH_TIMEOUT(eb.ended(), 30000);
    QCOMPARE(eb.list.last(), QStringLiteral("9|"));
    QCOMPARE(ea.list.size(), 1);
    QCOMPARE(KwDownloader::ServerProcessId(), pid);
  }

  // A server that is killed or hangs mid-run: every object not released gets an Error of our
  // own within a few seconds; the process is reaped; the next object starts a fresh server.
  void serverGone_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("error");
    QTest::newRow("killed") << int(SIGKILL) << KwDownloader::ServerEndedText();
    QTest::newRow("hung") << int(SIGSTOP) << KwDownloader::ServerHungText();
  }

  void serverGone() {
    QFETCH(int, signal);
    QFETCH(QString, error);
    m_service.setFault(Fault::SlowReply, Endpoint::History);
    m_service.setSlowReplyMs(15000);
    Downloader* a = create();
    Downloader* b = create();
    Downloader* c = create();
    QVERIFY(a && b && c);
    Events ea, eb, ec;
    ea.attach(a);
    eb.attach(b);
    ec.attach(c);
    // As the main window does: the first Error releases the others.
    connect(a, &Downloader::Error, this, [&] { b->release(); });
    configure(a, {Item("GA.BK", "GA")}, QStringLiteral("1"));
    configure(b, {Item("GB.BK", "GB")}, QStringLiteral("2"));
    a->StartDownload();
    b->StartDownload();
    QTRY_VERIFY_WITH_TIMEOUT(ea.list.size() == 1 && eb.list.size() == 1, 10000);  // both in their fetch

    const qint64 pid = KwDownloader::ServerProcessId();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ea.list.size() == 2, 10000);
    QCOMPARE(ea.list.last(), QStringLiteral("Error|") + error);
    QCOMPARE(eb.list.size(), 1);                                       // released by a's handler
    QCOMPARE(ec.list, QStringList{QStringLiteral("Error|") + error});  // created, not started
    QVERIFY(ProcessGone(pid));
    QCOMPARE(KwDownloader::ServerProcessId(), 0);
    a->StartDownload();  // a dead object's calls do nothing
    QTest::qWait(700);
    QCOMPARE(ea.list.size(), 2);

    m_service.setFault(Fault::None);
    Downloader* fresh = create();
    QVERIFY(fresh);
    QVERIFY(KwDownloader::ServerProcessId() != pid);
    Events ef;
    ef.attach(fresh);
    configure(fresh, {Item("GC.BK", "GC")}, QStringLiteral("3"));
    fresh->StartDownload();
    QTRY_VERIFY_WITH_TIMEOUT(ef.ended(), 30000);
    QCOMPARE(ef.list.last(), QStringLiteral("9|"));
  }

  // A server that talks nonsense is not trusted, and one whose output ends is gone: Error with
  // what was wrong, and the process is ended and reaped.
  void serverTalksNonsense_data() {
    QTest::addColumn<QByteArray>("script");  // what the stand-in server does
    QTest::addColumn<QString>("error");
    const QString invalid = KwDownloader::ServerInvalidText() + QStringLiteral(": ");
    const QByteArray hello = "printf 'HELLO\\t1\\n'\n";
    QTest::newRow("unknown line") << hello + "printf 'NONSENSE\\n'\nexec sleep 30\n"
                                  << invalid + "unknown message \"NONSENSE\"";
    QTest::newRow("no greeting") << QByteArray("printf 'BEAT\\n'\nexec sleep 30\n")
                                 << invalid + "the first message is not HELLO";
    QTest::newRow("other version") << QByteArray("printf 'HELLO\\t2\\n'\nexec sleep 30\n")
                                   << invalid + "protocol version 2, not 1";
    QTest::newRow("event of no object") << hello + "printf 'STATUS\\t99\\t1\\t0\\t0\\tx\\n'\nexec sleep 30\n"
                                        << invalid + "an event of the unknown object 99";
    QTest::newRow("request refused") << hello + "printf 'FAULT\\tSTART: there is no object 1\\n'\nexec sleep 30\n"
                                     << "Download server refused a request: START: there is no object 1";
    QTest::newRow("ends") << hello + "exit 0\n" << KwDownloader::ServerEndedText();
    QTest::newRow("output closes, process stays") << hello + "exec >&-\nexec sleep 30\n"
                                                  << KwDownloader::ServerHungText();
  }

  void serverTalksNonsense() {
    QFETCH(QByteArray, script);
    QFETCH(QString, error);
    const QString path = m_env->writeFile(QStringLiteral("fake-server.sh"), "#!/bin/sh\nsleep 0.3\n" + script);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray real = qgetenv("VANTREL_KWDOWNLOADER");
    qputenv("VANTREL_KWDOWNLOADER", path.toUtf8());
    Downloader* d = create();
    qputenv("VANTREL_KWDOWNLOADER", real);
    QVERIFY(d);
    const qint64 pid = KwDownloader::ServerProcessId();
    Events events;
    events.attach(d);
    QTRY_VERIFY_WITH_TIMEOUT(!events.list.isEmpty(), 10000);
    QCOMPARE(events.list, QStringList{QStringLiteral("Error|") + error});
    QVERIFY(ProcessGone(pid));
  }

  void serverCannotStart() {
    const QByteArray real = qgetenv("VANTREL_KWDOWNLOADER");
    qputenv("VANTREL_KWDOWNLOADER", QFile::encodeName(m_env->path(QStringLiteral("no-such-server"))));
    QString error;
    Downloader* d = Downloader::Create(&error, this);
    qputenv("VANTREL_KWDOWNLOADER", real);
    QVERIFY(!d);
    QVERIFY2(error.startsWith(QStringLiteral("The download server ") + m_env->path(QStringLiteral("no-such-server")) +
                              QStringLiteral(" could not be started: ")),
             qPrintable(error));
    QVERIFY(create());  // the real one starts
  }

  // A client that goes away (its end of the server's input closes) takes the server with it,
  // also in the middle of an entry: no database is written for it afterwards.
  void serverEndsWithItsInput() {
    m_service.setFault(Fault::SlowReply, Endpoint::History);
    m_service.setSlowReplyMs(1500);
    QProcess server;
    server.setProgram(qEnvironmentVariable("VANTREL_KWDOWNLOADER"));
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    QVERIFY(server.waitForStarted());
    auto send = [&](const dlprotocol::Message& m) { server.write(dlprotocol::Encode(m)); };
    send(dlprotocol::Message::create(1));
    send(dlprotocol::Message::set(1, dlprotocol::Property::ID,
                                  QString::fromLatin1(dlprotocol::kDefaultIdentificationText)));
    send(dlprotocol::Message::set(1, dlprotocol::Property::URL, marketdata::HistoryUrlTemplate(QString())));
    send(dlprotocol::Message::set(1, dlprotocol::Property::TempFolderName, m_env->dataFolder() + "/$tmp$/"));
    send(dlprotocol::Message::set(1, dlprotocol::Property::DowloaderID, QStringLiteral("1")));
    send(dlprotocol::Message::set(1, dlprotocol::Property::WorkingFolder, m_env->dataFolder() + "/list.txt"));
    send(dlprotocol::Message::list(1, {Item("OR.BK", "OR")}));
    send(dlprotocol::Message::start(1));
    // Wait for the first event and acknowledge it: the object is now in its fetch.
    dlprotocol::LineBuffer buffer;
    std::optional<dlprotocol::Message> first;
    QElapsedTimer clock;
    clock.start();
    while (!first && clock.elapsed() < 10000 && server.waitForReadyRead(10000)) {
      buffer.append(server.readAllStandardOutput());
      QByteArray line;
      QString error;
      while (buffer.takeLine(&line, &error)) {
        dlprotocol::Message m;
        QVERIFY(dlprotocol::Parse(line, dlprotocol::Direction::ToClient, &m, &error));
        if (m.kind == dlprotocol::Kind::Status) first = m;
      }
    }
    QVERIFY(first);
    send(dlprotocol::Message::ack(1, first->seq));
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(5000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QTest::qWait(2500);  // the slow reply has come and gone
    QVERIFY(!QFileInfo::exists(m_env->dataFolder() + QStringLiteral("/OR.MDB")));
  }
};

QTEST_GUILESS_MAIN(TstDlClient)
#include "tst_dlclient.moc"
