/*
 * The browser's main window: a frameless widget with a title bar (tab strip, new-tab and window
 * buttons), a tool bar (navigation buttons, address field, download, theme and menu buttons) and a
 * page area that embeds the engine's pages. Construction loads settings, style and language first,
 * then initUI builds the widgets and the collaborators in order: zoom, tabs, address field,
 * page-event router and theme switcher, each taking the ones before it. initConnections then wires
 * buttons and actions to them. The engine's callbacks are thin forwards: tab lifecycle goes to the
 * TabController, page events to the PageEventRouter. The destructor tears things down in a fixed
 * order of its own.
 */
#include "applications/client/panora/window/browser_view_impl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <cstdlib>

#include "applications/client/panora/address_field/address_edit.h"
#include "applications/client/panora/address_field/address_field_controller.h"
#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "applications/client/built_in_pages/built_in_pages.h"
#include "applications/client/panora/settings/clear_cache_callback.h"
#include "applications/client/panora/window/embed_window.h"
#include "applications/client/panora/dialogs/message_dialog.h"
#include "applications/client/panora/page_events/page_event_router.h"
#include "applications/client/panora/panora.h"
#include "applications/client/panora/sign_in/portal_sign_in.h"
#include "applications/client/panora/page_events/sanitize_filename.h"
#include "applications/client/panora/settings/settings.h"
#include "applications/client/panora/settings/settings_items_json.h"
#include "applications/client/panora/tabs/tab_controller.h"
#include "applications/client/panora/tabs/tab_record.h"
#include "applications/client/panora/settings/theme_switcher.h"
#include "applications/client/panora/settings/translator.h"
#include "applications/client/panora/zoom/zoom_controller.h"
#include "base/deployment_settings.h"
#include "platform/cef_key_event.h"
#include "platform/cef_process.h"
#include "platform/key_event_translation.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The full layout takes the middle three quarters of the desktop.
QRect fullLayoutGeometry() {
  const QRect desktop = QApplication::desktop()->geometry();
  const int w = desktop.width();
  const int h = desktop.height();
  // On a 1920x1080 desktop this gives x 240, y 135, width 1440 and height 810.
  return QRect(w / 8, h / 8, (3 * w) / 4, (3 * h) / 4);
}

// The object name lets the style sheet pick the button out; the tip is translated once, when the
// button is made.
QPushButton* makeButton(const char* objectName, const char* tipKey, QWidget* parent, bool flat) {
  auto* button = new QPushButton(parent);
  button->setObjectName(objectName);
  button->setToolTip(Translator::getInstance()->Translate(tipKey));
  button->setFlat(flat);
  return button;
}

// A key pressed inside a page is one of the window's single-key shortcuts.
bool isShortcut(const CefKeyEvent& event, const QKeySequence& shortcut) {
  // Only raw key-down events and sequences of exactly one key combination can match.
  if (event.type != KEYEVENT_RAWKEYDOWN || shortcut.count() != 1) return false;
  const auto modifiers = static_cast<Qt::KeyboardModifiers>(shortcut[0] & Qt::KeyboardModifierMask);
  // A sequence element packs modifiers and key into one int; for Ctrl+T the mask splits it into
  // ControlModifier and Key_T.
  const int key = shortcut[0] & ~Qt::KeyboardModifierMask;
  const uint32_t held =
      EVENTFLAG_SHIFT_DOWN | EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN | EVENTFLAG_COMMAND_DOWN;
  return event.windows_key_code == vesk::windowsKeyCode(key, modifiers) &&
         (event.modifiers & held) == vesk::eventFlags(modifiers, false);
}

}  // namespace

