#pragma once
// What the shared market-data procedures need from the program that runs them: who titles
// the message boxes, the data folder, the time-zone hours, the index of the current list, the
// transfer settings of one object, and the small interface of long work (a progress text, a
// yield to the event queue, a stop request). The main program, the download server's objects
// and tests each build one; the procedures never reach for the program's globals.
#include <QString>
#include <functional>

namespace marketdata {

struct Context {
  // Title of every message box the procedures show: the application title in the main
  // program, the object's caption (" Vantrel Downloader ID [n]") in the download server.
  QString messageTitle;
  // Folder of the current stock list (the data folder).
  QString workingFolder;
  // Local time-zone offset in whole hours (UTC minus local time), as read at start-up in the
  // main program and as the TimeZone property in the download server.
  long timeZoneHours = 0;
  // Local name of the current list's index entry ("" when the list has none).
  QString indexName;
  // Empty in the main program. In the download server, the object's downloader number: it
  // names the object's own real-time quote file and its progress texts, and the import there
  // reports no progress of its own (the object reports its steps itself).
  QString downloaderId;
  // Transfer settings of this object: whole-request time-out in milliseconds; 0 = the
  // configured default (marketdata::FetchTimeoutMs()).
  int fetchTimeoutMs = 0;
  // Message boxes; empty = platform::MsgBox with messageTitle.
  std::function<int(const QString& prompt, int style)> msgBox;

  // Long work. Each is optional; without it the call does nothing (stopRequested() is false).
  // onProgress: a progress text (the main window's status label, the server's Status event
  //   code 0, a test's record). An empty text clears the progress.
  // onYield: lets pending events run (the main program's event queue, a server object's
  //   requests).
  // onStopRequested: true once the user or the client has asked the work to stop.
  std::function<void(const QString& text)> onProgress;
  std::function<void()> onYield;
  std::function<bool()> onStopRequested;

  void progress(const QString& text) const {
    if (onProgress) onProgress(text);
  }
  void yield() const {
    if (onYield) onYield();
  }
  bool stopRequested() const { return onStopRequested && onStopRequested(); }

  int showMessage(const QString& prompt, int style) const;  // defined in context.cpp
};

}  // namespace marketdata
