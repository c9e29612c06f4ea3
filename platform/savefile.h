#pragma once
// Replacing a file whole, and clearing away what a replacement cut short leaves behind.
//
// The new content goes into a temporary file beside the old one, named "<name>.vantrel-save-"
// and six letters or digits: a name no user picks for a copy of their own, so that clearing
// away what a killed save left can never take a user's file. The temporary file is created
// exclusively, written out, synced and then renamed over the old file; until that rename the
// old file is untouched. A program ended in the middle leaves the temporary file, which
// RemoveReplaceLeftovers clears away later.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// A file written in pieces that replaces the file at `path` only when commit() succeeds. Links
// are followed as opening `path` follows them: the file reached is replaced, its temporary file
// is written beside it, and every link stays; a loop of links fails. The temporary file is
// locked until it is renamed, so that no clean-up takes it while it is written. Failures leave
// the old file as it was and give the system's reason in errorString().
class SaveFile {
 public:
  explicit SaveFile(const QString& path);
  ~SaveFile();  // an open file that was not committed is removed
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  bool open();
  bool write(const QByteArray& bytes);
  // Writes out what is buffered, syncs the file to the disk and renames it over the old one.
  bool commit();
  // Removes the temporary file; the old file stays.
  void cancel();

  QString errorString() const { return m_error; }

 private:
  bool flushBuffer();
  bool fail(const QString& why);
  bool failWithErrno();

  QString m_path;
  QByteArray m_target;  // the real path of the file replaced: m_path with its links followed
  QByteArray m_temporary;
  QByteArray m_buffer;
  QString m_error;
  int m_fd = -1;
  std::optional<mode_t> m_oldMode;  // the permissions of the file replaced, which the new one takes
};

// Writes `bytes` to `path`, replacing the file there only when the new one is complete. Returns
// "" on success, otherwise the reason of the failure; the old file is then as it was.
QString ReplaceFile(const QString& path, const QByteArray& bytes);

// Appends `bytes` to the file at `path`, creating it when there is none. Returns "" on success,
// otherwise the reason of the failure; what a failed append wrote is then taken back, so that
// the file is as it was before. The file is locked meanwhile: appends of other copies of the
// program wait, so that taking back a failed one never takes their lines.
QString AppendToFile(const QString& path, const QByteArray& bytes);

// Removes the temporary files that an interrupted save of `path` left beside the file it
// reaches: plain files named exactly that file's name followed by ".vantrel-save-" and six
// letters or digits, and not locked by a save that is still writing them. Links, folders and
// every other file are left alone. Returns how many were removed.
int RemoveReplaceLeftovers(const QString& path);

}  // namespace platform
