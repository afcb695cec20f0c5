/*
 * Swaps each of nine reserved punctuation characters in the name for an underscore.
 */
#include "applications/client/panora/sanitize_filename.h"

#include <QRegularExpression>

QString sanitizeFilename(QString name) {
  static const QRegularExpression forbidden(R"([\\/:*?"<>|])");
  return name.replace(forbidden, QStringLiteral("_"));
}
