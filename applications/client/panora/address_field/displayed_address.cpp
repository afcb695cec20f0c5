#include "applications/client/panora/address_field/displayed_address.h"

#include <unicode/uidna.h>
#include <unicode/uniset.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <QStringList>

#include <memory>

namespace {

const UChar* icuText(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

bool isAscii(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() > 0x7f) return false;
  }
  return true;
}

// The host's Unicode form by the IDNA rules; empty where the ASCII form is not valid IDNA.
QString idnaUnicode(const QString& ascii) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
      uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_UNICODE | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ,
                      &status),
      &uidna_close);
  if (U_FAILURE(status)) return QString();
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  QString unicode(ascii.size() * 4 + 16, QChar());
  const int32_t length =
      uidna_nameToUnicode(idna.get(), icuText(ascii), ascii.size(),
                          reinterpret_cast<UChar*>(unicode.data()), unicode.size(), &info, &status);
  if (U_FAILURE(status) || info.errors != 0) return QString();
  unicode.truncate(length);
  return unicode;
}

// The checker for one label: a single script, or Latin with Han and the Japanese kana, with Han
// and Bopomofo or with Han and Hangul; only the characters recommended for identifiers; no
// digits of two numbering systems; no combining mark twice in a row.
const USpoofChecker* labelChecker() {
  static const std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* made = uspoof_open(&status);
    uspoof_setChecks(made,
                     USPOOF_RESTRICTION_LEVEL | USPOOF_CHAR_LIMIT | USPOOF_MIXED_NUMBERS |
                         USPOOF_INVISIBLE,
                     &status);
    uspoof_setRestrictionLevel(made, USPOOF_HIGHLY_RESTRICTIVE);
    icu::UnicodeSet allowed(*icu::UnicodeSet::fromUSet(uspoof_getRecommendedSet(&status)));
    allowed.addAll(*icu::UnicodeSet::fromUSet(uspoof_getInclusionSet(&status)));
    uspoof_setAllowedUnicodeSet(made, &allowed, &status);
    if (U_FAILURE(status)) {
      uspoof_close(made);
      made = nullptr;
    }
    return std::unique_ptr<USpoofChecker, decltype(&uspoof_close)>(made, &uspoof_close);
  }();
  return checker.get();
}

// The ASCII text `label` may be taken for ("аррӏе" in Cyrillic for "apple"); empty where it
// looks like no ASCII text at all.
QString asciiLookAlike(const QString& label) {
  UErrorCode status = U_ZERO_ERROR;
  QString skeleton(label.size() * 4 + 16, QChar());
  const int32_t length = uspoof_getSkeleton(
      labelChecker(), 0, icuText(label), label.size(), reinterpret_cast<UChar*>(skeleton.data()),
      skeleton.size(), &status);
  if (U_FAILURE(status)) return QString();
  skeleton.truncate(length);
  return isAscii(skeleton) ? skeleton : QString();
}

// The one script `text` is written in apart from the characters every script shares; 0 (common)
// for text of several scripts or of none.
UScriptCode soleScript(const QString& text) {
  UScriptCode sole = USCRIPT_COMMON;
  for (const uint code : text.toUcs4()) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(code), &status);
    if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
    if (sole != USCRIPT_COMMON && sole != script) return USCRIPT_COMMON;
    sole = script;
  }
  return sole;
}

// A label in another script that imitates an ASCII name reads as what it is only under a
// top-level name written in that same script, where nobody expects a Latin name.
bool readsAsItIs(const QString& label, const QString& topLevel) {
  if (isAscii(label)) return true;
  const USpoofChecker* checker = labelChecker();
  if (!checker) return false;
  UErrorCode status = U_ZERO_ERROR;
  if (uspoof_check2(checker, icuText(label), label.size(), nullptr, &status) != 0 ||
      U_FAILURE(status))
    return false;
  if (asciiLookAlike(label).isEmpty()) return true;
  const UScriptCode script = soleScript(label);
  return script != USCRIPT_COMMON && script != USCRIPT_LATIN && soleScript(topLevel) == script;
}

}  // namespace

QString displayedHost(const QUrl& url) {
  const QString ascii = url.host(QUrl::EncodeUnicode);
  // IP addresses have no names to read.
  if (ascii.isEmpty() || ascii.contains(QLatin1Char(':'))) return ascii;
  const QString unicode = idnaUnicode(ascii);
  if (unicode.isEmpty()) return ascii;
  const QStringList labels = unicode.split(QLatin1Char('.'));
  const QString& topLevel = labels.last().isEmpty() && labels.size() > 1
                                ? labels.at(labels.size() - 2)
                                : labels.last();
  for (const QString& label : labels) {
    if (!readsAsItIs(label, topLevel)) return ascii;
  }
  return unicode;
}

QString displayedAddress(const QString& address) {
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid() || url.host().isEmpty()) return address;
  QString host = displayedHost(url);
  // An IPv6 address is written in brackets.
  if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
  QString shown = url.scheme() + QStringLiteral("://") + host;
  if (url.port() != -1) shown += QLatin1Char(':') + QString::number(url.port());
  return shown + url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

QString displayedTitle(const QString& title, const QString& address) {
  QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid() || url.host().isEmpty()) return title;
  url.setUserInfo(QString());
  // The address as the engine names an untitled page: no scheme, and no slash after a bare host.
  const auto unschemed = [](QString text) {
    text = text.mid(text.indexOf(QStringLiteral("//")) + 2);
    if (text.indexOf(QLatin1Char('/')) == text.size() - 1) text.chop(1);
    return text;
  };
  const QString shown = unschemed(displayedAddress(url.toString()));
  if (title != shown && title != unschemed(url.toString()) &&
      title != unschemed(url.toString(QUrl::FullyEncoded)))
    return title;
  return shown;
}
