#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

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

// A window that stays on top (the splash window while the program starts) would cover a box
// opened under it and leave the program looking frozen: such a window becomes the box's owner,
// and the box stays on top as well.
QWidget* windowOnTop() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) continue;
    if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return w;
  }
  return nullptr;
}

// Owner for a box: the window on top when there is one, else the active window.
QWidget* boxOwner() {
  QWidget* onTop = windowOnTop();
  return onTop ? onTop : QApplication::activeWindow();
}

// Shows a box in front of every window of the program, active, so that it takes the clicks.
void bringToFront(QDialog& box) {
  if (windowOnTop()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.show();
  box.raise();
  box.activateWindow();
}

int showMessageBox(const MsgBoxRequest& request) {
  QMessageBox box(boxOwner());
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
  bringToFront(box);
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (int result : results)
    if (standardButton(result) == clicked) return result;
  return results.contains(vbCancel) ? int(vbCancel) : results.last();
}

QString showInputBox(const InputBoxRequest& request) {
  QInputDialog box(boxOwner());
  box.setWindowTitle(request.title);
  box.setLabelText(request.prompt);
  box.setTextValue(request.defaultText);
  bringToFront(box);
  return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}
}  // namespace

FileDialogResult ShowFileDialog(QWidget* parent, const FileDialogRequest& request) {
  if (fileHandler()) return fileHandler()(request);
  switch (request.mode) {
    case FileDialogMode::Open:
      return FileDialogResult::chosen(
          QFileDialog::getOpenFileName(parent, request.title, request.directory, request.filter));
    case FileDialogMode::Save: {
      QFileDialog dialog(parent, request.title, request.directory, request.filter);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
      // A name typed without an extension gets the chosen filter's, before the dialog asks
      // about replacing an existing file, so the question and the file saved agree.
      dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                       [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
      if (dialog.exec() != QDialog::Accepted) return FileDialogResult::chosen(QString());
      return FileDialogResult::chosen(dialog.selectedFiles().value(0));
    }
    case FileDialogMode::Folder:
      return FileDialogResult::chosen(QFileDialog::getExistingDirectory(parent, request.title, request.directory));
  }
  return FileDialogResult::chosen(QString());
}

QString FilterSuffix(const QString& filter) {
  static const QRegularExpression firstPattern(QStringLiteral("\\(\\s*\\*\\.([^\\s*?\\[\\].)]+)[\\s)]"));
  return firstPattern.match(filter).captured(1);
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