// Widgets here are owned by their Qt parents; the menu, actions, settings and collaborators are
// owned through unique_ptr, and the page area by the destructor.
class BrowserViewImplPrivate {
 public:
  QFrame* titleBar = nullptr;
  QFrame* toolBar = nullptr;
  QPushButton* backButton = nullptr;
  QPushButton* forwardButton = nullptr;
  QPushButton* reloadButton = nullptr;
  QPushButton* homeButton = nullptr;
  QPushButton* downloadButton = nullptr;
  QPushButton* themeButton = nullptr;
  QPushButton* menuButton = nullptr;
  AddressEdit* addressEdit = nullptr;
  QPushButton* newTabButton = nullptr;
  // The menu and its entries have no Qt parent; they live as long as the window.
  std::unique_ptr<QMenu> menu;
  std::unique_ptr<QAction> newTabAction;
  std::unique_ptr<QAction> printAction;
  std::unique_ptr<QAction> downloadAction;
  std::unique_ptr<QAction> cacheAction;
  std::unique_ptr<QAction> settingsAction;
  std::unique_ptr<QAction> aboutAction;
  std::unique_ptr<QAction> exitAction;
  BrowserTabBar* tabBar = nullptr;
  // Deleted by hand in the destructor, which nulls this first.
  EmbedWindow* embedWindow = nullptr;
  QWidget* container = nullptr;
  BrowserContext* context = nullptr;
  std::unique_ptr<Settings> settings;
  // The collaborators the window delegates to, in the order they are made.
  std::unique_ptr<ZoomController> zoom;
  std::unique_ptr<TabController> tabs;
  std::unique_ptr<AddressFieldController> address;
  std::unique_ptr<PageEventRouter> pageEvents;
  std::unique_ptr<ThemeSwitcher> theme;
  // Made by the first cache clear and handed to every later one.
  scoped_refptr<ClearCacheCallback> clearCacheCallback;
};

BrowserViewImpl::BrowserViewImpl(BrowserContext* context, QWidget* parent)
    : FramelessWidget(parent), d(std::make_unique<BrowserViewImplPrivate>()) {
  setContentsMargins(2, 2, 2, 2);
  setObjectName(QStringLiteral("browser_view"));
  setGeometry(fullLayoutGeometry());
  d->context = context;
  // Settings, style and language come before initUI because every button and action translates its
  // text as it is made.
  d->settings = std::make_unique<Settings>();
  d->settings->InitStyle();
  Translator::getInstance()->SetLanguage(d->settings->GetLanguage());
  initUI();
  // Must follow initUI: it connects to the widgets and collaborators that initUI creates.
  initConnections();
}

BrowserViewImpl::~BrowserViewImpl() {
  // The field loses its focus while the widgets go, after the window's state has gone.
  d->pageEvents.reset();
  d->address.reset();
  // The page area goes first, before the widgets that embed it.
  EmbedWindow* embedWindow = d->embedWindow;
  // Cleared before the delete so fitCurrentPage, which returns early on a null page area, no
  // longer reaches it.
  d->embedWindow = nullptr;
  delete embedWindow;
  d->clearCacheCallback = nullptr;
  // The tab controller goes after the page area it draws into, and before the remaining members go
  // with d.
  d->tabs.reset();
  d.reset();
}

