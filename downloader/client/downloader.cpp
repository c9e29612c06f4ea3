/*
 * Runs the client side of the download server. Each Downloader is a thin proxy that turns calls
 * into protocol messages sent through one shared ServerLink, which owns the server process.
 * ServerLink::current starts that process on first use and keeps it in a process-wide guarded
 * pointer. readOutput splits the server's output into lines and parses them, and dispatch routes
 * them to the matching Downloader's signals or to a message box. A watchdog counts silent
 * quarter-second ticks and calls fail, which kills the process, reports the reason to each live
 * object and schedules deletion, so the next current() call starts a new server.
 */
#include "downloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "platform/msgbox.h"
#include "serverlink.h"

namespace KwDownloader {

using dlprotocol::Kind;
using dlprotocol::Message;

namespace {

// With the default 5000 ms timeout, the link fails on the 20th silent tick (20 * 250 = 5000).
constexpr int kWatchdogTickMs = 250;
constexpr int kDefaultTimeoutMs = 5000;

// A function-local static, so it exists before first use. The QPointer turns null by itself once
// the link is deleted, which is how running() and current() learn that no server is left.
QPointer<ServerLink>& CurrentLink() {
  static QPointer<ServerLink> link;
  return link;
}

QString ServerProgram() {
  const QString fromEnv = qEnvironmentVariable("VANTREL_KWDOWNLOADER");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KwDownloader"));
}

// An unset variable, 0, a negative value or text all fall back to 5000 ms.
int TimeoutMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("VANTREL_DOWNLOADER_TIMEOUT_MS", &ok);
  return ok && ms > 0 ? ms : kDefaultTimeoutMs;
}

}  // namespace

QString ServerEndedText() { return QStringLiteral("Download server ended unexpectedly"); }
QString ServerHungText() { return QStringLiteral("Download server stopped responding"); }
QString ServerInvalidText() { return QStringLiteral("Download server sent an invalid message"); }

// Uses running() rather than current(), so asking for the id never starts a server, and a failed
// link gives 0.
qint64 ServerProcessId() {
  ServerLink* link = ServerLink::running();
  return link ? link->processId() : 0;
}

void EndServer() { ServerLink::shutdown(); }

// ---------------------------------------------------------------------------------------------
// Downloader

Downloader::Downloader(ServerLink* link, qint64 id, QObject* parent) : QObject(parent), m_link(link), m_id(id) {}

Downloader* Downloader::Create(QString* errorText, QObject* parent) {
  ServerLink* link = ServerLink::current(errorText);
  return link ? link->createObject(parent) : nullptr;
}

Downloader::~Downloader() { release(); }

// The flag makes a second call, such as the destructor's after an explicit release(), do nothing.
// forget is skipped once the link is deleted, because the QPointer is null then.
void Downloader::release() {
  if (m_released) return;
  m_released = true;
  if (m_link) m_link->forget(m_id);
}

// Each command here and below is dropped without notice once the object is released or its link is
// deleted. send() also drops it after the link has failed.
void Downloader::StopDownload() {
  if (!m_released && m_link) m_link->send(Message::stop(m_id));
}

void Downloader::setID(const QString& ID_Key) {
  if (!m_released && m_link) m_link->send(Message::set(m_id, dlprotocol::Property::ID, ID_Key));
}

void Downloader::setTimeZone(long UTC) {
  if (!m_released && m_link) m_link->send(Message::setTimeZone(m_id, UTC));
}

void Downloader::setWorkingFolder(const QString& FolderName) {
  if (!m_released && m_link) m_link->send(Message::set(m_id, dlprotocol::Property::WorkingFolder, FolderName));
}

void Downloader::setDowloaderID(const QString& Dowloader_ID) {
  if (!m_released && m_link) m_link->send(Message::set(m_id, dlprotocol::Property::DowloaderID, Dowloader_ID));
}

void Downloader::setURL(const QString& URL) {
  if (!m_released && m_link) m_link->send(Message::set(m_id, dlprotocol::Property::URL, URL));
}

void Downloader::setTempFolderName(const QString& FolderName) {
  if (!m_released && m_link) m_link->send(Message::set(m_id, dlprotocol::Property::TempFolderName, FolderName));
}

void Downloader::setStockDownloadList(const QStringList& StockList) {
  if (!m_released && m_link) m_link->send(Message::list(m_id, StockList));
}

void Downloader::StartDownload() {
  if (!m_released && m_link) m_link->send(Message::start(m_id));
}

