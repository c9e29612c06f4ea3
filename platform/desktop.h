#pragma once
// Widget-side seams: the common file dialog, and opening a web page or a text file in the
// user's browser or editor. Tests install handlers that record and answer.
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
};

using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
// Returns the chosen path, or "" when the user cancelled.
QString ShowFileDialog(QWidget* parent, const FileDialogRequest& request);
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Opens a web address in the default browser (never through a shell command).
bool OpenUrl(const QUrl& url);
// Opens a local text file in the user's editor.
bool OpenInEditor(const QString& path);
using OpenUrlHandler = std::function<bool(const QUrl&)>;
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);  // also receives editor opens as file:// URLs

// Installs the real QMessageBox / QInputDialog handlers for the message box seam.
void InstallWidgetMessageBoxes();

}  // namespace platform