void BrowserViewImpl::initUI() {
  Translator* translator = Translator::getInstance();

  d->tabBar = new BrowserTabBar(this);
  d->tabBar->setObjectName(QStringLiteral("browser_tab_bar"));

  d->newTabButton = makeButton("newtab_button", "BROWSER_VIEW_BTN_NEWTAB", this, true);
  connect(d->newTabButton, &QPushButton::clicked, this,
          [this] { d->tabs->addTab(d->settings->GetHomePage().toStdWString()); });

  QPushButton* minimizeButton = makeButton("minimize_button", "BROWSER_VIEW_BTN_MIN", this, false);
  QPushButton* maximizeButton = makeButton("maximize_button", "BROWSER_VIEW_BTN_MAX", this, false);
  QPushButton* closeButton = makeButton("close_button", "BROWSER_VIEW_BTN_CLOSE", this, false);
  connect(minimizeButton, &QPushButton::clicked, this, &QWidget::showMinimized);
  connect(maximizeButton, &QPushButton::clicked, this,
          [this] { isMaximized() ? showNormal() : showMaximized(); });
  // Goes through closeEvent, which may keep the window open while its pages close.
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  d->titleBar = new QFrame(this);
  d->titleBar->setObjectName(QStringLiteral("title_bar"));
  d->titleBar->setContentsMargins(0, 4, 0, 0);
  auto* titleLayout = new QHBoxLayout(d->titleBar);
  titleLayout->setObjectName(QStringLiteral("title_bar_layout"));
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->addSpacing(4);
  titleLayout->addWidget(d->tabBar);
  titleLayout->addWidget(d->newTabButton);
  titleLayout->addStretch();
  titleLayout->addWidget(minimizeButton);
  titleLayout->addWidget(maximizeButton);
  titleLayout->addWidget(closeButton);
  titleLayout->addSpacing(4);
  setDragWidget(d->titleBar);

  // These start without a parent; adding them to the tool bar's layout below makes the tool bar
  // their parent.
  d->backButton = makeButton("back_button", "BROWSER_VIEW_BTN_GOBACK", nullptr, true);
  d->forwardButton = makeButton("forward_button", "BROWSER_VIEW_BTN_GOFORWARD", nullptr, true);
  d->reloadButton = makeButton("reload_button", "BROWSER_VIEW_BTN_RELOAD", nullptr, true);
  d->homeButton = makeButton("home_button", "BROWSER_VIEW_BTN_HOME", nullptr, true);
  d->addressEdit = new AddressEdit();
  d->addressEdit->setObjectName(QStringLiteral("address_edit"));
  d->downloadButton = makeButton("download_button", "BROWSER_VIEW_BTN_DOWNLOAD", nullptr, true);
  d->themeButton = makeButton("theme_button", "BROWSER_VIEW_BTN_THEME", nullptr, true);
  d->menuButton = makeButton("menu_button", "BROWSER_VIEW_BTN_MENU", nullptr, true);

  auto makeAction = [translator](const char* key) {
    return std::make_unique<QAction>(translator->Translate(key));
  };
  d->newTabAction = makeAction("BROWSER_VIEW_ACTION_NEWTAB");
  d->newTabAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_T));
  d->printAction = makeAction("BROWSER_VIEW_ACTION_PRINT");
  // Made here because the menu below needs its row; the lambda reads d->tabs only when called, and
  // tabs exists only from further down in initUI, so it must not run before then.
  d->zoom = std::make_unique<ZoomController>(
      d->context, d->settings.get(), [this] { return d->tabs->currentPage(); });
  d->downloadAction = makeAction("BROWSER_VIEW_ACTION_DOWNLOAD");
  d->cacheAction = makeAction("BROWSER_VIEW_ACTION_CACHE");
  d->settingsAction = makeAction("BROWSER_VIEW_ACTION_SETTING");
  d->aboutAction = makeAction("BROWSER_VIEW_ACTION_ABOUT");
  d->exitAction = makeAction("BROWSER_VIEW_ACTION_EXIT");
  // Ctrl+Q runs the exit action, which quits the whole application rather than closing this
  // window.
  d->exitAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));

  d->menu = std::make_unique<QMenu>();
  d->menu->addAction(d->newTabAction.get());
  d->menu->addAction(d->printAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->zoom->menuRow());
  d->menu->addSeparator();
  d->menu->addAction(d->downloadAction.get());
  d->menu->addAction(d->cacheAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->settingsAction.get());
  d->menu->addAction(d->aboutAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->exitAction.get());
  // Clicking the menu button pops this menu.
  d->menuButton->setMenu(d->menu.get());
  // The shortcuts work while the menu is closed too.
  addAction(d->newTabAction.get());
  addAction(d->exitAction.get());

  d->toolBar = new QFrame(this);
  d->toolBar->setObjectName(QStringLiteral("tool_bar"));
  d->toolBar->setContentsMargins(10, 0, 10, 0);
  auto* toolLayout = new QHBoxLayout(d->toolBar);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  toolLayout->addWidget(d->backButton);
  toolLayout->addWidget(d->forwardButton);
  toolLayout->addWidget(d->reloadButton);
  toolLayout->addSpacing(10);
  toolLayout->addWidget(d->homeButton);
  toolLayout->addSpacing(10);
  toolLayout->addWidget(d->addressEdit);
  toolLayout->addWidget(d->downloadButton);
  toolLayout->addWidget(d->themeButton);
  toolLayout->addWidget(d->menuButton);

  // Must come before the tab controller, which is handed the page area, and before the layout
  // below adds its container.
  initPageArea();
  d->tabs = std::make_unique<TabController>(d->context, this, d->tabBar, d->embedWindow);
  d->address = std::make_unique<AddressFieldController>(d->context, d->addressEdit, d->tabs.get());
  // The router reaches tabs, the address field and zoom, so it is made after all three.
  d->pageEvents = std::make_unique<PageEventRouter>(this, d->tabs.get(), d->address.get(),
                                                    d->zoom.get());
  d->theme = std::make_unique<ThemeSwitcher>(d->context, d->settings.get(), d->tabs.get(),
                                             d->themeButton);

  auto* pageLayout = new QHBoxLayout();
  pageLayout->setObjectName(QStringLiteral("browser_layout"));
  // A page's native window takes every press over it: inside the window's 1 px margin it keeps
  // off the resize band of the left edge (three columns) and of the right and bottom edges (two).
  pageLayout->setContentsMargins(2, 0, 1, 1);
  pageLayout->addWidget(d->container);

  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);
  // Top to bottom: title bar, tool bar, then the pages.
  mainLayout->addWidget(d->titleBar);
  mainLayout->addWidget(d->toolBar);
  mainLayout->addLayout(pageLayout);

  // The window is visible before initConnections runs.
  show();
}

