/*
 * Hosts the client's Downloader objects by number and carries their events over the protocol. Each
 * Hosted entry owns a Link, the sink its Downloader reports through, and every event or box goes
 * through request(), which numbers it, writes it and blocks the object's thread until answer()
 * matches the client's reply or the object is released. run() reads and dispatches the client's
 * lines while heartbeatMain writes BEAT on its own thread, and write() serializes them all.
 */
#include "wireserver.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/msgbox.h"
#include "serverdownloader.h"

namespace dlserver {

using dlprotocol::Kind;
using dlprotocol::Message;

struct WireServer::Hosted {
  qint64 id = 0;
  std::unique_ptr<Link> link;
  // Declared after link, so it is destroyed first: the Downloader's destructor joins its thread,
  // which reports through link until then.
  std::unique_ptr<Downloader> object;

  // Guarded by mutex. An object waits on one request at a time: its event or box seq, until
  // the answer comes or the object is released.
  std::mutex mutex;
  std::condition_variable answered;
  bool released = false;
  // 0 means nothing is waiting; sequence numbers start at 1.
  qint64 waitingSeq = 0;
  Kind waitingReply = Kind::Ack;
  bool hasAnswer = false;
  qint64 answer = 0;
};

// The events of one object, sent to the client; each call waits for the client's answer.
class WireServer::Link : public EventSink {
 public:
  Link(WireServer& server, Hosted& hosted) : m_server(server), m_hosted(hosted) {}

  void Status(long StatusCode, const QString& Status_Description, long Parameter) override {
    m_server.request(m_hosted, Message::status(m_hosted.id, 0, StatusCode, Status_Description, Parameter), 0);
  }
  void Error(const QString& Err_Description) override {
    m_server.request(m_hosted, Message::error(m_hosted.id, 0, Err_Description), 0);
  }
  int MsgBox(const QString& prompt, int style, const QString& title) override {
    // A box of a dropped object, or one the client cannot answer any more, takes its default.
    const int fallback = platform::MsgBoxRequest{prompt, style, title}.defaultResult();
    return int(m_server.request(m_hosted, Message::msgBox(m_hosted.id, 0, style, title, prompt), fallback));
  }

 private:
  WireServer& m_server;
  Hosted& m_hosted;
};

WireServer::WireServer(int inFd, int outFd) : WireServer(inFd, outFd, Options{}) {}

WireServer::WireServer(int inFd, int outFd, Options options) : m_in(inFd), m_out(outFd), m_options(options) {}

WireServer::~WireServer() {
  {
    std::lock_guard<std::mutex> lock(m_beatMutex);
    m_beatStop = true;
  }
  m_beatWake.notify_all();
  if (m_heartbeat.joinable()) m_heartbeat.join();
  releaseAll();
  // The map is moved out under m_mutex and destroyed after it is dropped, so the joins of the
  // objects' threads happen without it held.
  std::map<qint64, std::unique_ptr<Hosted>> objects;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    objects.swap(m_objects);
  }
  objects.clear();  // waits for each object's thread
}

bool WireServer::write(const QByteArray& line) {
  // One lock for every writer keeps lines from interleaving; a broken output stays broken, so
  // every later write fails at once.
  std::lock_guard<std::mutex> lock(m_writeMutex);
  if (m_outputBroken) return false;
  const char* data = line.constData();
  qsizetype left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(m_out, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_outputBroken = true;
      return false;
    }
    data += n;
    left -= n;
  }
  return true;
}

void WireServer::refuse(const QString& text) {
  std::fprintf(stderr, "KwDownloader: %s\n", qPrintable(text));
  write(dlprotocol::Encode(Message::fault(text)));
}

