// What the window shows of an address: a host that could pass for another site's stays in its
// "xn--" form, and a user name or password never shows.
#include <gtest/gtest.h>

#include <QString>
#include <QUrl>

#include "applications/client/panora/address_field/displayed_address.h"

namespace {

TEST(DisplayedAddress, HostsReadInUnicodeOnlyWhereTheyCannotPassForAnother) {
  const struct {
    const char* what;
    const char* host;  // as typed, Unicode or ASCII
    const char* shown;
  } cases[] = {
      {"Cyrillic a among Latin", "xn--pple-43d.com", "xn--pple-43d.com"},
      {"all-Cyrillic look-alike of a Latin name", "xn--80ak6aa92e.com", "xn--80ak6aa92e.com"},
      {"Greek omicron in a Latin name", "g\u03BFogle.com", "xn--gogle-rce.com"},
      {"Latin with Cyrillic in another label", "paypal.\u0441om", "paypal.xn--om-nmc"},
      {"digits of two systems", "a\u0661\u06F2.com", "xn--a-bqc94b.com"},
      {"a character names are not written with", "apple\u2044com.net", "xn--applecom-i03d.net"},
      {"plain Latin", "example.com", "example.com"},
      {"Latin with accents", "xn--caf-dma.fr", "caf\u00E9.fr"},
      {"plain Chinese", "xn--fiq228c.xn--fiqs8s", "\u4E2D\u6587.\u4E2D\u56FD"},
      {"Japanese with Latin", "xn--abc-m63bk.jp", "abc\u3042\u3044.jp"},
      {"plain Greek", "\u03C0\u03B1\u03C1\u03AC\u03B4\u03B5\u03B9\u03B3\u03BC\u03B1.gr",
       "\u03C0\u03B1\u03C1\u03AC\u03B4\u03B5\u03B9\u03B3\u03BC\u03B1.gr"},
      {"plain Korean", "\uD55C\uAD6D.kr", "\uD55C\uAD6D.kr"},
      {"Cyrillic look-alike under a Cyrillic name", "\u0441\u043E\u0441\u043E.\u0440\u0444",
       "\u0441\u043E\u0441\u043E.\u0440\u0444"},
      {"the same look-alike under a Latin name", "\u0441\u043E\u0441\u043E.com",
       "xn--n1aahb.com"},
      {"IPv4", "127.0.0.1", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QUrl url(QStringLiteral("http://") + QString::fromUtf8(c.host) + QStringLiteral("/"));
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(displayedHost(url), QString::fromUtf8(c.shown));
    EXPECT_EQ(displayedAddress(url.toString()),
              QStringLiteral("http://") + QString::fromUtf8(c.shown) + QStringLiteral("/"));
  }
}

TEST(DisplayedAddress, UserInfoNeverShowsAndTheRestOfTheAddressStays) {
  const struct {
    const char* address;
    const char* shown;
  } cases[] = {
      {"http://victim.bank.com:secure@127.0.0.1:8080/login?next=/a#top",
       "http://127.0.0.1:8080/login?next=/a#top"},
      {"https://user@xn--pple-43d.com/", "https://xn--pple-43d.com/"},
      {"http://:pw@[::1]:81/x", "http://[::1]:81/x"},
      {"http://example.com/%E4%B8%AD?q=a", "http://example.com/\u4E2D?q=a"},
      {"about:blank", "about:blank"},
      {"chrome://settings/downloads", "chrome://settings/downloads"},
      {"data:text/plain,a@b", "data:text/plain,a@b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(displayedAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.shown));
  }
}

// An untitled page's tab is named by its address, which must read as the field shows it; a page's
// own title is its own text.
TEST(DisplayedAddress, UntitledTabsAreNamedAsTheFieldShowsTheAddress) {
  const struct {
    const char* title;
    const char* address;
    const char* shown;
  } cases[] = {
      {"127.0.0.1:81/x", "http://victim.bank.com:secure@127.0.0.1:81/x", "127.0.0.1:81/x"},
      {"xn--pple-43d.com", "http://xn--pple-43d.com/", "xn--pple-43d.com"},
      {"\u0430pple.com", "http://xn--pple-43d.com/", "xn--pple-43d.com"},
      {"caf\u00E9.fr/menu", "http://xn--caf-dma.fr/menu", "caf\u00E9.fr/menu"},
      {"\u0430pple.com", "http://127.0.0.1/", "\u0430pple.com"},
      {"Sign in", "http://u:p@127.0.0.1/", "Sign in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(displayedTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.address)),
              QString::fromUtf8(c.shown));
  }
}

}  // namespace
