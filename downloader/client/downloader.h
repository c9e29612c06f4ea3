#pragma once
// The client's view of a Downloader object of the download server KwDownloader: its write-only
// properties, StartDownload and StopDownload, and its events Status and Error as Qt signals.
//
// The first Downloader starts one server process (KwDownloader beside the program, or the
// program named by VANTREL_KWDOWNLOADER); every further Downloader is an object in that same
// process, on a thread of its own there. Calls return at once. Events arrive on the thread
// that created the objects (the user-interface thread), one at a time; the server's object
// waits until the connected slots have returned. A released object sends no further event.
//
// If the server ends or stops answering (no heartbeat for VANTREL_DOWNLOADER_TIMEOUT_MS,
// default 5000), every object not yet released gets Error with ServerEndedText() or
// ServerHungText(); the process is killed and reaped, and the next Downloader starts a fresh
// server. The same happens when the server sends a line the client cannot read.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace KwDownloader {

class ServerLink;

class Downloader : public QObject {
  Q_OBJECT

 public:
  // Creates a new object in the download server, starting the server first when none runs.
  // nullptr, with the reason in *errorText, when the server cannot be started.
  static Downloader* Create(QString* errorText = nullptr, QObject* parent = nullptr);
  // Releases the object.
  ~Downloader() override;

  void StopDownload();
  void setID(const QString& ID_Key);
  void setTimeZone(long UTC);
  void setWorkingFolder(const QString& FolderName);
  void setDowloaderID(const QString& Dowloader_ID);
  void setURL(const QString& URL);
  void setTempFolderName(const QString& FolderName);
  // The server keeps its own copy: changing the caller's list afterwards changes nothing.
  void setStockDownloadList(const QStringList& StockList);
  void StartDownload();

  // Drops the object: the server is told to release it, and no event of it reaches the
  // signals any more (not even one already on its way). Harmless when done twice.
  void release();
  bool isReleased() const { return m_released; }

 signals:
  void Status(long StatusCode, const QString& Status_Description, long Parameter);
  void Error(const QString& Err_Description);

 private:
  friend class ServerLink;
  Downloader(ServerLink* link, qint64 id, QObject* parent);

  QPointer<ServerLink> m_link;
  qint64 m_id = 0;
  bool m_released = false;
};

// Error texts of a server that went away.
QString ServerEndedText();    // "Download server ended unexpectedly"
QString ServerHungText();     // "Download server stopped responding"
QString ServerInvalidText();  // "Download server sent an invalid message" (a detail follows)

// The process id of the running server, 0 when none runs.
qint64 ServerProcessId();
// Ends the running server by closing its input, as the program does when it ends.
void EndServer();

}  // namespace KwDownloader
