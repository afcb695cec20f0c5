// Portal sign-in: the code in the callback address, the token exchange and the permission lookup
// against a local server, time-outs, and the settings that must be present.
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <string>

#include "applications/client/panora/window/browser_view_impl.h"
#include "applications/client/panora/sign_in/portal_sign_in.h"
#include "base/deployment_settings.h"
#include "tests/support/local_http_server.h"
#include "tests/support/self_signed_server.h"
#include "tests/support/test_environment.h"

namespace {

// Client id and secret written into each deployment.ini built below; the exchange test expects
// both verbatim in the posted body, and the secret is searched for in the log to show it never
// appears there.
constexpr char kClientId[] = "4021";
constexpr char kSecret[] = "S3cr3tS3cr3tS3cr3tS3cr3tS3cr3tAb";
// Routes the local server answers; the permission path is also the prefix used to pick out lookup
// requests, whose paths carry the query string.
constexpr char kTokenPath[] = "/oauth2/token";
constexpr char kPermissionPath[] = "/api/a/v1/sdk/user/permission";

// Qt log lines written while it lives, still passed on to the test's own handler.
class LogCapture {
 public:
  // Installs the capturing handler, keeps the handler it replaced in the static previous_, then
  // empties the shared list so a capture starts with only its own lines; the destructor puts the
  // replaced handler back.
  LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); lines().clear(); }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  // A function-local static, because the handler is a plain function with no object to reach;
  // every LogCapture shares this one list, so two alive at once would mix their lines.
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }
  // Joins with newlines before searching, so the text may lie within one line or span a line
  // break.
  bool contains(const QString& text) const { return lines().join('\n').contains(text); }

 private:
  // Records the message, then forwards it to the handler saved by the constructor, so the test's
  // normal output is kept.
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    lines().append(message);
    previous_(type, context, message);
  }
  static QtMessageHandler previous_;
};
QtMessageHandler LogCapture::previous_ = nullptr;

QString httpBase(const test::LocalHttpServer& server) {
  return QStringLiteral("http://127.0.0.1:%1").arg(server.port());
}

// Deployment settings that point both services at one base address.
std::unique_ptr<base::files::DeploymentSettings> settingsFor(const QString& serviceBase,
                                                             const char* clientId = kClientId,
                                                             const char* secret = kSecret) {
  // Truncates and rewrites deployment.ini in the working directory on each call, so every test
  // reads only its own values; the fixed callback address reappears encoded as redirect_uri in the
  // token body.
  QFile file(QStringLiteral("deployment.ini"));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // An empty clientId or secret yields a key with no value, e.g. "oauth_client_secret=", which the
  // missing-setting test relies on.
  file.write("[deployment]\npassport_base_url=" + serviceBase.toUtf8() +
             "\npermission_service_url=" + serviceBase.toUtf8() +
             "\nportal_callback_url=https://portal.example.org/callback\noauth_client_id=" +
             QByteArray(clientId) + "\noauth_client_secret=" + QByteArray(secret) + "\n");
  file.close();
  return std::make_unique<base::files::DeploymentSettings>("deployment.ini");
}

// Status defaults to 200; the failure cases pass 500 or 404 with a body that would otherwise
// succeed, so only the status makes them fail.
test::LocalHttpServer::Response json(const QByteArray& body, int status = 200) {
  test::LocalHttpServer::Response response;
  response.status = status;
  response.contentType = "application/json";
  response.body = body;
  return response;
}

// Headers at once, then the body a byte every 3 s: no reply within the 2 s allowed.
test::LocalHttpServer::Response stalled() {
  // One byte per chunk, 3000 ms apart: the headers arrive but the body cannot finish inside the 2
  // s allowed, so the timeout path runs.
  test::LocalHttpServer::Response response = json("{\"result\":{}}");
  response.chunkSize = 1;
  response.chunkDelayMs = 3000;
  return response;
}

