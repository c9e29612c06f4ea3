// The download server's end of the line protocol, spoken to over pipes as the client does:
// the greeting and the heartbeat, every request, events that wait for their acknowledgement,
// message boxes and their answers, a release while an event waits, refused lines, and the end
// of the input.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QtTest>
#include <memory>
#include <thread>

#include "common/testenv.h"
#include "dlserver_fixture.h"
#include "downloader/protocol/identification.h"
#include "downloader/server/wireserver.h"
#include "marketdata/db.h"
#include "marketdata/fetch.h"

using dlprotocol::Kind;
using dlprotocol::Message;
using dlprotocol::Property;
using dltest::Item;

namespace {

// A server on pipes, run on a thread of its own, and the client's end of the pipes.
class Wire {
 public:
  Wire() {
    QVERIFY(::pipe2(m_toServer, O_CLOEXEC) == 0);
    QVERIFY(::pipe2(m_fromServer, O_CLOEXEC) == 0);
    dlserver::WireServer::Options options;
    options.heartbeat = std::chrono::milliseconds(100);
    m_server = std::make_unique<dlserver::WireServer>(m_toServer[0], m_fromServer[1], options);
    m_thread = std::thread([this] { m_server->run(); });
  }
  ~Wire() {
    closeInput();
    m_server.reset();
    for (int fd : {m_toServer[0], m_fromServer[0], m_fromServer[1]}) ::close(fd);
  }

  void send(const Message& message) { sendRaw(dlprotocol::Encode(message)); }
  void sendRaw(const QByteArray& bytes) {
    QVERIFY(m_toServer[1] >= 0);
    QCOMPARE(::write(m_toServer[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
  }
  // Ends the server's input and waits until run() has returned.
  void closeInput() {
    if (m_toServer[1] >= 0) ::close(m_toServer[1]);
    m_toServer[1] = -1;
    if (m_thread.joinable()) m_thread.join();
  }
  bool runReturned() const { return !m_thread.joinable(); }
  dlserver::WireServer& server() { return *m_server; }

  // The next line within `ms`, parsed; heartbeats are counted and skipped unless asked for.
  // A line that does not parse fails the test.
  std::optional<Message> next(int ms = 20000, bool beats = false) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      QByteArray line;
      QString error;
      while (m_buffer.takeLine(&line, &error)) {
        Message m;
        QString why;
        if (!dlprotocol::Parse(line, dlprotocol::Direction::ToClient, &m, &why)) {
          qWarning() << "unreadable line" << line << why;
          return std::nullopt;
        }
        if (m.kind == Kind::Beat) {
          ++m_beats;
          if (!beats) continue;
        }
        return m;
      }
      const qint64 left = ms - clock.elapsed();
      if (left <= 0) return std::nullopt;
      pollfd p{m_fromServer[0], POLLIN, 0};
      if (::poll(&p, 1, int(left)) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = ::read(m_fromServer[0], chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      m_buffer.append(QByteArrayView(chunk, n));
    }
  }
  int beats() const { return m_beats; }

 private:
  int m_toServer[2] = {-1, -1};
  int m_fromServer[2] = {-1, -1};
  std::unique_ptr<dlserver::WireServer> m_server;
  std::thread m_thread;
  dlprotocol::LineBuffer m_buffer;
  int m_beats = 0;
};

QString Describe(const std::optional<Message>& m) {
  return m ? QString::fromUtf8(dlprotocol::Encode(*m)).trimmed() : QStringLiteral("<nothing>");
}

}  // namespace

class TstDlWire : public QObject {
  Q_OBJECT

 private:
  samplequotes::SampleQuoteServer m_service;
  std::unique_ptr<platform::FixedClock> m_clock;
  std::unique_ptr<testsupport::TestEnv> m_env;

  // CREATE and every property, as the client sends them.
  void configure(Wire& wire, qint64 object, const QStringList& items) {
    wire.send(Message::create(object));
    wire.send(Message::set(object, Property::ID, QString::fromLatin1(dlprotocol::kDefaultIdentificationText)));
    wire.send(Message::set(object, Property::URL, marketdata::HistoryUrlTemplate(QString())));
    wire.send(Message::set(object, Property::TempFolderName, m_env->dataFolder() + QStringLiteral("/$tmp$/")));
    wire.send(Message::set(object, Property::DowloaderID, QString::number(object)));
    wire.send(Message::list(object, items));
    wire.send(Message::set(object, Property::WorkingFolder, m_env->dataFolder() + QStringLiteral("/list.txt")));
    wire.send(Message::setTimeZone(object, 0));
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_service.start() > 0);
    m_service.setToday(dltest::kTradingDay);
    qputenv("VANTREL_QUOTE_HOST", m_service.hostAndPort().toUtf8());
    qputenv("VANTREL_HISTORY_HOSTS", m_service.hostAndPort().toUtf8());
    m_clock = std::make_unique<platform::FixedClock>(dltest::kNow);
  }
  void cleanupTestCase() { m_clock.reset(); }
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    QVERIFY(QDir().mkpath(m_env->dataFolder() + QStringLiteral("/$tmp$")));
  }
  void cleanup() { m_env.reset(); }

