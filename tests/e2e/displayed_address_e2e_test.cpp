// A site on 127.0.0.1 (a second one as localhost) tries to make the real program show what is
// not there: another site's address over a page it wrote itself, a user name and password in the
// address field, a download name that reads backwards, a document of its own writing at the top
// of its tab.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTest>

#include "tests/support/served_files.h"
// Last: it brings Xlib.
#include "tests/e2e/client_fixture.h"

namespace {

using test::waitUntil;

// The whole page is one button that opens the other site's page, which answers "204 No
// Content", and writes a sign-in page of its own into the new window meanwhile.
const char kOpener[] = R"HTML(<html><head><title>Opener</title></head>
<body style="margin:0"><button id="go" style="width:100vw;height:100vh;background:#2a7ae2"
onclick="const w = window.open('http://localhost:PORT/204');
w.document.write('<title>Bank Sign In</title><body style=&quot;background:#e2a72a&quot;>Password?');
w.document.close();">open</button></body></html>)HTML";

// Writes a page into its own temporary file system, tries to go there at once and offers a link
// to it over the whole page.
const char kFilesystemWriter[] = R"HTML(<html><head><title>Writer</title></head>
<body style="margin:0"><a id="own" style="display:block;width:100vw;height:100vh;
background:#2a7ae2">own page</a><script>
webkitRequestFileSystem(TEMPORARY, 4096, fs => fs.root.getFile('own.html', {create: true},
  file => file.createWriter(writer => {
    writer.onwriteend = () => {
      document.getElementById('own').href = file.toURL();
      location.href = file.toURL();
      document.title = 'Written ' + file.toURL().slice(0, 11);
    };
    writer.write(new Blob(['<title>Filesystem Page</title>'], {type: 'text/html'}));
  })), () => { document.title = 'No file system'; });
</script></body></html>)HTML";

class DisplayedAddressEndToEnd : public test::ClientFixture {
 protected:
  void SetUp() override {
    server_.route("/", test::page("Portal Start", "#2a7ae2"));
    server_.route("/login", test::page("Login", "#2ae27a"));
    server_.route("/filesystem", QByteArray(kFilesystemWriter));
    test::LocalHttpServer::Response noContent;
    noContent.status = 204;
    server_.route("/204", noContent);
    // "invoice", a right-to-left override, "txt.exe": shown as "invoiceexe.txt".
    test::LocalHttpServer::Response invoice = test::attachment("x", QByteArray("MZ"));
    invoice.headers = {{"Content-Disposition",
                        "attachment; filename*=UTF-8''invoice%E2%80%AEtxt.exe"}};
    server_.route("/invoice", invoice);
    ClientFixture::SetUp();
    server_.route("/opener", QByteArray(kOpener).replace("PORT", QByteArray::number(server_.port())));
    // Windows come and go while the test reads their properties (the save dialog).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  Window startAndWait() {
    startClient();
    const Window window = waitForOnlyWindow();
    EXPECT_NE(window, 0u) << "no window appeared";
    EXPECT_TRUE(window && waitForTitle(window, QStringLiteral("Portal Start")));
    return window;
  }

  QPoint pageCentre(Window window) const {
    const QRect frame = desktop_.geometry(window);
    return QPoint(frame.center().x(), frame.center().y() + 40);
  }

  QString local(const QString& path) const { return server_.url(path).toString(); }
};

TEST_F(DisplayedAddressEndToEnd, APopupItsOpenerWroteShowsAboutBlankNotTheAddressItAskedFor) {
  const Window window = startAndWait();
  ASSERT_TRUE(typeAddress(window, local("/opener")));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Opener")));
  // Pop-ups open only on the user's click.
  ASSERT_TRUE(activate(window) && click(pageCentre(window)));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Bank Sign In")));
  // Whatever became of the other site's load, the written page stays.
  QTest::qWait(1500);
  EXPECT_EQ(desktop_.title(window).toStdString(), "Bank Sign In");
  EXPECT_EQ(addressFieldText(window).toStdString(), "about:blank");
}

TEST_F(DisplayedAddressEndToEnd, TheFieldNeverShowsAUserNameOrPassword) {
  const Window window = startAndWait();
  const QString address =
      QStringLiteral("http://victim.bank.com:secure@127.0.0.1:%1/login").arg(server_.port());
  ASSERT_TRUE(typeAddress(window, address));
  ASSERT_TRUE(waitForTitle(window, QStringLiteral("Login")));
  EXPECT_EQ(addressFieldText(window).toStdString(), local("/login").toStdString());
}

TEST_F(DisplayedAddressEndToEnd, ADownloadNameReadingBackwardsIsSavedAndListedWithoutItsControl) {
  ASSERT_TRUE(QDir().mkpath(home_ + "/Downloads"));
  inspectPages();
  const Window window = startAndWait();
  ASSERT_TRUE(typeAddress(window, local("/invoice")));
  const Window dialog = windowTitled(QStringLiteral("File Save"));
  ASSERT_NE(dialog, 0u) << "no save question";
  ASSERT_TRUE(activate(dialog) && desktop_.xdotool({"key", "Return"}));
  const QString saved = home_ + "/Downloads/invoice_txt.exe";
  EXPECT_TRUE(waitUntil([&] { return QFileInfo(saved).size() == 2; }))
      << QDir(home_ + "/Downloads").entryList(QDir::Files).join(',').toStdString();
  ASSERT_TRUE(typeAddress(window, QStringLiteral("chrome://settings/downloads")));
  const QString names =
      "Array.from(document.querySelectorAll('#download_list .name'))"
      ".map(function (e) { return e.textContent; }).join(',')";
  EXPECT_TRUE(waitUntil([&] {
    return evaluateInPage("settings/downloads", names).toString() == "invoice_txt.exe";
  })) << evaluateInPage("settings/downloads", names).toString().toStdString();
}

TEST_F(DisplayedAddressEndToEnd, APageCannotPutAFilesystemDocumentAtTheTop) {
  const Window window = startAndWait();
  ASSERT_TRUE(typeAddress(window, local("/filesystem")));
  ASSERT_TRUE(waitUntil([&] { return desktop_.title(window).startsWith("Written"); }, 20000))
      << desktop_.title(window).toStdString();
  ASSERT_EQ(desktop_.title(window).toStdString(), "Written filesystem:");
  // Its script went there at once; the user follows its link too.
  ASSERT_TRUE(activate(window) && click(pageCentre(window)));
  QTest::qWait(3000);
  EXPECT_EQ(desktop_.title(window).toStdString(), "Written filesystem:");
  EXPECT_EQ(addressFieldText(window).toStdString(), local("/filesystem").toStdString());
}

}  // namespace
