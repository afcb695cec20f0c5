#ifndef TESTS_WINDOW_CONFIG_FILE_H_
#define TESTS_WINDOW_CONFIG_FILE_H_

// The user's config.ini of a window test and the plain file access around it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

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

}  // namespace test

#endif  // TESTS_WINDOW_CONFIG_FILE_H_
