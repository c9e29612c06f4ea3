// Replacing a file whole, and clearing away the temporary files of saves cut short: only the
// program's own temporary files go, never a user's copy, a link, a folder or the file of a save
// still writing.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <atomic>
#include <optional>
#include <thread>

#include "common/testenv.h"
#include "platform/savefile.h"

namespace {

// Runs `act` in a child process that sees `folder` mounted read-only, in a mount namespace of
// its own (and a user namespace of its own when not run as root), and returns what `act`
// returned; nothing when this machine allows no such namespace.
std::optional<QString> InReadOnlyFolder(const QString& folder, const std::function<QString()>& act) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  std::fflush(nullptr);
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(pipeEnds[0]);
    auto writeProcFile = [](const char* path, const QByteArray& text) {
      const int fd = open(path, O_WRONLY);
      const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
      if (fd >= 0) close(fd);
      return ok;
    };
    // Outside root, the child's own user namespace maps its user and group onto themselves.
    const QByteArray uidMap = QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1";
    const QByteArray gidMap = QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1";
    bool ready = uid == 0 ? unshare(CLONE_NEWNS) == 0
                          : unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                writeProcFile("/proc/self/setgroups", "deny") &&
                                writeProcFile("/proc/self/uid_map", uidMap) &&
                                writeProcFile("/proc/self/gid_map", gidMap);
    const QByteArray native = QFile::encodeName(folder);
    ready = ready && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0 &&
            mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!ready) _exit(2);
    const QByteArray answer = act().toUtf8();
    const bool sent = ::write(pipeEnds[1], answer.constData(), size_t(answer.size())) == answer.size();
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  QByteArray answer;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    answer.append(buffer, n);
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return QString::fromUtf8(answer);
}

// While alive, the file cannot be changed, renamed over or removed, even by root; false from
// set() where the file system or the missing privilege does not allow it.
class Immutable {
 public:
  bool set(const QString& path) {
    m_fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    return m_fd >= 0 && flags(FS_IMMUTABLE_FL);
  }
  ~Immutable() {
    if (m_fd < 0) return;
    flags(0);
    close(m_fd);
  }

 private:
  bool flags(int on) {
    int value = 0;
    if (ioctl(m_fd, FS_IOC_GETFLAGS, &value) != 0) return false;
    value = (value & ~FS_IMMUTABLE_FL) | on;
    return ioctl(m_fd, FS_IOC_SETFLAGS, &value) == 0;
  }
  int m_fd = -1;
};

}  // namespace

class TstSaveFile : public QObject {
  Q_OBJECT