void BrowserViewImpl::initPageArea() {
  d->embedWindow = new EmbedWindow();
  d->embedWindow->setFlags(Qt::FramelessWindowHint);
  // Creating it now gives the page area a native handle at once, which GetContanierHandle reports.
  d->embedWindow->create();
  // Chosen once, as the window's interface fixes it: the colour shows only until a tab's page
  // covers the area, so a later theme switch leaves it as it is.
  const bool light = d->settings->GetTheme() == QLatin1String("light");
  d->embedWindow->SetBackgroundColor(light ? QColor(Qt::white) : QColor(79, 79, 79));
  // The container widget lets the native page area sit in the window's widget layout.
  d->container = QWidget::createWindowContainer(d->embedWindow, this);
  // The X focus passes through the area on its way into a page, and may land after the user has
  // clicked into the address field: the container would take the focus from the window's widgets
  // each time (a click into a page ends the field's editing by itself). Named by strings, against
  // the house rule, because the container's slot is private to Qt: no pointer to it can be taken.
  QObject::disconnect(qApp, SIGNAL(focusWindowChanged(QWindow*)), d->container,
                      SLOT(focusWindowChanged(QWindow*)));
  // The page area takes whatever room the bars leave.
  d->container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The area settles after the window's own resize (margins, layout): the page follows it.
  connect(d->embedWindow, &QWindow::widthChanged, this, &BrowserViewImpl::fitCurrentPage);
  connect(d->embedWindow, &QWindow::heightChanged, this, &BrowserViewImpl::fitCurrentPage);
}

// Builds a callable that looks up the tab in front each time it runs; with tab 7 in front, the
// back button calls context->GoBack(7), and with no tab in front it does nothing.
std::function<void()> BrowserViewImpl::onCurrentPage(void (BrowserContext::*command)(int)) {
  return [this, command] {
    if (const std::optional<int> page = d->tabs->currentPage()) (d->context->*command)(*page);
  };
}

