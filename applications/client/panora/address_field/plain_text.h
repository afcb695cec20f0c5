#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_PLAIN_TEXT_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_PLAIN_TEXT_H_

#include <QString>
#include <QTextDocument>

// A tool tip that shows text from a page, a server or a certificate as it is: Qt takes any tip
// that looks like markup for rich text, images and all, so such text goes escaped.
inline QString plainToolTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_PLAIN_TEXT_H_