// The match is on the first key that ends in "code": in "errcode=7&code=abc" that is errcode,
// giving "7". The value is returned undecoded up to the next "&", so "a%2Bb#frag" keeps its escape
// and fragment; no key or an empty value gives "".
TEST(ExtractCodeTest, TakesTheValueOfTheFirstKeyEndingInCode) {
  const struct {
    std::wstring url;
    std::wstring code;
  } cases[] = {
      {L"https://portal.example.org/callback?code=abc&state=1", L"abc"},
      {L"https://portal.example.org/callback?state=1&code=abc", L"abc"},
      {L"https://portal.example.org/callback?state=1", L""},
      {L"https://portal.example.org/callback?state=1&code=", L""},
      {L"https://portal.example.org/callback?errcode=7&code=abc", L"7"},
      {L"https://portal.example.org/callback?code=a%2Bb#frag", L"a%2Bb#frag"},
      {L"https://portal.example.org/callback?code=\u4e2d\u6587&x=1", L"\u4e2d\u6587"},
      {L"", L""},
  };
  // The streamed text narrows each wide character only for the failure message; the comparison
  // itself uses the wide strings.
  for (const auto& c : cases)
    EXPECT_EQ(extractCodeRegex(c.url), c.code) << std::string(c.url.begin(), c.url.end());
}

// A million-character value must come back whole, with "&state=1" left out.
TEST(ExtractCodeTest, LongAddressGivesTheWholeCode) {
  const std::wstring code(1000000, L'x');
  EXPECT_EQ(extractCodeRegex(L"https://portal.example.org/callback?code=" + code + L"&state=1"),
            code);
}

// The code mixes reserved characters, a space and a CJK character: each is percent-encoded in the
// form body (space as %20, the CJK character as its three UTF-8 bytes), and the five fields come
// in a fixed order.
TEST(VarkonIdTest, PostsTheFormFieldsEncodedInOrderAndNeverLogsTheSecret) {
  test::LocalHttpServer server;
  server.route(kTokenPath, json(R"({"userInfo":"{\"varkonId\":\"u-1001\"}"})"));
  ASSERT_TRUE(server.start());
  const auto settings = settingsFor(httpBase(server));
  LogCapture log;

  // The passport returns userInfo as a string holding another JSON object; the id is read from
  // that inner text after parsing it.
  EXPECT_EQ(getVarkonId(L"a+b/c=d&e f\u4e2d", *settings), "u-1001");

  const auto requests = server.requests();
  // One request only: the exchange makes no second call.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, kTokenPath);
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].body,
            "client_id=4021&client_secret=S3cr3tS3cr3tS3cr3tS3cr3tS3cr3tAb"
            "&grant_type=authorization_code"
            "&redirect_uri=https%3A%2F%2Fportal.example.org%2Fcallback"
            "&code=a%2Bb%2Fc%3Dd%26e%20f%E4%B8%AD");
  // The secret goes into the request body but into no Qt log line written during the call.
  EXPECT_FALSE(log.contains(kSecret));
}

