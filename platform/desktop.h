#pragma once
// Widget-side seams: the common file dialog, and opening a web page or a text file in the
// user's browser or editor. Tests install a FileDialogScript or a PageOpenerScript (the shape
// of MsgBoxScript) that records each request and answers it.
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

enum class FileDialogMode { Open, Save, Folder };

struct FileDialogRequest {
  FileDialogMode mode = FileDialogMode::Open;
  QString title;
  QString directory;   // initial folder or file
  QString filter;      // Qt filter string, e.g. "Text Files (*.txt);;All Files (*)"
  // Save mode: the dialog asks before an existing file is chosen. False where the program asks
  // about replacing the file itself, so the user is not asked twice.
  bool confirmOverwrite = true;
};

// What a file dialog gave: the chosen path ("" when the user cancelled), or, when the dialog
// could not be shown, the error's text.
struct FileDialogResult {
  QString path;
  QString error;

  bool failed() const { return !error.isEmpty(); }
  static FileDialogResult chosen(const QString& path) { return {path, QString()}; }
  static FileDialogResult failure(const QString& error) { return {QString(), error}; }
};

// The extension that the save dialog gives a name typed without one: that of the filter's first
// pattern ("CSV file (*.csv)" gives "csv"); "" when that pattern takes any name ("*", "*.*").
QString FilterSuffix(const QString& filter);

using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest&)>;
FileDialogResult ShowFileDialog(QWidget* parent, const FileDialogRequest& request);
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);  // returns the previous one

// Opens a web address in the default browser (never through a shell command).
bool OpenUrl(const QUrl& url);
// Opens a local text file in the user's editor.
bool OpenInEditor(const QString& path);
using OpenUrlHandler = std::function<bool(const QUrl&)>;
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);  // also receives editor opens as file:// URLs

// Installs the real QMessageBox / QInputDialog handlers for the message box seam. A box shown
// while a window that stays on top is up (the splash window) is put in front of that window.
void InstallWidgetMessageBoxes();

// Test seam: records every file dialog and answers from a queue (cancel once the queue is
// empty). Restores the previous handler when destroyed.
class FileDialogScript {
 public:
  FileDialogScript();
  ~FileDialogScript();
  FileDialogScript(const FileDialogScript&) = delete;
  FileDialogScript& operator=(const FileDialogScript&) = delete;

  void answer(const QString& path) { m_answers.append(FileDialogResult::chosen(path)); }
  void cancel() { m_answers.append(FileDialogResult::chosen(QString())); }
  void fail(const QString& error) { m_answers.append(FileDialogResult::failure(error)); }
  const QList<FileDialogRequest>& shown() const { return m_shown; }
  void clear() { m_shown.clear(); }

 private:
  QList<FileDialogResult> m_answers;
  QList<FileDialogRequest> m_shown;
  FileDialogHandler m_prev;
};

// Test seam: records every page and file opened, and answers true (or the queued answers).
// Restores the previous handler when destroyed.
class PageOpenerScript {
 public:
  PageOpenerScript();
  ~PageOpenerScript();
  PageOpenerScript(const PageOpenerScript&) = delete;
  PageOpenerScript& operator=(const PageOpenerScript&) = delete;

  void answer(bool opened) { m_answers.append(opened); }
  const QList<QUrl>& opened() const { return m_opened; }
  void clear() { m_opened.clear(); }

 private:
  QList<bool> m_answers;
  QList<QUrl> m_opened;
  OpenUrlHandler m_prev;
};

}  // namespace platform
