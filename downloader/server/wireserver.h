#pragma once
// The download server's side of the line protocol (downloader/protocol/protocol.h): reads the
// client's messages from one file descriptor, hosts the Downloader objects they create, writes
// their events, message boxes and a heartbeat to another, and ends when its input closes.
//
// Threads: run() reads and handles the client's lines; every object runs on a thread of its own
// and, while it raises an event or shows a box, waits until the client has answered (or has
// released the object); a heartbeat thread writes BEAT every heartbeat interval and never waits
// for anything but the write itself.
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "downloader/protocol/protocol.h"

namespace dlserver {

class Downloader;

class WireServer {
 public:
  struct Options {
    std::chrono::milliseconds heartbeat{1000};
  };

  // Reads from inFd and writes to outFd; neither is closed by the server.
  WireServer(int inFd, int outFd);
  WireServer(int inFd, int outFd, Options options);
  // Stops and releases every object and waits for their threads (a run that is executing
  // first finishes its entry).
  ~WireServer();
  WireServer(const WireServer&) = delete;
  WireServer& operator=(const WireServer&) = delete;

  // Says HELLO, then handles the client's lines until the input ends (or cannot be read, or
  // the output cannot be written). Malformed lines are refused with FAULT and skipped. When the
  // input ends every object is asked to stop and is released. Returns 0.
  int run();

  // True while an object is armed or running a download (after run(): a run the end of the
  // input found executing, which the caller may rather not wait for).
  bool hasBusyObjects() const;

 private:
  struct Hosted;
  class Link;

  void handle(const dlprotocol::Message& message);
  void refuse(const QString& text);
  // The object, or nullptr; with a verb, a missing or released object is refused.
  Hosted* find(qint64 object, const char* verb);
  Hosted* lookup(qint64 object);
  void answer(const dlprotocol::Message& message);
  void release(Hosted& hosted);
  void releaseAll();
  void reapFinished();
  void heartbeatMain();

  // Writes one line whole; false (and the output marked broken) when it cannot be written.
  bool write(const QByteArray& line);
  // Sends an event or a box of `object` and waits for its answer; returns the answer, or
  // `fallback` when the object is released (before or while waiting) or the client is gone.
  qint64 request(Hosted& hosted, const dlprotocol::Message& message, qint64 fallback);

  int m_in;
  int m_out;
  Options m_options;

  std::mutex m_writeMutex;
  bool m_outputBroken = false;  // guarded by m_writeMutex

  // The objects, guarded by m_mutex. Each object's own state (released, the request it waits
  // on) is guarded by the object's own mutex, so that an answer wakes that object alone.
  mutable std::mutex m_mutex;
  std::map<qint64, std::unique_ptr<Hosted>> m_objects;
  qint64 m_lastObject = 0;
  std::atomic<qint64> m_lastSeq{0};
  std::atomic<bool> m_closing{false};

  std::mutex m_beatMutex;
  std::condition_variable m_beatWake;
  bool m_beatStop = false;
  std::thread m_heartbeat;
};

}  // namespace dlserver