void BrowserViewImpl::initConnections() {
  connect(d->pageEvents.get(), &PageEventRouter::fullScreenRequested, this,
          [this](bool fullScreen) { fullScreen ? showFullScreen() : showNormal(); });
  // Like the close button, this passes through closeEvent.
  connect(d->pageEvents.get(), &PageEventRouter::closeRequested, this, &QWidget::close);
  connect(d->backButton, &QPushButton::clicked, this, onCurrentPage(&BrowserContext::GoBack));
  connect(d->forwardButton, &QPushButton::clicked, this, onCurrentPage(&BrowserContext::GoForward));
  connect(d->reloadButton, &QPushButton::clicked, this, onCurrentPage(&BrowserContext::ReLoad));
  connect(d->homeButton, &QPushButton::clicked, this,
          [this] { LoadUrl(d->settings->GetHomePage().toStdWString()); });
  connect(d->themeButton, &QPushButton::clicked, this, [this] { d->theme->switchTheme(); });
  connect(d->downloadButton, &QPushButton::clicked, this,
          [this] { d->tabs->openBuiltInPage(built_in_pages::kDownloads); });
  // Refreshes the zoom row every time the menu is about to open.
  connect(d->menu.get(), &QMenu::aboutToShow, d->zoom.get(), &ZoomController::refresh);
  connect(d->newTabAction.get(), &QAction::triggered, this,
          [this] { d->tabs->addTab(d->settings->GetHomePage().toStdWString()); });
  connect(d->printAction.get(), &QAction::triggered, this,
          onCurrentPage(&BrowserContext::PrintPage));
  connect(d->downloadAction.get(), &QAction::triggered, this,
          [this] { d->tabs->openBuiltInPage(built_in_pages::kDownloads); });
  connect(d->settingsAction.get(), &QAction::triggered, this,
          [this] { d->tabs->openBuiltInPage(built_in_pages::kSettings); });
  connect(d->exitAction.get(), &QAction::triggered, this, [this] { d->context->QuitApplication(); });
  connect(d->cacheAction.get(), &QAction::triggered, this, [this] {
    // Made on the first clear only; every later clear passes the same object.
    if (!d->clearCacheCallback) d->clearCacheCallback = new ClearCacheCallback;
    d->context->ClearCache(d->clearCacheCallback);
  });
  connect(d->aboutAction.get(), &QAction::triggered, this, [this] {
    Translator* translator = Translator::getInstance();
    int result = 0;
    MessageDialog about(&result, translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_ABOUT_TITLE"),
                        translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_ABOUT_CONTENT"), this);
    // Modal; the result is not read for the about box.
    about.exec();
  });
}

BrowserContext* BrowserViewImpl::getBrowserContext() const { return d->context; }

void BrowserViewImpl::setTitle(const std::wstring& title) {
  setWindowTitle(QString::fromStdWString(title));
}

// ---- Qt event handlers ----

void BrowserViewImpl::paintEvent(QPaintEvent* event) {
  // Drawing PE_Widget with the widget's style option is what lets a style sheet paint the
  // background of a custom QWidget subclass.
  FramelessWidget::paintEvent(event);
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void BrowserViewImpl::resizeEvent(QResizeEvent* event) {
  FramelessWidget::resizeEvent(event);
  // With the page layout's margins this keeps the page, which takes every press, off the resize
  // band. The first resize comes before the first show, so construction's 2 px never shows.
  setContentsMargins(1, 1, 1, 1);
  fitCurrentPage();
  // Polishing the tab bar again makes it measure its tabs from the window's settled width: without
  // it, tabs shrunk with the window keep a width from during the resize.
  setStyleSheet(QStringLiteral("QTabBar{}"));
}

// Asks the engine to redraw the tab in front over the page area's whole deviceSize, so the page
// follows every resize; with no page area or no tab in front, nothing happens.
void BrowserViewImpl::fitCurrentPage() {
  if (!d->embedWindow) return;
  const std::optional<int> page = d->tabs->currentPage();
  if (!page) return;
  const QSize area = d->embedWindow->deviceSize();
  d->context->InvalidateView(*page, 0, 0, area.width(), area.height());
}

// Reached only while one of the window's widgets has the keyboard; keys pressed inside a page come
// through OnKeyboardEmitted. Bare F5 reloads, bare F11 goes full screen, bare Escape returns to
// normal, and Ctrl+F11 closes the window; every key is still passed on to the base class.
void BrowserViewImpl::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_F5:
        onCurrentPage(&BrowserContext::ReLoad)();
        break;
      case Qt::Key_F11:
        showFullScreen();
        break;
      case Qt::Key_Escape:
        showNormal();
        break;
      default:
        break;
    }
  } else if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_F11) {
    close();
  }
  FramelessWidget::keyPressEvent(event);
}

