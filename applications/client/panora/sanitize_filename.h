#ifndef APPLICATIONS_CLIENT_PANORA_SANITIZE_FILENAME_H_
#define APPLICATIONS_CLIENT_PANORA_SANITIZE_FILENAME_H_

#include <QString>

// A suggested download name with the characters no file name may hold replaced by "_".
QString sanitizeFilename(QString name);

#endif  // APPLICATIONS_CLIENT_PANORA_SANITIZE_FILENAME_H_
