/*
 * Replaces each character that no file name may hold, or that changes how a name reads, with an
 * underscore, one code point at a time.
 */
#include "applications/client/panora/page_events/sanitize_filename.h"

#include <QChar>
#include <QVector>

namespace {

bool unfitForFileNames(uint code) {
  switch (code) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      break;
  }
  switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return QChar::isNonCharacter(code);
  }
}

}  // namespace

QString sanitizeFilename(const QString& name) {
  // In UCS-4 a surrogate pair is a single code point, so it is judged as one character and becomes
  // one underscore.
  QVector<uint> codes = name.toUcs4();
  for (uint& code : codes) {
    if (unfitForFileNames(code)) code = '_';
  }
  return QString::fromUcs4(codes.constData(), codes.size());
}