 private slots:
  // Each row: a file that a save left, or a neighbour that is not the program's, beside the
  // file saved. A real leftover is made by a save killed while it wrote.
  void leftovers_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("name");  // "*": the leftover of a killed save of `saved`
    QTest::addColumn<QString>("kind");  // "file", "link" (to a file outside), "broken link", "folder"
    QTest::addColumn<bool>("removed");
    QTest::newRow("killed save of the portfolio") << "Portfolio.sav" << "*" << "file" << true;
    QTest::newRow("killed save of the settings") << "settings.json" << "*" << "file" << true;
    QTest::newRow("killed save of a name with blanks") << "Sample Stocks.txt" << "*" << "file" << true;
    QTest::newRow("leftover of the same form") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "file" << true;
    QTest::newRow("a user's backup") << "Portfolio.sav" << "Portfolio.sav.backup" << "file" << false;
    QTest::newRow("a user's dated copy") << "Portfolio.sav" << "Portfolio.sav.202401" << "file" << false;
    QTest::newRow("a user's settings copy") << "settings.json" << "settings.json.backup" << "file" << false;
    QTest::newRow("a user's copy of an export") << "Export.csv" << "Export.csv.before" << "file" << false;
    QTest::newRow("six letters after the name") << "Export.csv" << "Export.csv.QWERTY" << "file" << false;
    QTest::newRow("five characters") << "Export.csv" << "Export.csv.vantrel-save-Ab12C" << "file" << false;
    QTest::newRow("seven characters") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd7" << "file" << false;
    QTest::newRow("not a letter or digit") << "Export.csv" << "Export.csv.vantrel-save-Ab-2Cd" << "file" << false;
    QTest::newRow("another case of the name") << "Export.csv" << "export.csv.vantrel-save-Ab12Cd" << "file" << false;
    QTest::newRow("another file's") << "Export.csv" << "Other.csv.vantrel-save-Ab12Cd" << "file" << false;
    QTest::newRow("a leftover's length, another marker")
        << "Portfolio.sav" << "Portfolio.sav.copy-of-2024-Dec171" << "file" << false;
    QTest::newRow("a link") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "link" << false;
    QTest::newRow("a broken link") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "broken link" << false;
    QTest::newRow("a folder") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "folder" << false;
  }
  void leftovers() {
    QFETCH(QString, saved);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/" + saved, "kept\r\n");
    const QString outside = env.writeFile("outside/target", "kept\r\n");
    if (name == "*") {
      QVERIFY(testsupport::KilledWhileSaving([&] { platform::ReplaceFile(path, "new\r\n"); }));
      const QStringList left = testsupport::SaveTemporaries(path);
      QCOMPARE(left.size(), 1);
      name = left.first();
    }
    const QString entry = env.path("data/" + name);
    if (kind == "file" && name != saved && !QFileInfo::exists(entry)) env.writeFile("data/" + name, "left\r\n");
    if (kind == "link") QVERIFY(QFile::link(outside, entry));
    if (kind == "broken link") QVERIFY(QFile::link(env.path("outside/gone"), entry));
    if (kind == "folder") QVERIFY(QDir().mkpath(entry));

    QCOMPARE(platform::RemoveReplaceLeftovers(path), removed ? 1 : 0);
    QCOMPARE(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), !removed);
    QCOMPARE(testsupport::ReadFile(path), QByteArray("kept\r\n"));
    QCOMPARE(testsupport::ReadFile(outside), QByteArray("kept\r\n"));
    QVERIFY(!QFileInfo::exists(env.path("outside/gone")));
  }

  // A save through a link replaces the file it points to and keeps the link; the new file keeps
  // the old one's permissions.
  void replaceThroughALink() {
    testsupport::TestEnv env;
    const QString target = env.writeFile("outside/list.txt", "old\r\n");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = env.path("data/list.txt");
    QVERIFY(QFile::link(target, link));
    QCOMPARE(platform::ReplaceFile(link, "new\r\n"), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(testsupport::ReadFile(target), QByteArray("new\r\n"));
    QCOMPARE(QFile::permissions(target) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(testsupport::SaveTemporaries(target), QStringList());
  }

  // A replacement that cannot be completed at its last step leaves the old file and nothing else,
  // and tells the system's reason.
  void failedReplacementKeepsTheOldFile() {
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/list.txt", "old\r\n");
    QString error;
    {
      testsupport::FileSizeLimit limit(16);
      error = platform::ReplaceFile(path, QByteArray(100, 'x'));
    }
    QCOMPARE(error, qt_error_string(EFBIG));
    QCOMPARE(testsupport::ReadFile(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), QStringList{"list.txt"});
    QCOMPARE(platform::ReplaceFile(path, "new\r\n"), QString());
    QCOMPARE(testsupport::ReadFile(path), QByteArray("new\r\n"));
  }

  // Through links the save reaches the file that reading the path reaches: the folders' links
  // are followed first, and a link's ".." leaves the real folder it lies in. The new content
  // lands in that file, the leftover of a killed save is looked for beside it, and every link
  // stays a link. Each row: what stands below the test folder ("path=content" a file,
  // "path->text" a link), the path saved, and the file that then holds the new content, or the
  // reason of the failure.
  void savesThroughLinks_data() {
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QString>("error");
    const QStringList linkedFolder = {"real/deep/other=x", "real/shared/list.txt=old", "linked->real/deep",
                                      "linked/list.txt->../shared/list.txt"};
    QTest::newRow("a linked folder, '..' in the link")
        << linkedFolder + QStringList{"shared/list.txt=unrelated"} << "linked/list.txt"
        << "real/shared/list.txt" << QString();
    QTest::newRow("the same without a file of that name beside the folder's link")
        << linkedFolder << "linked/list.txt" << "real/shared/list.txt" << QString();
    QTest::newRow("a chain of links through linked folders")
        << QStringList{"real/deep/other=x", "real/shared/next.txt->../files/list.txt", "real/files/list.txt=old",
                       "files/list.txt=unrelated", "linked->real/deep", "linked/list.txt->../shared/next.txt",
                       "outer->linked"}
        << "outer/list.txt" << "real/files/list.txt" << QString();
    QTest::newRow("a link to a file not yet there")
        << QStringList{"real/deep/other=x", "real/shared/kept=x", "linked->real/deep",
                       "linked/list.txt->../shared/list.txt"}
        << "linked/list.txt" << "real/shared/list.txt" << QString();
    QTest::newRow("a loop of two links")
        << QStringList{"loop/a->b", "loop/b->a"} << "loop/a" << QString() << qt_error_string(ELOOP);
    QTest::newRow("a loop of three links")
        << QStringList{"loop/a->b", "loop/b->c", "loop/c->../loop/a"} << "loop/a" << QString()
        << qt_error_string(ELOOP);
    QTest::newRow("a folder that is not there")
        << QStringList{"real/deep/other=x", "linked->real/deep", "linked/list.txt->../gone/list.txt"}
        << "linked/list.txt" << QString() << qt_error_string(ENOENT);
  }
  void savesThroughLinks() {
    QFETCH(QStringList, tree);
    QFETCH(QString, saved);
    QFETCH(QString, replaced);
    QFETCH(QString, error);
    testsupport::TestEnv env;
    QMap<QString, QByteArray> files;  // every file of the tree with its content, and every link
    QMap<QString, QString> links;
    for (const QString& item : tree) {
      if (const qsizetype arrow = item.indexOf("->"); arrow > 0) {
        const QString link = env.path(item.left(arrow));
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(item.mid(arrow + 2), link));
        links[link] = item.mid(arrow + 2);
      } else {
        const qsizetype equals = item.indexOf('=');
        const QByteArray content = item.mid(equals + 1).toUtf8();
        files[env.writeFile(item.left(equals), content)] = content;
      }
    }
    const QString path = env.path(saved);
    QCOMPARE(platform::ReplaceFile(path, "new\r\n"), error);
    if (!replaced.isEmpty()) files[env.path(replaced)] = "new\r\n";
    for (auto file = files.cbegin(); file != files.cend(); ++file)
      QVERIFY2(testsupport::ReadFile(file.key()) == file.value(), qPrintable(file.key()));
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
      char text[4096];
      const ssize_t length = readlink(QFile::encodeName(link.key()).constData(), text, sizeof text);
      QVERIFY2(length > 0, qPrintable(link.key()));
      QCOMPARE(QString::fromUtf8(text, length), link.value());
    }
    if (replaced.isEmpty()) {
      QCOMPARE(platform::RemoveReplaceLeftovers(path), 0);
      return;
    }
    // A killed save through the same path leaves its file beside the file replaced, and the
    // clean-up through the path finds it there.
    QVERIFY(testsupport::KilledWhileSaving([&] { platform::ReplaceFile(path, "cut\r\n"); }));
    QCOMPARE(testsupport::SaveTemporaries(env.path(replaced)).size(), 1);
    QCOMPARE(platform::RemoveReplaceLeftovers(path), 1);
    QCOMPARE(testsupport::SaveTemporaries(env.path(replaced)), QStringList());
    QCOMPARE(testsupport::ReadFile(env.path(replaced)), QByteArray("new\r\n"));
  }

  // A file that may not be changed is not replaced, and the reason is the system's.
  void refusedWithTheSystemsReason_data() {
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("code");
    QTest::newRow("no write permission") << "permission" << EACCES;
    QTest::newRow("read-only file system") << "read-only" << EROFS;
    QTest::newRow("immutable file") << "immutable" << EPERM;
  }
  void refusedWithTheSystemsReason() {
    QFETCH(QString, why);
    QFETCH(int, code);
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/list.txt", "old\r\n");
    QString error;
    if (why == "permission") {
      QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
      testsupport::PermissionsBind bind;
      error = platform::ReplaceFile(path, "new\r\n");
    } else if (why == "read-only") {
      const auto answer = InReadOnlyFolder(env.dataFolder(), [&] { return platform::ReplaceFile(path, "new\r\n"); });
      if (!answer) QSKIP("No mount namespace can be made on this machine.");
      error = *answer;
    } else {
      Immutable immutable;
      if (!immutable.set(path))
        QSKIP("Files cannot be made immutable here: that needs root and a file system that allows it.");
      error = platform::ReplaceFile(path, "new\r\n");
    }
    QCOMPARE(error, qt_error_string(code));
    QCOMPARE(testsupport::ReadFile(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), QStringList{"list.txt"});
  }

  // Two copies of the program on one folder: a clean-up leaves the file of a save that the other
  // copy is still writing (the lock on it tells), and takes the leftover of a killed one.
  void cleanUpLeavesASaveStillWriting() {
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/Found.csv", "old\r\n");
    QVERIFY(testsupport::KilledWhileSaving([&] { platform::ReplaceFile(path, "cut\r\n"); }));
    const QStringList killed = testsupport::SaveTemporaries(path);
    QCOMPARE(killed.size(), 1);
    platform::SaveFile writing(path);
    QVERIFY(writing.open());
    QVERIFY(writing.write("new\r\n"));
    const QStringList both = testsupport::SaveTemporaries(path);
    QCOMPARE(both.size(), 2);

    QCOMPARE(platform::RemoveReplaceLeftovers(path), 1);
    const QStringList left = testsupport::SaveTemporaries(path);
    QCOMPARE(left.size(), 1);
    QVERIFY(!left.contains(killed.first()));
    QVERIFY2(writing.commit(), qPrintable(writing.errorString()));
    QCOMPARE(testsupport::ReadFile(path), QByteArray("new\r\n"));
    QCOMPARE(testsupport::SaveTemporaries(path), QStringList());
  }

  // An append waits while another copy of the program appends to the same file; when it then
  // fails, taking its part back keeps the line the other copy added meanwhile.
  void appendWaitsForAnotherWriter() {
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/Favorites.txt", "A\r\n");
    const int other = open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    QVERIFY(other >= 0);
    QCOMPARE(flock(other, LOCK_EX), 0);
    QString error = QStringLiteral("<not done>");
    std::atomic<bool> done = false;
    {
      testsupport::FileSizeLimit limit(10);  // room for the other copy's line, not for ours
      std::thread append([&] {
        error = platform::AppendToFile(path, "CCCCCCCCCC\r\n");
        done = true;
      });
      QThread::msleep(200);
      const bool waited = !done;
      QCOMPARE(write(other, "B\r\n", 3), ssize_t(3));
      flock(other, LOCK_UN);
      close(other);
      append.join();
      QVERIFY2(waited, "the append did not wait for the other writer");
    }
    QCOMPARE(error, qt_error_string(EFBIG));
    QCOMPARE(testsupport::ReadFile(path), QByteArray("A\r\nB\r\n"));
    QCOMPARE(platform::AppendToFile(path, "C\r\n"), QString());
    QCOMPARE(testsupport::ReadFile(path), QByteArray("A\r\nB\r\nC\r\n"));
  }
};

QTEST_GUILESS_MAIN(TstSaveFile)
#include "tst_savefile.moc"
