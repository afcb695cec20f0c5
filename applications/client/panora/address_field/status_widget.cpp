/*
 * Draws the connection-security badge and opens the site information popup from it. UpdataStatus
 * stores an address and its SSL status, badgeType reduces the two to one BadgeType, and
 * updateDisplay turns that type, through lookOf, into an icon, a translated word, a colour, a tool
 * tip and a fixed width. A left press followed by a release inside the widget emits clicked, which
 * the constructor wires to showDomainInfo. That call fills the popup from the stored address and
 * status and places it just under the badge.
 */
#include "applications/client/panora/address_field/status_widget.h"

#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QUrl>

#include "applications/client/panora/address_field/displayed_address.h"
#include "applications/client/panora/address_field/domain_info_widget.h"
#include "applications/client/panora/settings/translator.h"
#include "platform/cef_ssl_status.h"

namespace {

// The icon's side in logical pixels; updateDisplay multiplies it by the device pixel ratio before
// rendering.
constexpr int kIconSize = 16;
// Font size in pixels, written into the text label's style sheet.
constexpr int kTextSize = 13;
// The badge's margins, icon and spacing around its text.
constexpr int kWidthBesideText = 32;

// Everything that differs between badge types: the two keys name Translator entries and may be
// null, the icon is a Qt resource path and the colour is any text QColor accepts.
struct BadgeLook {
  const char* tooltipKey;
  const char* icon;
  const char* textKey;
  const char* colour;
};

// Unknown, and any value outside the enum, falls through to the last return: a neutral icon with
// no text and no tool tip.
BadgeLook lookOf(StatusWidget::BadgeType type) {
  switch (type) {
    case StatusWidget::BuiltIn:
      return {"ADDRESS_EDIT_INNER_INFO", ":/resources/svgs/con_inner.svg", "CONNECT_STATE_INNER", "#00b2ee"};
    case StatusWidget::NotSecure:
      return {"ADDRESS_EDIT_HTTP_INFO", ":/resources/svgs/con_info.svg", "CONNECT_STATE_HTTP", "#9aa0a6"};
    case StatusWidget::Secure:
      return {"ADDRESS_EDIT_HTTPS_INFO", ":/resources/svgs/con_lock.svg", "CONNECT_STATE_HTTPS", "#007bff"};
    case StatusWidget::GmTls:
      return {"ADDRESS_EDIT_HTTPS_INFO", ":/resources/svgs/con_lock.svg", "CONNECT_STATE_GMSSL", "#007bff"};
    case StatusWidget::Warning:
      return {"ADDRESS_EDIT_HTTPS_WARING", ":/resources/svgs/con_waring.svg", "CONNECT_STATE_WARING", "#ff8800"};
    case StatusWidget::Unknown:
      break;
  }
  return {nullptr, ":/resources/svgs/con_none.svg", nullptr, "#9aa0a6"};
}

// A null key gives an empty string, so a badge without text or tool tip clears the previous one
// instead of keeping it.
QString translated(const char* key) {
  return key ? Translator::getInstance()->Translate(QString::fromLatin1(key)) : QString();
}

}  // namespace

// State behind StatusWidget: address and ssl are those of the last UpdataStatus, and type, derived
// from them, drives both the look and whether a click opens the popup.
class StatusWidgetPrivate {
 public:
  scoped_refptr<CefSSLStatus> ssl;
  QString address;
  QLabel* iconLabel = nullptr;
  QLabel* textLabel = nullptr;
  StatusWidget::BadgeType type = StatusWidget::Unknown;
  bool pressed = false;
  // Has no Qt parent, so it is a top-level window of its own, deleted through this pointer with
  // the widget.
  std::unique_ptr<DomainInfoWidget> popup;
};

StatusWidget::StatusWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<StatusWidgetPrivate>()) {
  // Made once and reused for every click; LoadData refills it each time.
  d->popup = std::make_unique<DomainInfoWidget>();
  d->popup->setObjectName(QStringLiteral("domain_info_view"));
  connect(this, &StatusWidget::clicked, this, &StatusWidget::showDomainInfo);

  d->iconLabel = new QLabel(this);
  d->iconLabel->setObjectName(QStringLiteral("status_icon_label"));
  d->textLabel = new QLabel(this);
  d->textLabel->setObjectName(QStringLiteral("status_text_label"));
  QHBoxLayout* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(4);
  layout->addWidget(d->iconLabel);
  layout->addWidget(d->textLabel);
  layout->addStretch();

  // Paints the Unknown look until the first status arrives.
  updateDisplay();
}

