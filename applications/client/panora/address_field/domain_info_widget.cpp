/*
 * Builds a fixed-size popup that describes a page's connection: the host, whether the connection
 * is safe, a warning, or unsafe, and the protocol version. `LoadData` fills in all the labels each
 * time it is called, choosing the state from the scheme flag and the SSL status. All the labels
 * show plain text; the translated state texts arrive as markup carrying a colour, and
 * `showOwnText` splits that markup into words and a style-sheet colour.
 */
#include "applications/client/panora/address_field/domain_info_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "applications/client/panora/settings/translator.h"
#include "platform/cef_ssl_status.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 180;

// Creates a label with an object name but no text; `LoadData` fills in the text later.
QLabel* label(const char* name, QWidget* parent) {
  QLabel* result = new QLabel(parent);
  result->setObjectName(QString::fromLatin1(name));
  // Its fields show what a page's address and its connection say: never as markup.
  result->setTextFormat(Qt::PlainText);
  return result;
}

QFrame* divider(const char* name, QWidget* parent) {
  QFrame* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  return line;
}

// Sets 8-pixel margins on the left and right and none above or below; it returns the same layout
// so it can be used in place.
QBoxLayout* padded(QBoxLayout* layout) {
  layout->setContentsMargins(8, 0, 8, 0);
  return layout;
}

QString translated(const char* key) {
  return Translator::getInstance()->Translate(QString::fromLatin1(key));
}

// The program's own state texts come with their colour as markup; the label shows no markup, so
// it takes the words and the colour apart.
void showOwnText(QLabel* label, const char* key) {
  // This parses the markup only to read it; the label itself stays plain text.
  QTextDocument document;
  document.setHtml(translated(key));
  label->setText(document.toPlainText());
  // Takes the colour only from the first fragment of the first block, so any later colours in the
  // markup are dropped. An empty first block leaves the brush unset.
  const QTextBlock::iterator first = document.begin().begin();
  const QBrush colour = first.atEnd() ? QBrush() : first.fragment().charFormat().foreground();
  // A text without a colour clears any colour left over from an earlier state.
  label->setStyleSheet(colour.style() == Qt::NoBrush
                           ? QString()
                           : QStringLiteral("color: %1;").arg(colour.color().name()));
}

}  // namespace

class DomainInfoWidgetPrivate {
 public:
  QLabel* host = nullptr;
  QPushButton* close = nullptr;
  QFrame* hostDivider = nullptr;
  QLabel* state = nullptr;
  QLabel* info = nullptr;
  QFrame* domainDivider = nullptr;
  QLabel* certState = nullptr;
  QLabel* certInfo = nullptr;
};

DomainInfoWidget::DomainInfoWidget(QWidget* parent)
    : base::PopupWidget(parent), d(std::make_unique<DomainInfoWidgetPrivate>()) {
  setContentsMargins(0, 0, 0, 0);
  setFixedSize(kWidth, kHeight);
  initUi();
  initConnect();
}

DomainInfoWidget::~DomainInfoWidget() = default;