// ---------------------------------------------------------------------------------------------
// ServerLink

ServerLink* ServerLink::running() {
  // A failed link stays in CurrentLink until its deleteLater runs. Treating it as absent makes
  // current() start a fresh server right away.
  ServerLink* link = CurrentLink();
  return link && !link->m_failed ? link : nullptr;
}

ServerLink* ServerLink::current(QString* errorText) {
  if (ServerLink* link = running()) return link;
  // The link is published only after a successful start, so running() never sees one that could
  // not start.
  auto* link = new ServerLink();
  if (!link->start(errorText)) {
    delete link;
    return nullptr;
  }
  CurrentLink() = link;
  return link;
}

// When no link exists this deletes a null pointer and does nothing. Otherwise the destructor
// closes the server's input.
void ServerLink::shutdown() { delete CurrentLink().data(); }

ServerLink::ServerLink() : QObject(QCoreApplication::instance()) {
  // The lambda runs once per process, so the post routine is registered a single time however many
  // links are created.
  static const bool registered = [] {
    // The server ends with the program: its input closes before the application goes.
    qAddPostRoutine(&ServerLink::shutdown);
    return true;
  }();
  Q_UNUSED(registered);
  m_timeoutMs = TimeoutMs();
  m_watchdog.setInterval(kWatchdogTickMs);
  connect(&m_watchdog, &QTimer::timeout, this, &ServerLink::watchdogTick);
}

ServerLink::~ServerLink() {
  m_watchdog.stop();
  // Disconnecting first keeps the process's finished signal from reaching fail() while the link is
  // being destroyed.
  if (!m_process) return;
  m_process->disconnect(this);
  if (m_process->state() != QProcess::NotRunning) {
    // Closing its input ends the server; one that does not end is killed.
    m_process->closeWriteChannel();
    // The server gets up to 3 s to end, then is killed and given 3 s more to be reaped.
    if (!m_process->waitForFinished(3000)) {
      m_process->kill();
      m_process->waitForFinished(3000);
    }
  }
}

bool ServerLink::start(QString* errorText) {
  m_process = new QProcess(this);
  m_process->setProgram(ServerProgram());
  // The server's stderr goes straight to this program's stderr, so stdout carries only protocol
  // lines.
  m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(m_process, &QProcess::readyReadStandardOutput, this, &ServerLink::readOutput);
  // A server whose output ends but which goes on running is caught by the heartbeat.
  connect(m_process, &QProcess::finished, this, [this] { fail(ServerEndedText()); });
  m_process->start(QIODevice::ReadWrite);
  // Blocks for up to 10 s. On failure, signals are cut before the kill so that finished cannot
  // call fail() on a link that is about to be deleted.
  if (!m_process->waitForStarted(10000)) {
    if (errorText)
      *errorText = QStringLiteral("The download server %1 could not be started: %2")
                       .arg(QDir::toNativeSeparators(m_process->program()), m_process->errorString());
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(3000);
    return false;
  }
  m_watchdog.start();
  return true;
}

qint64 ServerLink::processId() const { return m_process && !m_failed ? m_process->processId() : 0; }

Downloader* ServerLink::createObject(QObject* parent) {
  // Ids start at 1 and only grow for the life of this link, which keeps the protocol's rule that
  // each CREATE id is above every earlier one. A fresh server starts again at 1.
  const qint64 id = ++m_lastObject;
  send(Message::create(id));
  auto* object = new Downloader(this, id, parent);
  m_objects.insert(id, object);
  return object;
}

void ServerLink::send(const Message& message) {
  if (m_failed || !m_process) return;
  m_process->write(dlprotocol::Encode(message));
}

// An id not in m_objects does nothing, so RELEASE goes out at most once per id. The id stays in
// m_released so that later events for it are dropped in dispatch instead of failing as unknown.
void ServerLink::forget(qint64 object) {
  if (!m_objects.remove(object)) return;
  m_released.insert(object);
  send(Message::release(object));
}