StatusWidget::~StatusWidget() = default;

StatusWidget::BadgeType StatusWidget::badgeType(const QString& address, CefSSLStatus* ssl) {
  // A plain prefix test: the built-in pages are all under this address.
  if (address.startsWith(QLatin1String("chrome://settings")))
    return BuiltIn;
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid())
    return Unknown;
  if (url.scheme() != QLatin1String("https"))
    return NotSecure;
  // Secure only as the engine tells it of a document it loaded over a secure connection: the
  // text of an address proves nothing, and a failed load made no secure connection.
  if (!ssl || !ssl->IsSecureConnection())
    return NotSecure;
  // A GM TLS connection keeps its badge even with mixed content.
  if (ssl->GetSSLVersion() == SSL_CONNECTION_VERSION_GMTLS)
    return GmTls;
  return ssl->GetContentStatus() != SSL_CONTENT_NORMAL_CONTENT ? Warning : Secure;
}

void StatusWidget::UpdataStatus(QString address, scoped_refptr<CefSSLStatus> ssl) {
  d->address = std::move(address);
  d->ssl = std::move(ssl);
  // The verdict is fixed here, so painting and clicks use the same type until the next update.
  d->type = badgeType(d->address, d->ssl.get());
  updateDisplay();
}

void StatusWidget::updateDisplay() {
  const BadgeLook look = lookOf(d->type);

  // Rendered at the screen's density so that the icon stays sharp at 16 logical pixels.
  const qreal ratio = devicePixelRatioF();
  // Example: at ratio 2 the pixmap is 32 by 32 device pixels, and setDevicePixelRatio makes it lay
  // out as 16 by 16.
  const int side = static_cast<int>(kIconSize * ratio);
  QPixmap icon(side, side);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  // The renderer scales the SVG to fill the whole pixmap.
  QSvgRenderer(QString::fromLatin1(look.icon)).render(&painter);
  painter.end();
  icon.setDevicePixelRatio(ratio);
  d->iconLabel->setPixmap(icon);

  const QString text = translated(look.textKey);
  d->textLabel->setText(text);
  d->textLabel->setStyleSheet(QStringLiteral("color: %1;font-size:%2px;")
                                  .arg(QColor(look.colour).name())
                                  .arg(kTextSize));
  setToolTip(translated(look.tooltipKey));
  // Fits the badge to its word: a word 40 pixels wide gives a width of 72; Unknown, with no word,
  // gives 32.
  setFixedWidth(d->textLabel->fontMetrics().horizontalAdvance(text) + kWidthBesideText);
  update();
}

void StatusWidget::showDomainInfo() {
  // Neither an unparsable address nor a built-in page has site information to show.
  if (d->type == Unknown || d->type == BuiltIn)
    return;
  // The badge's bottom-left corner in screen coordinates, so the popup opens just below it.
  const QPoint anchor = mapToGlobal(QPoint(0, height()));
  const QUrl url(d->address, QUrl::TolerantMode);
  d->popup->LoadData(displayedHost(url), url.scheme() == QLatin1String("https"), d->ssl);
  d->popup->move(anchor);
  d->popup->show();
}

void StatusWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Remembered so that the release can tell a click from the release of a press that began
    // elsewhere.
    d->pressed = true;
    update();
  }
  QWidget::mousePressEvent(event);
}

void StatusWidget::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the badge before its release is no click.
  if (d->pressed && rect().contains(event->pos()))
    emit clicked();
  // Cleared on every release, click or not.
  d->pressed = false;
  update();
  QWidget::mouseReleaseEvent(event);
}

void StatusWidget::enterEvent(QEvent* event) {
  // The hand cursor marks the badge as clickable; leaveEvent restores the default.
  setCursor(Qt::PointingHandCursor);
  update();
  QWidget::enterEvent(event);
}

void StatusWidget::leaveEvent(QEvent* event) {
  // Leaving cancels the press, so coming back and releasing over the badge gives no click.
  d->pressed = false;
  unsetCursor();
  update();
  QWidget::leaveEvent(event);
}

void StatusWidget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Lets the style sheet's background, rounded corners and hover colour show.
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
