/*
 * Runs each Downloader on a thread of its own: the setters store properties under m_mutex,
 * StartDownload arms a one-shot start time and wakes the thread, and threadMain waits until that
 * time before it calls DownloadStockList with the lock dropped. Release cancels an armed start and
 * makes the thread leave its loop, so the destructor's join returns once any executing run has
 * returned.
 */
#include "serverdownloader.h"

namespace dlserver {

Downloader::Downloader(EventSink& sink) : m_sink(sink) {
  m_thread = std::thread([this] { threadMain(); });
}

Downloader::~Downloader() {
  Release();
  if (m_thread.joinable()) m_thread.join();
}

QString Downloader::MessageTitle(const QString& downloaderId) {
  return QStringLiteral(" Vantrel Downloader ID [") + downloaderId + QLatin1Char(']');
}

void Downloader::setID(const QString& ID_Key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mstrIDKey = ID_Key;
}

void Downloader::setTimeZone(long UTC) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mlngTimeZone = UTC;
}

void Downloader::setWorkingFolder(const QString& FolderName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mstrWorkingFolder = FolderName;
}

void Downloader::setDowloaderID(const QString& Dowloader_ID) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mstrDownloaderID = Dowloader_ID;
  mstrMsgTitle = MessageTitle(Dowloader_ID);
}

void Downloader::setURL(const QString& URL) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mstrURL = URL;
}

void Downloader::setTempFolderName(const QString& FolderName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mstrTempFolderName = FolderName;
}

void Downloader::setStockDownloadList(const QStringList& StockList) {
  std::lock_guard<std::mutex> lock(m_mutex);
  mstrStockList = StockList;
  // detach gives the stored list data of its own, so it shares nothing with the caller's
  // implicitly shared copy.
  mstrStockList.detach();
}

void Downloader::StartDownload() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A released object ignores the call.
    if (m_released || m_armed) return;
    m_armed = true;
    m_startAt = std::chrono::steady_clock::now() + kStartDelay;
  }
  m_wake.notify_all();
}

void Downloader::StopDownload() { mIsStopRequested = true; }

void Downloader::Release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_armed = false;
  }
  m_wake.notify_all();
}

bool Downloader::isBusy() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_armed || m_running;
}

void Downloader::threadMain() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    // A start armed while a run executes is seen here after that run returns, and it starts the
    // next run.
    m_wake.wait(lock, [this] { return m_armed || m_released; });
    if (m_released) break;
    // The one-shot start: it fires once per StartDownload, unless the object is dropped first.
    if (m_wake.wait_until(lock, m_startAt, [this] { return m_released; })) break;
    m_armed = false;
    m_running = true;
    lock.unlock();
    DownloadStockList();
    lock.lock();
    m_running = false;
  }
  m_finished = true;
}

}  // namespace dlserver