// Only a userInfo string that parses as JSON with a string varkonId yields an id. An object, a
// missing key or non-JSON text in userInfo logs the parse-failure line; a missing or numeric id, a
// non-JSON body and HTTP 500 give "" without it.
TEST(VarkonIdTest, TokenReplies) {
  const struct {
    const char* name;
    test::LocalHttpServer::Response reply;
    QString varkonId;
    bool parseErrorLogged;
  } cases[] = {
      {"user info text", json(R"({"userInfo":"{\"varkonId\":\"u-1001\"}"})"), "u-1001", false},
      {"non-ASCII id", json(u8R"({"userInfo":"{\"varkonId\":\"张三\"}"})"), u8"张三", false},
      {"user info is an object", json(R"({"userInfo":{"varkonId":"u-1001"}})"), "", true},
      {"user info missing", json(R"({"varkonId":"u-1001"})"), "", true},
      {"user info not JSON", json(R"({"userInfo":"varkonId=u-1001"})"), "", true},
      {"id missing", json(R"({"userInfo":"{\"name\":\"u\"}"})"), "", false},
      {"id not text", json(R"({"userInfo":"{\"varkonId\":1001}"})"), "", false},
      {"body not JSON", json("varkonId=u-1001"), "", false},
      {"HTTP error", json(R"({"userInfo":"{\"varkonId\":\"u-1001\"}"})", 500), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh server and settings file per case, so no case sees another's requests.
    test::LocalHttpServer server;
    server.route(kTokenPath, c.reply);
    ASSERT_TRUE(server.start());
    const auto settings = settingsFor(httpBase(server));
    LogCapture log;
    EXPECT_EQ(getVarkonId(L"abc", *settings), c.varkonId);
    EXPECT_EQ(log.contains(QStringLiteral("userInfo解析失败:")), c.parseErrorLogged);
  }
}

// With either value empty, the call returns "" before any request is sent, and the log names
// oauth_client_secret in both cases, including the one where only the id is missing, without ever
// containing the secret.
TEST(VarkonIdTest, WithoutClientIdOrSecretSendsNothingAndSaysWhy) {
  const struct {
    const char* clientId;
    const char* secret;
  } cases[] = {{kClientId, ""}, {"", kSecret}};
  for (const auto& c : cases) {
    test::LocalHttpServer server;
    server.route(kTokenPath, json(R"({"userInfo":"{\"varkonId\":\"u-1001\"}"})"));
    ASSERT_TRUE(server.start());
    const auto settings = settingsFor(httpBase(server), c.clientId, c.secret);
    LogCapture log;
    EXPECT_EQ(getVarkonId(L"abc", *settings), "");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(log.contains("oauth_client_secret")) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.contains(kSecret));
  }
}

using test::SelfSignedServer;

// SelfSignedServer presents a certificate the client does not accept; getVarkonId must give up
// before any request reaches it, leaving the count at 0.
TEST(VarkonIdTest, RefusesAPassportWhoseCertificateIsNotTrusted) {
  SelfSignedServer server;
  const auto settings = settingsFor(server.base());
  EXPECT_EQ(getVarkonId(L"abc", *settings), "");
  EXPECT_EQ(server.requests, 0);

  // The same server answers a client that waives the check, so the refusal above is the check.
  QNetworkAccessManager manager;
  // Control request on the same address with certificate errors ignored: it reaches the server and
  // completes, which ties the refusal above to the certificate check.
  QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(server.base() + kTokenPath)));
  reply->ignoreSslErrors();
  QSignalSpy finished(reply, &QNetworkReply::finished);
  // Waits up to 5 s for the reply to finish.
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_EQ(server.requests, 1);
  EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
}

// The user name holds +, space, &, = and a CJK character; each is percent-encoded into the
// userName value of a GET with an empty body.
TEST(PermissionTest, GetsTheUserNameAsAnEncodedQueryValue) {
  test::LocalHttpServer server;
  server.route(kPermissionPath, json(R"({"result":{"permission":"admin"}})"));
  ASSERT_TRUE(server.start());
  const auto settings = settingsFor(httpBase(server));

  EXPECT_EQ(getPermission(QString::fromUtf8(u8"a+b &c=张"), *settings), "admin");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path,
            QString(kPermissionPath) + "?userName=a%2Bb%20%26c%3D%E5%BC%A0");
  EXPECT_TRUE(requests[0].body.isEmpty());
}

// Only a string permission inside a result object is returned; a top-level field, a number, a
// non-object result, a non-JSON body and a 404 each give "".
TEST(PermissionTest, PermissionReplies) {
  const struct {
    const char* name;
    test::LocalHttpServer::Response reply;
    QString permission;
  } cases[] = {
      {"in result", json(R"({"result":{"permission":"admin"}})"), "admin"},
      {"top level only", json(R"({"permission":"admin"})"), ""},
      {"not text", json(R"({"result":{"permission":7}})"), ""},
      {"result not an object", json(R"({"result":"admin"})"), ""},
      {"body not JSON", json("admin"), ""},
      {"HTTP error", json(R"({"result":{"permission":"admin"}})", 404), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::LocalHttpServer server;
    server.route(kPermissionPath, c.reply);
    ASSERT_TRUE(server.start());
    // The temporary settings object lives to the end of the full expression, so it outlives the
    // call.
    EXPECT_EQ(getPermission("u-1001", *settingsFor(httpBase(server))), c.permission);
  }
}

// Both routes stall; each call returns the text "-5" rather than the "" seen for failed replies
// above, and logs "Request timeout".
TEST(SignInTimeoutTest, StalledRepliesGiveMinusFiveAndAreLogged) {
  test::LocalHttpServer server;
  server.route(kTokenPath, stalled());
  server.route(kPermissionPath, stalled());
  ASSERT_TRUE(server.start());
  const auto settings = settingsFor(httpBase(server));
  {
    // Separate scopes, so each capture holds only the lines of its own call.
    LogCapture log;
    EXPECT_EQ(getVarkonId(L"abc", *settings), "-5");
    EXPECT_TRUE(log.contains("Request timeout"));
  }
  {
    LogCapture log;
    EXPECT_EQ(getPermission("u-1001", *settings), "-5");
    EXPECT_TRUE(log.contains("Request timeout"));
  }
}

// The whole sign-in: the exchange, then the lookup for whatever non-empty id came back.
TEST(RMOLoginTest, ChainsExchangeAndLookup) {
  // Builds a reply whose userInfo is escaped JSON text, e.g. "u-1001" gives
  // {"userInfo":"{\"varkonId\":\"u-1001\"}"}.
  const auto token = [](const char* id) {
    return json("{\"userInfo\":\"{\\\"varkonId\\\":\\\"" + QByteArray(id) + "\\\"}\"}");
  };
  // Per case: replies for both routes, RMOLogin's result, the lookup's userName and a text the log
  // must contain. No id or a failed exchange gives "-1" with no lookup; an exchange that times out
  // passes "-5" on as the id to look up.
  const struct {
    const char* name;
    test::LocalHttpServer::Response tokenReply;
    test::LocalHttpServer::Response permissionReply;
    QString result;
    QString askedFor;  // the userName of the one permission request; empty: none made
    QString logged;
  } cases[] = {
      {"signed in", token("u-1001"), json(R"({"result":{"permission":"admin"}})"), "admin",
       "u-1001", "Permission:admin"},
      {"no id", json(R"({"userInfo":"{}"})"), json(R"({"result":{"permission":"admin"}})"), "-1",
       "", "Failed to get varkonId"},
      {"failed exchange", json("", 500), json(R"({"result":{"permission":"admin"}})"), "-1", "",
       "Failed to get varkonId"},
      {"exchange timed out", stalled(), json(R"({"result":{"permission":"admin"}})"), "-5", "-5",
       "Permission:admin"},
      {"lookup timed out", token("u-1001"), stalled(), "-5", "u-1001", "Permission:-5"},
      {"lookup failed", token("u-1001"), json("", 500), "", "u-1001", "Permission:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::LocalHttpServer server;
    server.route(kTokenPath, c.tokenReply);
    server.route(kPermissionPath, c.permissionReply);
    ASSERT_TRUE(server.start());
    LogCapture log;
    EXPECT_EQ(BrowserViewImpl::RMOLogin(L"abc", *settingsFor(httpBase(server))), c.result);
    QStringList lookups;
    // Keeps the userName value of each permission request: the text after "userName=", which is 9
    // characters long, still percent-encoded.
    for (const auto& request : server.requests()) {
      if (request.path.startsWith(kPermissionPath))
        lookups.append(request.path.mid(request.path.indexOf("userName=") + 9));
    }
    // An empty askedFor means no lookup was made; otherwise exactly one, for that name.
    EXPECT_EQ(lookups, c.askedFor.isEmpty() ? QStringList() : QStringList{c.askedFor});
    EXPECT_TRUE(log.contains(c.logged)) << log.lines().join('\n').toStdString();
  }
}

}  // namespace