void BrowserViewImpl::closeEvent(QCloseEvent* event) {
  // With no tabs left the window really closes; this is the path the final close takes.
  if (d->tabs->empty()) {
    event->accept();
    return;
  }
  // The context can veto the close outright.
  if (!d->context->MayCloseView(winId())) {
    event->ignore();
    return;
  }
  // The window goes once the engine has closed every page.
  event->ignore();
  // Each tab's page is asked in turn. Once the last tab goes, the controller closes the window
  // again, and this time the empty check above accepts.
  d->tabs->closeAllTabs();
}

// ---- Identity ----

void BrowserViewImpl::OnCloseView() { close(); }

// count fills %1 of the translated question. Only a result of 1 means quit; result stays 0 unless
// the dialog writes it.
bool BrowserViewImpl::ConfirmQuitWithDownloads(int count) {
  Translator* translator = Translator::getInstance();
  int result = 0;
  MessageDialog question(
      &result, translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_QUIT_TITLE"),
      translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_QUIT_CONTENT").arg(count),
      translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_QUIT_BTN_YES"),
      translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_QUIT_BTN_NO"), this);
  question.exec();
  return result == 1;
}

unsigned long BrowserViewImpl::GetViewHandle() { return winId(); }

// The native handle of the page area, not of the whole window.
unsigned long BrowserViewImpl::GetContanierHandle() { return d->embedWindow->winId(); }

// ---- Tabs ----

bool BrowserViewImpl::addTab(const std::wstring& url) {
  // Always true: the request is only made here, and the tab appears later in pageCreated.
  d->tabs->addTab(url);
  return true;
}

void BrowserViewImpl::selectTab(int index) { d->tabs->selectTab(index); }

void BrowserViewImpl::sortTopTab() { d->tabs->sortTopTab(); }

void BrowserViewImpl::closeTab(int index) { d->tabs->closeTab(index); }

void BrowserViewImpl::closeAllTabs() { d->tabs->closeAllTabs(); }

void BrowserViewImpl::closePage(int id) { d->tabs->closePage(id); }

void BrowserViewImpl::detachTab(int index, unsigned long target) {
  d->tabs->detachTab(index, target);
}

// -1 when no tab holds that page.
int BrowserViewImpl::getTabbarIndexByData(int id) const { return d->tabs->indexOf(id); }

void BrowserViewImpl::OnBrowserCreated(scoped_refptr<CefBrowser> browser) {
  d->tabs->pageCreated(browser);
}

void BrowserViewImpl::OnPopupCreated(scoped_refptr<CefBrowser> browser) {
  d->tabs->popupCreated(browser);
}

void BrowserViewImpl::OnBrowserClosed(scoped_refptr<CefBrowser> browser) {
  d->tabs->pageClosed(browser);
}

void BrowserViewImpl::OnBrowserCloseRefused(scoped_refptr<CefBrowser> browser) {
  d->tabs->pageCloseRefused(browser);
}

void BrowserViewImpl::OnNewPage(scoped_refptr<CefBrowser>, const std::wstring& url) {
  // The page opens as a new tab of this window; the browser that asked for it is not used.
  d->tabs->addTab(url);
}

void BrowserViewImpl::AttachBrowser(BrowserInfo info) { d->tabs->attach(info); }

QuvRect BrowserViewImpl::GetAttachRect() { return d->tabs->attachRect(); }

// ---- Page events ----

void BrowserViewImpl::OnBrowserClosing(scoped_refptr<CefBrowser>) {}

void BrowserViewImpl::OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) {
  // Page events go to the router, which updates the tab, address field or zoom it was given.
  d->pageEvents->titleChanged(browser, title);
}