qint64 WireServer::request(Hosted& hosted, const Message& message, qint64 fallback) {
  std::unique_lock<std::mutex> lock(hosted.mutex);
  // Checked and sent under the same lock as RELEASE is handled: no event leaves after it.
  if (hosted.released || m_closing) return fallback;
  Message numbered = message;
  // The counter is atomic and shared by all objects, so no two waiting requests carry the same
  // number.
  numbered.seq = ++m_lastSeq;
  hosted.waitingSeq = numbered.seq;
  // A box waits for ANSWER, a status or error for ACK; answer() refuses the other kind.
  hosted.waitingReply = message.kind == Kind::MsgBox ? Kind::Answer : Kind::Ack;
  hosted.hasAnswer = false;
  if (!write(dlprotocol::Encode(numbered))) {
    hosted.waitingSeq = 0;
    return fallback;
  }
  hosted.answered.wait(lock, [&] { return hosted.hasAnswer || hosted.released || m_closing; });
  hosted.waitingSeq = 0;
  return hosted.hasAnswer ? hosted.answer : fallback;
}

void WireServer::answer(const Message& message) {
  if (Hosted* hosted = lookup(message.object)) {
    std::lock_guard<std::mutex> lock(hosted->mutex);
    // All four must hold: if object 3 waits on seq 7 for an ACK, ACK 3 7 wakes it, while ANSWER 3
    // 7, ACK 3 6 or a repeated ACK 3 7 is refused.
    if (hosted->waitingSeq == message.seq && hosted->waitingReply == message.kind && !hosted->hasAnswer) {
      hosted->hasAnswer = true;
      hosted->answer = message.kind == Kind::Answer ? message.number : 0;
      hosted->answered.notify_one();
      return;
    }
  }
  refuse(QStringLiteral("%1 %2 %3: no such event or box is waiting")
             .arg(message.kind == Kind::Ack ? QStringLiteral("ACK") : QStringLiteral("ANSWER"))
             .arg(message.object)
             .arg(message.seq));
}

WireServer::Hosted* WireServer::lookup(qint64 object) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_objects.find(object);
  return it == m_objects.end() ? nullptr : it->second.get();
}

WireServer::Hosted* WireServer::find(qint64 object, const char* verb) {
  Hosted* hosted = lookup(object);
  bool released = false;
  if (hosted) {
    std::lock_guard<std::mutex> lock(hosted->mutex);
    if (!hosted->released) return hosted;
    released = true;
  }
  bool created = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Any number at or below the highest created counts as released: after CREATE 2 and CREATE 5,
    // SET on 3 reports "was released" and SET on 6 "there is no object".
    created = object <= m_lastObject;
  }
  refuse(released || created ? QStringLiteral("%1: object %2 was released").arg(QLatin1String(verb)).arg(object)
                             : QStringLiteral("%1: there is no object %2").arg(QLatin1String(verb)).arg(object));
  return nullptr;
}

void WireServer::release(Hosted& hosted) {
  {
    std::lock_guard<std::mutex> lock(hosted.mutex);
    // The flag wakes a waiting request with its fallback; the entry stays in the map until
    // reapFinished sees its thread ended.
    hosted.released = true;
  }
  hosted.answered.notify_all();
  hosted.object->Release();
}

void WireServer::releaseAll() {
  // Set first, so any request starting from here on returns its fallback; StopDownload then makes
  // each run end before its next entry.
  m_closing = true;
  std::vector<Hosted*> all;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [id, hosted] : m_objects) all.push_back(hosted.get());
  }
  for (Hosted* hosted : all) {
    hosted->object->StopDownload();
    release(*hosted);
  }
}

void WireServer::reapFinished() {
  std::vector<std::unique_ptr<Hosted>> done;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_objects.begin(); it != m_objects.end();) {
      if (it->second->object->isFinished()) {
        // Finished entries are moved out and destroyed when done goes out of scope, after m_mutex
        // is dropped; their threads have ended, so the joins return at once.
        done.push_back(std::move(it->second));
        it = m_objects.erase(it);
      } else {
        ++it;
      }
    }
  }
}

bool WireServer::hasBusyObjects() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& [id, hosted] : m_objects)
    if (hosted->object->isBusy()) return true;
  return false;
}