void ServerLink::readOutput() {
  if (m_failed) return;
  // A slot or a message box's event loop reached through dispatch may delete this link. self turns
  // null then, and every later member access is skipped.
  QPointer<ServerLink> self(this);
  // Counts nested frames. A message box inside dispatch can reenter readOutput, and the link may
  // be deleted only after the outermost frame returns.
  ++m_depth;
  m_buffer.append(m_process->readAllStandardOutput());
  // Any output, not only BEAT, resets the silence count.
  m_silentTicks = 0;
  QByteArray line;
  QString error;
  // takeLine returns false with error empty when no whole line has arrived yet. It returns false
  // with error set for an overlong line, which is handled after the loop.
  while (self && !m_failed && m_buffer.takeLine(&line, &error)) {
    Message message;
    QString why;
    if (!dlprotocol::Parse(line, dlprotocol::Direction::ToClient, &message, &why)) {
      std::fprintf(stderr, "Vantrel: refused a line of the download server: %s\n", qPrintable(why));
      fail(ServerInvalidText() + QStringLiteral(": ") + why);
      break;
    }
    dispatch(message);
  }
  if (!self) return;
  if (!error.isEmpty() && !m_failed) fail(ServerInvalidText() + QStringLiteral(": ") + error);
  --m_depth;
  // Only the outermost frame schedules deletion. fail() skips it while m_depth is above 0.
  if (m_failed && m_depth == 0) deleteLater();
}

void ServerLink::dispatch(const Message& m) {
  // The first line must be HELLO with kVersion. Any other first line, or a version such as 2
  // against 1, fails the link.
  if (!m_helloSeen) {
    if (m.kind != Kind::Hello) {
      fail(ServerInvalidText() + QStringLiteral(": the first message is not HELLO"));
    } else if (m.number != dlprotocol::kVersion) {
      fail(ServerInvalidText() +
           QStringLiteral(": protocol version %1, not %2").arg(m.number).arg(dlprotocol::kVersion));
    } else {
      m_helloSeen = true;
    }
    return;
  }
  switch (m.kind) {
    // BEAT only has to arrive, because readOutput has already reset the silence count.
    case Kind::Beat:
      return;
    case Kind::Hello:
      fail(ServerInvalidText() + QStringLiteral(": a second HELLO"));
      return;
    case Kind::Fault:
      fail(QStringLiteral("Download server refused a request: ") + m.text);
      return;
    case Kind::Status:
    case Kind::Error:
    case Kind::MsgBox: {
      // Events of a dropped object are dropped; its server object does not wait for them.
      if (m_released.contains(m.object)) return;
      const QPointer<Downloader> object = m_objects.value(m.object);
      // An event for an id that this link never created fails the link.
      if (!object) {
        fail(ServerInvalidText() + QStringLiteral(": an event of the unknown object %1").arg(m.object));
        return;
      }
      QPointer<ServerLink> self(this);
      qint64 result = 0;
      if (m.kind == Kind::Status)
        emit object->Status(long(m.number), m.text, long(m.parameter));
      else if (m.kind == Kind::Error)
        emit object->Error(m.text);
      else
        result = platform::MsgBox(m.text, int(m.number), m.title);
      // The object waits until the handlers have returned; one released meanwhile waits no more.
      if (!self || m_failed || !object || object->isReleased()) return;
      // A box gets ANSWER with its result. STATUS and ERROR get ACK with the same seq, which lets
      // the server object continue.
      send(m.kind == Kind::MsgBox ? Message::answer(m.object, m.seq, result) : Message::ack(m.object, m.seq));
      return;
    }
    default:
      return;  // Parse() refuses messages of the other direction
  }
}

void ServerLink::fail(const QString& reason) {
  if (m_failed) return;
  m_failed = true;
  m_watchdog.stop();
  if (m_process) {
    // Disconnecting before the kill stops finished from reentering fail and stops further
    // readOutput calls.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
      m_process->kill();
      m_process->waitForFinished(5000);
    }
  }
  // Every object not released learns that its server has gone, in the order of creation; a
  // handler that releases the others keeps them from hearing it.
  QList<qint64> ids = m_objects.keys();
  // QHash order is arbitrary. Sorting gives creation order because ids grow with each CREATE.
  std::sort(ids.begin(), ids.end());
  QPointer<ServerLink> self(this);
  for (qint64 id : std::as_const(ids)) {
    if (!self) return;
    const QPointer<Downloader> object = m_objects.value(id);
    if (object && !object->isReleased()) emit object->Error(reason);
  }
  // Inside readOutput (m_depth above 0), the outermost frame deletes the link instead.
  if (self && m_depth == 0) deleteLater();
}

// With the default 5000 ms, the 20th tick without any output fails the link, and readOutput resets
// the count.
void ServerLink::watchdogTick() {
  // Ticks, not clock time: a user-interface thread that was busy for a while sees one tick
  // late, not a silence of that length.
  if (++m_silentTicks * kWatchdogTickMs >= m_timeoutMs) fail(ServerHungText());
}

}  // namespace KwDownloader