void BrowserViewImpl::OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  d->pageEvents->addressChanged(browser, url);
}

void BrowserViewImpl::OnSetFavicon(scoped_refptr<CefBrowser> browser,
                                   scoped_refptr<CefImage> image, const CefString& iconUrl) {
  d->pageEvents->faviconChanged(browser, image, iconUrl);
}

void BrowserViewImpl::OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame>,
                                  cef_transition_type_t transition) {
  d->pageEvents->loadStarted(browser, transition);
}

void BrowserViewImpl::OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                int) {
  d->pageEvents->loadEnded(browser, frame);
}

void BrowserViewImpl::OnLoadAbandoned(scoped_refptr<CefBrowser> browser) {
  d->pageEvents->loadAbandoned(browser);
}

void BrowserViewImpl::OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) {
  d->pageEvents->fullscreenChanged(browser, fullscreen);
}

bool BrowserViewImpl::OnNavigateBlocked(scoped_refptr<CefBrowser>, const std::wstring&,
                                        const std::string&, const std::string&) {
  // Any blocked navigation sends the tab in front (or a new one) to the portal home page and
  // brings back the full layout; returning true reports it handled.
  LoadUrl(fromUtf8(base::files::DeploymentSettings::instance().portalHomeUrl()).toStdWString());
  SetWindowState(window_state::kFull);
  return true;
}

bool BrowserViewImpl::OnNewPageBlocked(scoped_refptr<CefBrowser>, const std::wstring&) {
  // Every blocked new page is reported handled, with nothing else done.
  return true;
}

bool BrowserViewImpl::OnKeyboardEmitted(scoped_refptr<CefBrowser> browser,
                                        const CefKeyEvent& event) {
  // The window's shortcuts act while a page has the keyboard too: the page is a window of its
  // own to Qt, which offers them only to the window's widgets.
  for (QAction* action : actions()) {
    // The actions here are the new-tab and exit actions added in initUI; the first whose single
    // shortcut matches fires and the key is consumed, so Ctrl+T and Ctrl+Q work inside a page.
    if (isShortcut(event, action->shortcut())) {
      action->trigger();
      return true;
    }
  }
  // Any other key goes to the router, whose answer says whether the page loses it.
  return d->pageEvents->keyPressed(browser, event);
}

void BrowserViewImpl::OnGotFocus(scoped_refptr<CefBrowser>) { d->pageEvents->pageTookFocus(); }

int BrowserViewImpl::OnSelectClientCertificate(
    scoped_refptr<CefBrowser> browser, bool, const CefString&, int,
    const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  return d->pageEvents->selectClientCertificate(browser, certificates);
}

bool BrowserViewImpl::OnJSDialog(scoped_refptr<CefBrowser> browser, const CefString& originUrl,
                                 cef_jsdialog_type_t type, const CefString& messageText,
                                 const CefString& defaultPromptText,
                                 scoped_refptr<CefJSDialogCallback> callback,
                                 bool& suppressMessage) {
  // suppressMessage is a reference, so the router's choice goes straight back to the engine.
  return d->pageEvents->runJSDialog(browser, originUrl, type, messageText, defaultPromptText,
                                    callback, suppressMessage);
}

void BrowserViewImpl::OnResetDialogState(scoped_refptr<CefBrowser> browser) {
  d->pageEvents->resetDialogs(browser);
}

