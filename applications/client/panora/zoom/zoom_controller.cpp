#include "applications/client/panora/zoom/zoom_controller.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/settings/settings.h"
#include "applications/client/panora/zoom/zoom_action.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"

namespace {

double labelPercent(int index) { return ZOOM_VALUE[index].chopped(1).toDouble(); }

}  // namespace

int zoomIndexForLevel(double level) {
  // The labels are the host's preset factors: the page's zoom shows as the nearest of them on
  // the engine's geometric scale, whatever steps led there.
  const double percent = 100.0 * std::pow(1.2, level);
  const int last = static_cast<int>(std::size(ZOOM_VALUE)) - 1;
  int index = 0;
  while (index < last && percent > std::sqrt(labelPercent(index) * labelPercent(index + 1)))
    ++index;
  return index;
}

class ZoomControllerPrivate {
 public:
  BrowserContext* context = nullptr;
  Settings* settings = nullptr;
  std::function<std::optional<int>()> currentPage;
  // The menu holds the row without owning it.
  ZoomAction row;

  scoped_refptr<CefBrowserHost> hostOf(int browserId) const {
    scoped_refptr<CefBrowser> browser = context->GetBrowser(browserId);
    return browser ? browser->GetHost() : nullptr;
  }
};

ZoomController::ZoomController(BrowserContext* context, Settings* settings,
                               std::function<std::optional<int>()> currentPage, QObject* parent)
    : QObject(parent), d(std::make_unique<ZoomControllerPrivate>()) {
  d->context = context;
  d->settings = settings;
  d->currentPage = std::move(currentPage);
  connect(&d->row, &ZoomAction::zoomdIn, this, [this] { step(+1); });
  connect(&d->row, &ZoomAction::zoomdOut, this, [this] { step(-1); });
}

ZoomController::~ZoomController() = default;

QAction* ZoomController::menuRow() const { return &d->row; }

void ZoomController::refresh() {
  const std::optional<int> page = d->currentPage();
  if (!page) return;
  if (scoped_refptr<CefBrowserHost> host = d->hostOf(*page))
    d->row.SetZoomIndex(zoomIndexForLevel(host->GetZoomLevel()));
}

void ZoomController::step(int delta) {
  const std::optional<int> page = d->currentPage();
  if (!page) return;
  d->context->UpdateZoom(*page, delta);
  storeLevelOf(*page);
  // The row stepped on its own; the host may have stopped elsewhere (an end, a level between
  // its steps).
  refresh();
}

void ZoomController::storeLevelOf(int browserId) {
  if (scoped_refptr<CefBrowserHost> host = d->hostOf(browserId))
    d->settings->SetZoomLevel(host->GetZoomLevel());
}

void ZoomController::applyStoredLevel(const scoped_refptr<CefBrowserHost>& host) {
  const double stored = d->settings->GetZoomLevel();
  // Written as a negated equality so that a NaN on either side counts as different.
  if (!(stored == host->GetZoomLevel())) host->SetZoomLevel(stored);
}