void DomainInfoWidget::initUi() {
  // Only the rounded border frame paints.
  setAttribute(Qt::WA_TranslucentBackground);

  QFrame* border = new QFrame(this);
  border->setObjectName(QStringLiteral("frame_domain_border"));
  border->setFixedSize(kWidth, kHeight);

  d->host = label("label_domain_host", border);
  d->close = new QPushButton(border);
  d->close->setObjectName(QStringLiteral("btn_domain_close"));
  d->close->setFixedSize(24, 24);
  QBoxLayout* hostRow = padded(new QHBoxLayout);
  hostRow->addWidget(d->host);
  hostRow->addStretch();
  hostRow->addWidget(d->close);

  d->state = label("label_domain_state", border);
  d->state->setWordWrap(true);
  d->info = label("label_domain_info", border);
  d->info->setWordWrap(true);
  QBoxLayout* stateBlock = padded(new QVBoxLayout);
  stateBlock->addWidget(d->state);
  stateBlock->addWidget(d->info);

  d->certState = label("label_cert_state", border);
  d->certInfo = label("label_cert_info", border);
  QBoxLayout* certBlock = padded(new QVBoxLayout);
  certBlock->addWidget(d->certState);
  certBlock->addWidget(d->certInfo);

  d->hostDivider = divider("divider_line_host", border);
  d->domainDivider = divider("divider_line_domain", border);

  QVBoxLayout* column = new QVBoxLayout(border);
  column->setContentsMargins(0, 0, 0, 0);
  column->addSpacing(8);
  column->addLayout(hostRow);
  column->addStretch();
  column->addWidget(d->hostDivider);
  column->addStretch();
  column->addLayout(stateBlock);
  column->addStretch();
  column->addWidget(d->domainDivider);
  column->addStretch();
  column->addLayout(certBlock);
  column->addStretch();
}

void DomainInfoWidget::initConnect() {
  connect(d->close, &QPushButton::clicked, this, &QWidget::close);
}

// Returns "UNKNOWN" for a null status and an empty string for `SSL_CONNECTION_VERSION_UNKNOWN` or
// any value without a case. `LoadData` replaces that empty result with its translated fallback
// text.
QString DomainInfoWidget::protocolName(CefSSLStatus* ssl) {
  if (!ssl)
    return QStringLiteral("UNKNOWN");
  switch (ssl->GetSSLVersion()) {
    case SSL_CONNECTION_VERSION_SSL2:
      return QStringLiteral("SSL2");
    case SSL_CONNECTION_VERSION_SSL3:
      return QStringLiteral("SSL3");
    case SSL_CONNECTION_VERSION_TLS1:
      return QStringLiteral("TLS1");
    case SSL_CONNECTION_VERSION_TLS1_1:
      return QStringLiteral("TLS1_1");
    case SSL_CONNECTION_VERSION_TLS1_2:
      return QStringLiteral("TLS1_2");
    case SSL_CONNECTION_VERSION_TLS1_3:
      return QStringLiteral("TLS1_3");
    case SSL_CONNECTION_VERSION_QUIC:
      return QStringLiteral("QUIC");
    case SSL_CONNECTION_VERSION_GMTLS:
      return QStringLiteral("SM1_1");
    case SSL_CONNECTION_VERSION_UNKNOWN:
      break;
  }
  return QString();
}

void DomainInfoWidget::LoadData(QString host, bool https, scoped_refptr<CefSSLStatus> ssl) {
  d->host->setText(host);
  // Any of three conditions counts as unsafe: the caller says the address is not https, there is
  // no status, or the status does not report a secure connection.
  if (!https || !ssl || !ssl->IsSecureConnection()) {
    showOwnText(d->state, "DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_STATE");
    d->info->setText(translated("DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_INFO"));
  } else if (ssl->GetContentStatus() != SSL_CONTENT_NORMAL_CONTENT) {
    showOwnText(d->state, "DOMAIN_INFO_LABEL_DOMAIN_WARING_STATE");
    d->info->setText(translated("DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_INFO"));
  } else {
    showOwnText(d->state, "DOMAIN_INFO_LABEL_DOMAIN_SAFE_STATE");
    d->info->setText(translated("DOMAIN_INFO_LABEL_DOMAIN_SAFE_INFO"));
  }
  d->certState->setText(translated("DOMAIN_INFO_LABEL_DOMAIN_CERT_STATE"));
  // The protocol is read even when the connection counts as unsafe, so a non-https page that has a
  // status still shows its version. The translated fallback appears only for an empty name, never
  // for a null status, which gives "UNKNOWN" instead.
  const QString protocol = protocolName(ssl.get());
  d->certInfo->setText(protocol.isEmpty() ? translated("DOMAIN_INFO_LABEL_DOMAIN_CERT_INFO") : protocol);
}
