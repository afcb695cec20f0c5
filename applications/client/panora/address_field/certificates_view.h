#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_CERTIFICATES_VIEW_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_CERTIFICATES_VIEW_H_

#include <QDialog>

#include <memory>
#include <vector>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_x509_certificate.h"

class CertificatesViewPrivate;

// The chooser of a client certificate, one row per certificate in the given order. Confirm writes
// the selected row (or -1) to the caller's result, Cancel writes -1; any other close leaves the
// result alone. The dialog deletes itself when it closes.
class CertificatesView : public QDialog {
  Q_OBJECT

 public:
  CertificatesView(const std::vector<scoped_refptr<CefX509Certificate>>& certificates, int* result,
                   QWidget* parent = nullptr);
  ~CertificatesView() override;

  CertificatesView(const CertificatesView&) = delete;
  CertificatesView& operator=(const CertificatesView&) = delete;

 private:
  std::unique_ptr<CertificatesViewPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_CERTIFICATES_VIEW_H_