void WireServer::handle(const Message& m) {
  switch (m.kind) {
    case Kind::Create: {
      reapFinished();
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Numbers must rise strictly: after object 4, CREATE 4 or CREATE 2 is refused and CREATE 5
        // is accepted.
        if (m.object > m_lastObject) {
          m_lastObject = m.object;
          auto hosted = std::make_unique<Hosted>();
          hosted->id = m.object;
          // The Link exists before the Downloader, whose constructor starts the thread that
          // reports through it.
          hosted->link = std::make_unique<Link>(*this, *hosted);
          hosted->object = std::make_unique<Downloader>(*hosted->link);
          m_objects.emplace(m.object, std::move(hosted));
          return;
        }
      }
      refuse(QStringLiteral("CREATE: object %1 is not above every object created before").arg(m.object));
      return;
    }
    case Kind::Set: {
      Hosted* h = find(m.object, "SET");
      if (!h) return;
      Downloader& d = *h->object;
      switch (m.property) {
        case dlprotocol::Property::ID:
          d.setID(m.text);
          break;
        case dlprotocol::Property::TimeZone:
          d.setTimeZone(long(m.number));
          break;
        case dlprotocol::Property::WorkingFolder:
          d.setWorkingFolder(m.text);
          break;
        case dlprotocol::Property::DowloaderID:
          d.setDowloaderID(m.text);
          break;
        case dlprotocol::Property::URL:
          d.setURL(m.text);
          break;
        case dlprotocol::Property::TempFolderName:
          d.setTempFolderName(m.text);
          break;
      }
      return;
    }
    case Kind::List:
      if (Hosted* h = find(m.object, "LIST")) h->object->setStockDownloadList(m.items);
      return;
    case Kind::Start:
      if (Hosted* h = find(m.object, "START")) h->object->StartDownload();
      return;
    case Kind::Stop:
      if (Hosted* h = find(m.object, "STOP")) h->object->StopDownload();
      return;
    case Kind::Release:
      // A second RELEASE of the same object is refused by find(); the reap drops the entry only if
      // its thread has already ended, else a later CREATE or RELEASE does.
      if (Hosted* h = find(m.object, "RELEASE")) release(*h);
      reapFinished();
      return;
    case Kind::Ack:
    case Kind::Answer:
      answer(m);
      return;
    default:
      return;  // Parse() refuses messages of the other direction
  }
}

int WireServer::run() {
  // When HELLO cannot be written, no heartbeat is started and nothing is read.
  if (!write(dlprotocol::Encode(Message::hello()))) {
    releaseAll();
    return 0;
  }
  m_heartbeat = std::thread([this] { heartbeatMain(); });

  dlprotocol::LineBuffer buffer;
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(m_in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(QByteArrayView(chunk.data(), n));
    QByteArray line;
    QString error;
    while (buffer.takeLine(&line, &error)) {
      Message message;
      QString why;
      if (dlprotocol::Parse(line, dlprotocol::Direction::ToServer, &message, &why))
        handle(message);
      else
        refuse(QStringLiteral("refused a line: ") + why);
    }
    if (!error.isEmpty()) {
      // A line without end: the stream cannot be read on.
      refuse(QStringLiteral("refused the input: ") + error);
      break;
    }
    // A write failure from any thread ends the read loop after the current chunk.
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_outputBroken) break;
  }
  // The client has gone: nothing may go on writing for it.
  releaseAll();
  return 0;
}

void WireServer::heartbeatMain() {
  std::unique_lock<std::mutex> lock(m_beatMutex);
  // wait_for returns false on each timeout, which writes a BEAT, and true once m_beatStop is set,
  // which ends the thread.
  while (!m_beatWake.wait_for(lock, m_options.heartbeat, [this] { return m_beatStop; })) {
    // The lock is dropped during the write so the destructor can set m_beatStop while a write is
    // slow.
    lock.unlock();
    const bool written = write(dlprotocol::Encode(Message::beat()));
    lock.lock();
    if (!written) break;
  }
}

}  // namespace dlserver
