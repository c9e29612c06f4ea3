#pragma once
// One running download server process and the client's end of its line protocol. Internal to
// the Downloader proxy.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include "downloader/protocol/protocol.h"

namespace KwDownloader {

class Downloader;

class ServerLink : public QObject {
  Q_OBJECT

 public:
  // The link of the running server, starting a server when none runs (or the last one has
  // ended); nullptr with the reason in *errorText when it cannot be started.
  static ServerLink* current(QString* errorText);
  // The running link, if any, without starting one.
  static ServerLink* running();
  // Ends the running server by closing its input (at program end).
  static void shutdown();

  ~ServerLink() override;

  qint64 processId() const;
  Downloader* createObject(QObject* parent);
  void send(const dlprotocol::Message& message);
  // The object was dropped: RELEASE, and its events are not delivered any more.
  void forget(qint64 object);

 private:
  ServerLink();
  bool start(QString* errorText);
  void readOutput();
  void dispatch(const dlprotocol::Message& message);
  // The server is gone or cannot be trusted: kill and reap it, then Error to every object
  // not released.
  void fail(const QString& reason);
  void watchdogTick();

  QProcess* m_process = nullptr;
  dlprotocol::LineBuffer m_buffer;
  QHash<qint64, QPointer<Downloader>> m_objects;
  QSet<qint64> m_released;
  qint64 m_lastObject = 0;
  bool m_helloSeen = false;
  bool m_failed = false;
  int m_depth = 0;  // readOutput() frames on the stack (events handled inside a message box)
  QTimer m_watchdog;
  int m_silentTicks = 0;
  int m_timeoutMs = 5000;
};

}  // namespace KwDownloader
