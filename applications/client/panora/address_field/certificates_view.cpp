/*
 * Builds a modal-style chooser that lists client certificates, one row per certificate in the
 * given order, with the first row selected when there is any. The caller passes a pointer to an
 * int, and the dialog writes the chosen row index, or -1, into it when the user clicks Confirm or
 * Cancel. Either button then closes the dialog, which deletes itself because of
 * `WA_DeleteOnClose`.
 */
#include "applications/client/panora/address_field/certificates_view.h"

#include <QApplication>
#include <QBrush>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QVBoxLayout>

#include "applications/client/panora/address_field/plain_text.h"
#include "applications/client/panora/settings/translator.h"
#include "platform/cef_string.h"
#include "platform/cef_x509_cert_principal.h"

namespace {

// How much of the subject's name and of its organisation a row shows.
constexpr int kRowPartLength = 16;

// Cuts each part to `kRowPartLength` characters so that long names keep the rows short. For
// example, a 24-character name keeps its first 16 characters, followed by six spaces and the first
// 16 characters of the organisation.
QString rowText(const QString& name, const QString& organisation) {
  return name.left(kRowPartLength) + QStringLiteral("      ") + organisation.left(kRowPartLength);
}

}  // namespace

class CertificatesViewPrivate {
 public:
  QLabel* subjectLabel = nullptr;
  QLabel* nameLabel = nullptr;
  QListWidget* list = nullptr;
  QPushButton* confirmButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // Points to the caller's int. It is written only from the button handlers, so the caller must
  // keep the int alive until the dialog closes.
  int* result = nullptr;
};

CertificatesView::CertificatesView(
    const std::vector<scoped_refptr<CefX509Certificate>>& certificates, int* result,
    QWidget* parent)
    : QDialog(parent), d(std::make_unique<CertificatesViewPrivate>()) {
  Translator* translator = Translator::getInstance();
  d->result = result;

  setContentsMargins(0, 0, 0, 0);
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                   Qt::WindowContextHelpButtonHint));
  setWindowTitle(translator->Translate(QStringLiteral("CERTIFICATES_VIEW_TITLE")));
  setAttribute(Qt::WA_DeleteOnClose);

  // Sized for 96 dots per inch and scaled to the screen, centred on the desktop.
  const double scale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
  const int width = static_cast<int>(360.0 * scale);
  const int height = static_cast<int>(scale * 200.0);
  const QRect desktop = QApplication::desktop()->geometry();
  setGeometry((desktop.width() - width) / 2, (desktop.height() - height) / 2, width, height);

  d->subjectLabel =
      new QLabel(translator->Translate(QStringLiteral("CERTIFICATES_VIEW_LABEL_SUBJECT")), this);
  d->nameLabel =
      new QLabel(translator->Translate(QStringLiteral("CERTIFICATES_VIEW_LABEL_NAME")), this);

  d->list = new QListWidget(this);
  d->list->setSelectionMode(QAbstractItemView::SingleSelection);
  d->list->setResizeMode(QListView::Adjust);
  d->list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Used for any certificate whose subject lists no organisation.
  const QString unknownOrganisation =
      translator->Translate(QStringLiteral("CERTIFICATES_VIEW_ORG_NAME"));
  for (const scoped_refptr<CefX509Certificate>& certificate : certificates) {
    const CefRefPtr<CefX509CertPrincipal> subject = certificate->GetSubject();
    const QString name = QString::fromStdU16String(subject->GetDisplayName().ToString16());
    std::vector<CefString> organisations;
    subject->GetOrganizationNames(organisations);
    // Only the first listed organisation is shown.
    const QString organisation =
        organisations.empty() ? unknownOrganisation
                              : QString::fromStdU16String(organisations.front().ToString16());

    QListWidgetItem* item = new QListWidgetItem(rowText(name, organisation), d->list);
    // The tooltip is built from the whole display name, which the row may have cut to 16
    // characters.
    item->setToolTip(plainToolTip(name));
    // Leaving out `ItemIsEditable` keeps the rows from being edited in place.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    item->setForeground(QBrush(Qt::black));
  }
  // With no certificates there is no current row, so Confirm writes `currentRow()`, which is -1 in
  // that case.
  if (!certificates.empty())
    d->list->setCurrentRow(0);

  d->confirmButton =
      new QPushButton(translator->Translate(QStringLiteral("CERTIFICATES_VIEW_BTN_CONFIRM")), this);
  d->cancelButton =
      new QPushButton(translator->Translate(QStringLiteral("CERTIFICATES_VIEW_BTN_CANCEL")), this);
  connect(d->confirmButton, &QPushButton::clicked, this, [this] {
    *d->result = d->list->currentRow();
    close();
  });
  connect(d->cancelButton, &QPushButton::clicked, this, [this] {
    *d->result = -1;
    close();
  });

  // The headings sit between stretches so they spread across the width above the list columns.
  QHBoxLayout* headings = new QHBoxLayout;
  headings->setContentsMargins(0, 0, 0, 0);
  headings->addStretch();
  headings->addWidget(d->subjectLabel);
  headings->addStretch();
  headings->addWidget(d->nameLabel);
  headings->addStretch();
  QHBoxLayout* rows = new QHBoxLayout;
  rows->setContentsMargins(0, 0, 0, 0);
  rows->addWidget(d->list);
  QHBoxLayout* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(d->confirmButton);
  buttons->addWidget(d->cancelButton);
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->addLayout(headings);
  layout->addLayout(rows);
  layout->addLayout(buttons);
}

CertificatesView::~CertificatesView() = default;
