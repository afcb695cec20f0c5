/*
 * Answers name queries from the three name lists given at construction, converting each Qt string
 * with toCefString.
 */
#include "platform/qtwebengine/certificates/x509_cert_principal_impl.h"
#include "platform/qtwebengine/engine/qt_text.h"

namespace vesk {

X509CertPrincipalImpl::X509CertPrincipalImpl(QStringList commonNames, QStringList organizations,
                                             QStringList organizationalUnits)
    : commonNames_(std::move(commonNames)),
      organizations_(std::move(organizations)),
      organizationalUnits_(std::move(organizationalUnits)) {}

CefString X509CertPrincipalImpl::GetDisplayName() {
  // Takes the first list whose first entry is non-empty, in the order common names, organisations,
  // units. With an empty common name and organisations ["Sales"], it gives "Sales", and it returns
  // empty when every list fails.
  for (const QStringList* names : {&commonNames_, &organizations_, &organizationalUnits_}) {
    if (!names->isEmpty() && !names->first().isEmpty())
      return toCefString(names->first());
  }
  return CefString();
}

CefString X509CertPrincipalImpl::GetCommonName() {
  // Returns only the first common name, even when it is empty, unlike GetDisplayName.
  return commonNames_.isEmpty() ? CefString() : toCefString(commonNames_.first());
}

void X509CertPrincipalImpl::GetOrganizationNames(std::vector<CefString>& names) {
  // Clears the output first, so that it holds the organisations alone.
  names.clear();
  for (const QString& name : organizations_)
    names.push_back(toCefString(name));
}

}  // namespace vesk