bool BrowserViewImpl::OnFileDialog(scoped_refptr<CefBrowser> browser, cef_file_dialog_mode_t mode,
                                   const CefString&, const CefString& defaultFilePath,
                                   const std::vector<CefString>&,
                                   scoped_refptr<CefFileDialogCallback> callback) {
  // The dialog's title and accept filters are not passed on.
  return d->pageEvents->runFileDialog(browser, mode, defaultFilePath, callback);
}

// ---- Window services ----

void BrowserViewImpl::LoadUrl(std::wstring url) { d->tabs->load(url); }

std::wstring BrowserViewImpl::GetSaveFilePath(std::wstring suggestedName) {
  // Runs only on the engine's UI thread; any other thread prints the failed check and aborts the
  // process.
  if (!CefCurrentlyOn(TID_UI)) {
    std::fputs("Check failed: CefCurrentlyOn(TID_UI). ", stderr);
    std::abort();
  }
  const QString name = sanitizeFilename(QString::fromStdWString(suggestedName));
  const QString proposed =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name);
  const QString chosen = QFileDialog::getSaveFileName(
      this, Translator::getInstance()->Translate("BROWSER_VIEW_SAVE_DIALOG_TITLE"), proposed,
      QString());
  // A cancelled dialog returns an empty string, so an empty path goes back; a chosen path comes
  // back with the platform's separators.
  return QDir::toNativeSeparators(chosen).toStdWString();
}

void BrowserViewImpl::OpenFilePath(std::wstring path) {
  // Opens the folder that holds the file, not the file itself.
  const QString folder = QFileInfo(QString::fromStdWString(path)).absoluteDir().absolutePath();
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void BrowserViewImpl::OpenFile(std::wstring path) {
  // Hands the file to the desktop's default application for it.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdWString(path)));
}

std::string BrowserViewImpl::GetThemeName() { return d->settings->GetTheme().toStdString(); }

std::string BrowserViewImpl::GetSettingsItems() {
  // The homepage, language and theme are packed into one JSON text.
  return settingsItemsJson(d->settings->GetHomePage(), d->settings->GetLanguage(),
                           d->settings->GetTheme());
}

bool BrowserViewImpl::SetSettingsItem(std::string name, std::string value) {
  // A homepage is stored only when Settings accepts it. A language is stored as given. Any other
  // name, the theme included, returns false.
  if (name == "homepage")
    return Settings::AcceptsHomePage(fromUtf8(value)) && d->settings->SetHomePage(fromUtf8(value));
  if (name == "language") return d->settings->SetLanguage(fromUtf8(value));
  return false;
}

void BrowserViewImpl::SetWindowState(int state) {
  // Sign-in and compact hide the tab strip, new-tab button and tool bar and centre a 400 px wide
  // window: 250 tall for sign-in, 400 for compact. On 1920x1080, sign-in sits at x 760, y 415.
  if (state == window_state::kSignIn || state == window_state::kCompact) {
    d->tabBar->hide();
    d->newTabButton->hide();
    d->toolBar->hide();
    const QRect desktop = QApplication::desktop()->geometry();
    const int height = state == window_state::kSignIn ? 250 : 400;
    setGeometry((desktop.width() - 400) / 2, (desktop.height() - height) / 2, 400, height);
    return;
  }
  // Every other state shows all the bars again and restores the full layout geometry.
  d->titleBar->show();
  d->tabBar->show();
  d->newTabButton->show();
  d->toolBar->show();
  setGeometry(fullLayoutGeometry());
}

// ---- Portal sign-in ----

QString BrowserViewImpl::RMOLogin(std::wstring code) {
  // Signs in against the process-wide deployment settings; the overload below takes them from the
  // caller.
  return signInWithCode(std::move(code), base::files::DeploymentSettings::instance());
}

QString BrowserViewImpl::RMOLogin(std::wstring code,
                                  const base::files::DeploymentSettings& settings) {
  return signInWithCode(std::move(code), settings);
}

// Made without a parent, so the caller owns the window.
BrowserView* CreateBrowserView(BrowserContext* context) { return new BrowserViewImpl(context); }
