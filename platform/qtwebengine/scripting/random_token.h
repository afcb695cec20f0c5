#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_RANDOM_TOKEN_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_RANDOM_TOKEN_H_

#include <QRandomGenerator>
#include <QString>

namespace vesk {

// 128 bits from the system's generator as 32 hex digits: a key no page can guess.
inline QString randomToken() {
  QString token;
  for (int i = 0; i < 4; ++i)
    token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
  return token;
}

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_RANDOM_TOKEN_H_
