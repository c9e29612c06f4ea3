#pragma once
// The small context that tells the main program's and the download server's use of the
// shared market-data procedures apart: who titles the message boxes, where progress texts
// go, the working folder, the time-zone hours and the transfer settings of one object.
#include <QString>
#include <functional>

namespace marketdata {

struct Context {
  // Title of every message box the procedures show: the application title in the main
  // program, the object's caption (" Vantrel Downloader ID [n]") in the download server.
  QString messageTitle;
  // True in the download server (the procedures' server variants).
  bool isServer = false;
  // Folder of the current stock list (the data folder).
  QString workingFolder;
  // Local time-zone offset in whole hours.
  long timeZoneHours = 0;
  // Progress texts (the main window's labels, or the server's Status event code 0).
  std::function<void(const QString&)> progress;
  // Message boxes; empty = platform::MsgBox with messageTitle.
  std::function<int(const QString& prompt, int style)> msgBox;
  // Transfer settings of this object: whole-request time-out in milliseconds; 0 = the
  // configured default (marketdata::FetchTimeoutMs()).
  int fetchTimeoutMs = 0;

  void reportProgress(const QString& text) const {
    if (progress) progress(text);
  }
  int showMessage(const QString& prompt, int style) const;  // defined in context.cpp
};

}  // namespace marketdata
