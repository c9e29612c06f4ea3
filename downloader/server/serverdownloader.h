#pragma once
// One Downloader object of the download server: its write-only properties, its own thread with
// the one-shot start about 500 ms after StartDownload, and the download run of its share of the
// stock list. The object reports through an EventSink whose calls return only once the client
// has handled the event.
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dlserver {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Each call returns once the client has handled the event (or has dropped the object).
  virtual void Status(long StatusCode, const QString& Status_Description, long Parameter) = 0;
  virtual void Error(const QString& Err_Description) = 0;
  // A message box shown by the client; returns its answer.
  virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
};

class Downloader {
 public:
  static constexpr std::chrono::milliseconds kStartDelay{500};

  // Starts the object's thread, which waits for StartDownload.
  explicit Downloader(EventSink& sink);
  // Release(), then waits until the object's thread has ended (a running run first returns).
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // The write-only properties. Any thread; the values are read when a run starts.
  void setID(const QString& ID_Key);
  void setTimeZone(long UTC);
  void setWorkingFolder(const QString& FolderName);
  // Also sets the title of the object's message boxes: " Vantrel Downloader ID [n]".
  void setDowloaderID(const QString& Dowloader_ID);
  void setURL(const QString& URL);
  void setTempFolderName(const QString& FolderName);
  // The object keeps a copy of its own.
  void setStockDownloadList(const QStringList& StockList);

  // Arms the one-shot start; the run begins on the object's thread about kStartDelay later.
  // Returns at once. Arming an armed object keeps the first time.
  void StartDownload();
  // Asks the run to stop before its next list entry. Returns at once.
  void StopDownload();
  // The client has dropped the object: an armed start is cancelled, and the object's thread
  // ends once a run that is executing has returned.
  void Release();

  // True from StartDownload until the run has returned (armed or running).
  bool isBusy() const;
  // True once the object's thread has ended.
  bool isFinished() const { return m_finished.load(); }

  // The message-box title for a downloader number.
  static QString MessageTitle(const QString& downloaderId);

 private:
  void threadMain();
  void DownloadStockList();

  EventSink& m_sink;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  // Properties, guarded by m_mutex.
  QString mstrIDKey;
  long mlngTimeZone = 0;
  QString mstrWorkingFolder;
  QString mstrDownloaderID;
  QString mstrMsgTitle;
  QString mstrURL;
  QString mstrTempFolderName;
  QStringList mstrStockList;
  // Start and end, guarded by m_mutex.
  bool m_armed = false;
  std::chrono::steady_clock::time_point m_startAt;
  bool m_running = false;
  bool m_released = false;
  // Read by the run between entries; set from the connection's thread.
  std::atomic<bool> mIsStopRequested{false};
  std::atomic<bool> m_finished{false};
  std::thread m_thread;
};

}  // namespace dlserver
