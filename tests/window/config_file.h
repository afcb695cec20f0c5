#ifndef TESTS_WINDOW_CONFIG_FILE_H_
#define TESTS_WINDOW_CONFIG_FILE_H_

// The user's config.ini of a window test, the plain file access around it and a folder it cannot
// be written in.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

// Where a user without XDG_CONFIG_HOME keeps it.
inline QString configPath() { return QDir::homePath() + "/.config/client/config.ini"; }

inline QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

// Takes away the main thread's power to write where the file modes forbid it (tests run as root),
// so a directory without write permission is read-only for the code under test too.
class ReadOnlyDirectory {
 public:
  explicit ReadOnlyDirectory(const QString& path) : path_(QFile::encodeName(path)) {
    EXPECT_EQ(chmod(path_.constData(), 0555), 0);
    setOverride(false);
  }
  ~ReadOnlyDirectory() {
    setOverride(true);
    chmod(path_.constData(), 0755);
  }

 private:
  static void setOverride(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      const unsigned bit = 1u << capability;
      data[0].effective = on ? data[0].effective | (data[0].permitted & bit)
                             : data[0].effective & ~bit;
    }
    ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
  }

  QByteArray path_;
};

}  // namespace test

#endif  // TESTS_WINDOW_CONFIG_FILE_H_
