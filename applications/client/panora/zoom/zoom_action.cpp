/*
 * Builds the zoom row for a menu: a caption, a "+" button, the current step's label and a "-"
 * button. ZoomActionPrivate holds the step index into ZOOM_VALUE and the row's child widgets. A
 * click moves the index through SetZoomIndex and then emits the matching signal with the new
 * index. A direct SetZoomIndex call only clamps and relabels.
 */
#include "applications/client/panora/zoom/zoom_action.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "applications/client/panora/settings/translator.h"

const QString ZOOM_VALUE[16] = {
    QStringLiteral("25%"),  QStringLiteral("33%"),  QStringLiteral("50%"),  QStringLiteral("67%"),
    QStringLiteral("75%"),  QStringLiteral("90%"),  QStringLiteral("100%"), QStringLiteral("110%"),
    QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("175%"), QStringLiteral("200%"),
    QStringLiteral("250%"), QStringLiteral("300%"), QStringLiteral("400%"), QStringLiteral("500%"),
};

namespace {
constexpr int kDefaultIndex = 6;
// Last index of the 16-entry table; both the click guard and SetZoomIndex's clamp stop here.
constexpr int kLastIndex = 15;
}  // namespace

class ZoomActionPrivate {
 public:
  int index = kDefaultIndex;
  QLabel* caption = nullptr;
  QLabel* scale = nullptr;
  QPushButton* zoomIn = nullptr;
  QPushButton* zoomOut = nullptr;
};

ZoomAction::ZoomAction(QObject* parent)
    : QWidgetAction(parent), d(std::make_unique<ZoomActionPrivate>()) {
  Translator* translator = Translator::getInstance();
  QWidget* row = new QWidget;
  row->setObjectName(QStringLiteral("action_zoom_scale"));
  row->setContentsMargins(4, 0, 4, 0);
  row->setFixedHeight(24);

  d->caption = new QLabel(translator->Translate(QStringLiteral("ZOOM_ACTION_LABEL_ZOOM_TEXT")), row);
  d->caption->setObjectName(QStringLiteral("label_zoom_text"));
  d->scale = new QLabel(ZOOM_VALUE[kDefaultIndex], row);
  d->scale->setObjectName(QStringLiteral("label_zoom_scale"));
  d->zoomIn = new QPushButton(QStringLiteral("+"), row);
  d->zoomIn->setObjectName(QStringLiteral("btn_zoom_in"));
  d->zoomIn->setToolTip(translator->Translate(QStringLiteral("ZOOM_ACTION_BTN_ZOOM_IN")));
  d->zoomOut = new QPushButton(QStringLiteral("-"), row);
  d->zoomOut->setObjectName(QStringLiteral("btn_zoom_out"));
  d->zoomOut->setToolTip(translator->Translate(QStringLiteral("ZOOM_ACTION_BTN_ZOOM_OUT")));

  QHBoxLayout* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(d->caption);
  layout->addStretch();
  layout->addWidget(d->zoomIn);
  layout->addWidget(d->scale);
  layout->addWidget(d->zoomOut);
  // The action takes ownership of the row, and the labels and buttons are parented to it, so they
  // all go with it.
  setDefaultWidget(row);

  // At the top step a click is ignored and nothing is emitted; otherwise the signal carries the
  // index after the step, e.g. 6 becomes 7, showing "110%".
  connect(d->zoomIn, &QPushButton::clicked, this, [this] {
    if (d->index >= kLastIndex)
      return;
    SetZoomIndex(d->index + 1);
    emit zoomdIn(d->index);
  });
  // Mirrors the "+" handler: at index 0 the click is ignored, otherwise the index drops by one
  // before zoomdOut is emitted.
  connect(d->zoomOut, &QPushButton::clicked, this, [this] {
    if (d->index <= 0)
      return;
    SetZoomIndex(d->index - 1);
    emit zoomdOut(d->index);
  });
}

ZoomAction::~ZoomAction() = default;

int ZoomAction::GetZoomIndex() const {
  return d->index;
}

void ZoomAction::SetZoomIndex(int index) {
  // Out-of-range requests are pinned to the ends, e.g. 20 becomes 15 and -3 becomes 0, so the
  // table lookup below stays in bounds.
  d->index = std::clamp(index, 0, kLastIndex);
  d->scale->setText(ZOOM_VALUE[d->index]);
}