  // HELLO first, then a BEAT at every heartbeat interval, also while nothing else happens.
  void helloAndHeartbeat() {
    Wire wire;
    const auto hello = wire.next(5000, true);
    QCOMPARE(Describe(hello), QStringLiteral("HELLO\t1"));
    for (int i = 0; i < 3; ++i) QCOMPARE(Describe(wire.next(5000, true)), QStringLiteral("BEAT"));
  }

  // A whole run over the wire: each event waits for its ACK (nothing more comes until it is
  // sent), and the events carry the run's codes and texts.
  void eventsWaitForAck() {
    Wire wire;
    QCOMPARE(Describe(wire.next()), QStringLiteral("HELLO\t1"));
    configure(wire, 1, {Item("ABC.BK", "ABC")});
    wire.send(Message::start(1));

    QStringList texts;
    for (;;) {
      const auto event = wire.next();
      QVERIFY2(event && event->kind == Kind::Status && event->object == 1, qPrintable(Describe(event)));
      texts << QStringLiteral("%1|%2").arg(event->number).arg(event->text);
      if (texts.size() == 1) {
        // Unacknowledged, the object waits: only heartbeats arrive.
        const int beats = wire.beats();
        QCOMPARE(Describe(wire.next(500)), QStringLiteral("<nothing>"));
        QVERIFY(wire.beats() > beats);
      }
      wire.send(Message::ack(1, event->seq));
      if (event->number == 9) break;
    }
    QCOMPARE(texts.first(), QStringLiteral("0|ABC . . .being import. . . from dowloader [1]"));
    QCOMPARE(texts.size(), 7);
    QVERIFY(texts.at(2).startsWith(QStringLiteral("1|ABC\t(ABC.BK)")));
    QCOMPARE(texts.last(), QStringLiteral("9|"));
  }

  // A refused run: ERROR, acknowledged like a Status.
  void errorEvent() {
    Wire wire;
    QCOMPARE(Describe(wire.next()), QStringLiteral("HELLO\t1"));
    wire.send(Message::create(5));
    wire.send(Message::start(5));
    const auto error = wire.next();
    QVERIFY(error);
    QCOMPARE(Describe(error), QStringLiteral("ERROR\t5\t%1\tInvalid ID Key").arg(error->seq));
    wire.send(Message::ack(5, error->seq));
  }

  // A message box of a shared procedure goes to the client with the object's title; the object
  // goes on only after the ANSWER.
  void messageBox() {
    Wire wire;
    QCOMPARE(Describe(wire.next()), QStringLiteral("HELLO\t1"));
    // Another program holds the database: building it fails with a box.
    marketdata::db::Connection lock;
    QVERIFY(lock.open(m_env->dataFolder() + QStringLiteral("/ABC.MDB"), marketdata::db::Connection::Mode::Create));
    QVERIFY(lock.execute(QStringLiteral("CREATE TABLE Kept (x)")));
    QVERIFY(lock.beginTransaction(true));
    configure(wire, 7, {Item("ABC.BK", "ABC")});
    wire.send(Message::start(7));
    std::optional<Message> m;
    while ((m = wire.next()) && m->kind == Kind::Status) wire.send(Message::ack(7, m->seq));
    QVERIFY(m);
    QCOMPARE(m->kind, Kind::MsgBox);
    QCOMPARE(m->title, QStringLiteral(" Vantrel Downloader ID [7]"));
    QCOMPARE(m->number, qint64(16));
    QCOMPARE(Describe(wire.next(500)), QStringLiteral("<nothing>"));
    wire.send(Message::answer(7, m->seq, 1));
    const auto failed = wire.next();
    QVERIFY(failed && failed->kind == Kind::Status);
    QCOMPARE(failed->text, QStringLiteral("ABC\t(ABC.BK) <===Unable create local database dowloader [7]"));
    wire.send(Message::ack(7, failed->seq));
    lock.rollback();
  }

