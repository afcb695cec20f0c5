#include "applications/client/panora/sign_in/portal_sign_in.h"

#include <QByteArray>
#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "base/deployment_settings.h"

namespace {

constexpr int kReplyTimeoutMs = 2000;
const QString kTimedOut = QStringLiteral("-5");

// Form text with every key and value percent-encoded byte by byte: QUrlQuery keeps "+", which a
// form reader takes for a space, and authorisation codes may hold one.
QByteArray formEncode(const QList<QPair<QString, QString>>& fields) {
  QByteArray form;
  for (const auto& field : fields) {
    if (!form.isEmpty())
      form += '&';
    form += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
  }
  return form;
}

// Runs a local loop until the reply finishes or the time runs out; on time-out the reply is
// aborted and the body stays empty. False only on time-out.
bool awaitReply(QNetworkReply* reply) {
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(kReplyTimeoutMs);
  loop.exec();
  if (reply->isFinished())
    return true;
  reply->abort();
  qDebug() << "Request timeout";
  return false;
}

// The reply's body as a JSON object; false for a failed request or a body that is not JSON.
bool replyObject(QNetworkReply* reply, QJsonObject* object) {
  if (reply->error() != QNetworkReply::NoError)
    return false;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
  if (error.error != QJsonParseError::NoError)
    return false;
  *object = document.object();
  return true;
}

}  // namespace

std::wstring extractCodeRegex(const std::wstring& url) {
  // A plain search: the same first match as "code=([^&]*)", without the regex engine's recursion
  // per character, which overflows the stack on addresses of some ten thousand characters.
  static const std::wstring kKey = L"code=";
  const size_t key = url.find(kKey);
  if (key == std::wstring::npos)
    return std::wstring();
  const size_t begin = key + kKey.size();
  const size_t end = url.find(L'&', begin);
  return url.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
}

QString getVarkonId(std::wstring code) {
  return getVarkonId(std::move(code), base::files::DeploymentSettings::instance());
}

QString getVarkonId(std::wstring code, const base::files::DeploymentSettings& settings) {
  if (settings.oauthClientId().empty() || settings.oauthClientSecret().empty()) {
    qDebug() << "Sign-in not configured: oauth_client_id or oauth_client_secret is empty in"
                " deployment.ini";
    return QString();
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(
      QUrl(QString::fromStdString(settings.passportBaseUrl()) + QStringLiteral("/oauth2/token")));
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/x-www-form-urlencoded"));
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::AnyProtocol);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  request.setSslConfiguration(tls);
  const QByteArray body = formEncode({
      {QStringLiteral("client_id"), QString::fromStdString(settings.oauthClientId())},
      {QStringLiteral("client_secret"), QString::fromStdString(settings.oauthClientSecret())},
      {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
      {QStringLiteral("redirect_uri"), QString::fromStdString(settings.portalCallbackUrl())},
      {QStringLiteral("code"), QString::fromStdWString(code)},
  });
  QNetworkReply* reply = manager.post(request, body);
  if (!awaitReply(reply))
    return kTimedOut;
  QJsonObject token;
  if (!replyObject(reply, &token))
    return QString();
  // The user's details arrive as JSON text inside the token reply.
  QJsonParseError error;
  const QJsonDocument userInfo =
      QJsonDocument::fromJson(token.value(QStringLiteral("userInfo")).toString().toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) {
    qDebug().noquote() << QStringLiteral("userInfo解析失败:") + error.errorString();
    return QString();
  }
  return userInfo.object().value(QStringLiteral("varkonId")).toString();
}

QString getPermission(const QString& userName) {
  return getPermission(userName, base::files::DeploymentSettings::instance());
}

QString getPermission(const QString& userName, const base::files::DeploymentSettings& settings) {
  QNetworkAccessManager manager;
  QUrl url(QString::fromStdString(settings.permissionServiceUrl()) +
           QStringLiteral("/api/a/v1/sdk/user/permission"));
  url.setQuery(QString::fromLatin1(formEncode({{QStringLiteral("userName"), userName}})));
  QNetworkReply* reply = manager.get(QNetworkRequest(url));
  if (!awaitReply(reply))
    return kTimedOut;
  QJsonObject permission;
  if (!replyObject(reply, &permission))
    return QString();
  return permission.value(QStringLiteral("result"))
      .toObject()
      .value(QStringLiteral("permission"))
      .toString();
}

QString signInWithCode(std::wstring code, const base::files::DeploymentSettings& settings) {
  const QString id = getVarkonId(std::move(code), settings);
  if (id.isEmpty()) {
    qDebug() << "Failed to get varkonId";
    return QStringLiteral("-1");
  }
  // Asked even after a timed-out exchange: the lookup then runs for the user name "-5".
  const QString permission = getPermission(id, settings);
  qDebug().noquote() << QStringLiteral("Permission:") + permission;
  return id == kTimedOut || permission == kTimedOut ? kTimedOut : permission;
}
