#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "msgbox.h"

namespace platform {

namespace {
FileDialogHandler& fileHandler() {
  static FileDialogHandler h;
  return h;
}
OpenUrlHandler& urlHandler() {
  static OpenUrlHandler h;
  return h;
}

QMessageBox::StandardButton standardButton(int result) {
  switch (result) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

int showMessageBox(const MsgBoxRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(request.title);
  box.setText(request.prompt);
  switch (request.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const QList<int> results = request.buttonResults();
  for (int result : results) box.addButton(standardButton(result));
  box.setDefaultButton(standardButton(request.defaultResult()));
  if (results.contains(vbCancel)) box.setEscapeButton(standardButton(vbCancel));
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (int result : results)
    if (standardButton(result) == clicked) return result;
  return results.contains(vbCancel) ? int(vbCancel) : results.last();
}

QString showInputBox(const InputBoxRequest& request) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), request.title, request.prompt,
                                             QLineEdit::Normal, request.defaultText, &ok);
  return ok ? text : QString();
}
}  // namespace

FileDialogResult ShowFileDialog(QWidget* parent, const FileDialogRequest& request) {
  if (fileHandler()) return fileHandler()(request);
  switch (request.mode) {
    case FileDialogMode::Open:
      return FileDialogResult::chosen(
          QFileDialog::getOpenFileName(parent, request.title, request.directory, request.filter));
    case FileDialogMode::Save: {
      const QFileDialog::Options options =
          request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
      return FileDialogResult::chosen(
          QFileDialog::getSaveFileName(parent, request.title, request.directory, request.filter, nullptr, options));
    }
    case FileDialogMode::Folder:
      return FileDialogResult::chosen(QFileDialog::getExistingDirectory(parent, request.title, request.directory));
  }
  return FileDialogResult::chosen(QString());
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  std::swap(fileHandler(), handler);
  return handler;
}

bool OpenUrl(const QUrl& url) {
  if (urlHandler()) return urlHandler()(url);
  return QDesktopServices::openUrl(url);
}

bool OpenInEditor(const QString& path) { return OpenUrl(QUrl::fromLocalFile(path)); }

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) {
  std::swap(urlHandler(), handler);
  return handler;
}

void InstallWidgetMessageBoxes() {
  SetMsgBoxHandler(showMessageBox);
  SetInputBoxHandler(showInputBox);
}

FileDialogScript::FileDialogScript() {
  m_prev = SetFileDialogHandler([this](const FileDialogRequest& request) {
    m_shown.append(request);
    return m_answers.isEmpty() ? FileDialogResult::chosen(QString()) : m_answers.takeFirst();
  });
}

FileDialogScript::~FileDialogScript() { SetFileDialogHandler(m_prev); }

PageOpenerScript::PageOpenerScript() {
  m_prev = SetOpenUrlHandler([this](const QUrl& url) {
    m_opened.append(url);
    return m_answers.isEmpty() ? true : m_answers.takeFirst();
  });
}

PageOpenerScript::~PageOpenerScript() { SetOpenUrlHandler(m_prev); }

}  // namespace platform