  // Released while an event waits: the wait ends at once, nothing more of that object comes
  // (the entry in progress completes silently, a stop ends the run), and an acknowledgement
  // that comes too late is refused. Other objects go on.
  void releaseWhileEventWaits() {
    Wire wire;
    QCOMPARE(Describe(wire.next()), QStringLiteral("HELLO\t1"));
    configure(wire, 1, {Item("AAA.BK", "AAA"), Item("BBB.BK", "BBB")});
    wire.send(Message::start(1));
    const auto first = wire.next();
    QVERIFY(first && first->kind == Kind::Status && first->object == 1);

    wire.send(Message::stop(1));
    wire.send(Message::release(1));
    configure(wire, 2, {Item("CCC.BK", "CCC")});
    wire.send(Message::start(2));
    // Only object 2 speaks from now on.
    for (;;) {
      const auto event = wire.next();
      QVERIFY2(event && event->kind == Kind::Status && event->object == 2, qPrintable(Describe(event)));
      wire.send(Message::ack(2, event->seq));
      if (event->number == 9) break;
    }
    QTRY_VERIFY(QFileInfo::exists(m_env->dataFolder() + QStringLiteral("/AAA.MDB")));  // completed silently
    QVERIFY(!QFileInfo::exists(m_env->dataFolder() + QStringLiteral("/BBB.MDB")));     // stopped

    wire.send(Message::ack(1, first->seq));
    QCOMPARE(Describe(wire.next()), QStringLiteral("FAULT\tACK 1 %1: no such event or box is waiting").arg(first->seq));
  }

  // Lines the server cannot take are refused with FAULT; the server goes on with the next.
  void refusedLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("fault");
    QTest::newRow("unknown verb") << QByteArray("GET\t1\tID\n") << "refused a line: unknown message \"GET\"";
    QTest::newRow("server's verb") << QByteArray("BEAT\n") << "refused a line: BEAT is not sent by the client";
    QTest::newRow("missing field") << QByteArray("SET\t1\tURL\n") << "refused a line: SET needs 3 field(s), got 2";
    QTest::newRow("bad escape") << QByteArray("SET\t1\tURL\t\\x\n")
                                << "refused a line: SET: field 3 holds the unknown escape \"\\x\"";
    QTest::newRow("no such object") << QByteArray("START\t9\n") << "START: there is no object 9";
    QTest::newRow("created twice") << QByteArray("CREATE\t1\n")
                                   << "CREATE: object 1 is not above every object created before";
    QTest::newRow("released object") << QByteArray("RELEASE\t2\nSTOP\t2\n") << "STOP: object 2 was released";
    QTest::newRow("acknowledging nothing") << QByteArray("ACK\t1\t77\n") << "ACK 1 77: no such event or box is waiting";
  }

  void refusedLines() {
    QFETCH(QByteArray, line);
    QFETCH(QString, fault);
    Wire wire;
    QCOMPARE(Describe(wire.next()), QStringLiteral("HELLO\t1"));
    wire.send(Message::create(1));
    wire.send(Message::create(2));
    wire.sendRaw(line);
    const auto refused = wire.next();
    QVERIFY(refused && refused->kind == Kind::Fault);
    QCOMPARE(refused->text, fault);
    // Still serving: object 1 runs (and is refused for its missing key).
    wire.send(Message::start(1));
    const auto error = wire.next();
    QVERIFY(error);
    QCOMPARE(error->kind, Kind::Error);
  }

  // The end of the input ends run(): the objects are stopped and released, an armed one
  // never starts.
  void inputEnds() {
    Wire wire;
    QCOMPARE(Describe(wire.next()), QStringLiteral("HELLO\t1"));
    configure(wire, 1, {Item("AAA.BK", "AAA")});
    wire.send(Message::start(1));
    wire.closeInput();
    QVERIFY(wire.runReturned());
    QVERIFY(!wire.server().hasBusyObjects());
    QTest::qWait(700);
    QVERIFY(!QFileInfo::exists(m_env->dataFolder() + QStringLiteral("/AAA.MDB")));
  }
};

QTEST_GUILESS_MAIN(TstDlWire)
#include "tst_dlwire.moc"
