/*
 * Implements the browser window: a frameless widget with a tab bar, a tool bar and a native page
 * area whose X11 window is the parent of each page's engine window. Tabs go through two stages:
 * addTab records a pending entry under a negative temporary id and asks the BrowserContext for a
 * page, and OnBrowserCreated or OnPopupCreated then turns it into a TabBundle keyed by the engine
 * browser id. d->current points at the shown bundle; selectTab shows one page and hides the
 * previous one, and when the current tab goes, sortTopTab brings forward the most recently
 * activated survivor. Pages leave through OnBrowserClosed or detachTab, and once no tab is left
 * the window asks the context to destroy it.
 */
#include "applications/client/panora/browser_view_impl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "applications/client/panora/address_edit.h"
#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/browser_tab_bar.h"
#include "applications/client/panora/clear_cache_callback.h"
#include "applications/client/panora/embed_window.h"
#include "applications/client/panora/message_dialog.h"
#include "applications/client/panora/page_dialogs.h"
#include "applications/client/panora/panora.h"
#include "applications/client/panora/settings.h"
#include "applications/client/panora/translator.h"
#include "applications/client/panora/zoom_action.h"
#include "base/deployment_settings.h"
#include "platform/cef_binary_value.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_frame.h"
#include "platform/cef_image.h"
#include "platform/cef_key_event.h"
#include "platform/cef_navigation_entry.h"
#include "platform/cef_process.h"

namespace {

// The tab's text from the moment the tab is made until its page reports a title.
const char kNewTabTitle[] = "新标签页";
const char kTabIcon[] = ":resources/svgs/tab_icon.svg";
// Matched as a substring of stored tab addresses by openBuiltInPage, so a tab already showing it
// is reused.
const wchar_t kDownloadsPage[] = L"chrome://settings/downloads";
const wchar_t kSettingsPage[] = L"chrome://settings/index";
// Clears the page's text selection when the address field takes the keyboard.
const char kFocusReleaseScript[] = "(function(){  window.getSelection().removeAllRanges();})();";
// The placeholder takes the theme name; a page without a toggleTheme function ignores the call.
const char kThemeScript[] = "(function(){ if(window.toggleTheme)window.toggleTheme('%1');})();";
// Rearranges the passport sign-in form; OnLoadEnd runs it in every frame whose address contains
// the deployment's authorize URL.
const char kPassportLayoutScript[] =
    "(function() { document.getElementsByClassName('vrk-forget')[0].style.display='none';"
    "document.getElementById('loginBtn').style.marginLeft='15%';"
    "document.getElementsByClassName('vrk-controls')[3].style.marginLeft = '-10%';})();";
// Longer addresses are shown but not kept with the tab.
const size_t kMaxStoredAddress = 5119;
// Delay before the context is asked to destroy a window left without tabs.
const int kCloseDelayMs = 10;
// Delay before LoadUrl opens a tab when the window has no current one.
const int kDeferredTabDelayMs = 100;

// Windows key codes of keys reported by a page.
const int kKeyEscape = 27;
const int kKeyF5 = 116;
const int kKeyF11 = 122;
const int kKeyF = 70;
const int kKeyW = 87;

// One tab's record, keyed in tabs by engine browser id; its fields mirror BrowserInfo so that a
// tab can be handed between windows.
struct TabBundle {
  int browserId = 0;
  unsigned long windowHandle = 0;
  scoped_refptr<CefSSLStatus> sslStatus;
  std::wstring url;
  std::wstring title;
  std::wstring faviconUrl;
  // Set one above the outgoing tab's value each time selectTab switches to this tab, so the
  // highest value marks the tab brought forward last.
  uint32_t activation = 0;
};

// A page asked for by addTab but not yet created: id is its temporary key in waiting, url the
// address the tab will record.
struct TempBundle {
  int id = 0;
  std::wstring url;
};

const base::files::DeploymentSettings& deployment() {
  return base::files::DeploymentSettings::instance();
}

// QString::fromStdString reads the bytes as UTF-8.
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Pages are sized in device pixels: a window of 800 by 600 at ratio 1.5 gives 1200 by 900. The
// origin is 0,0 because pages are placed relative to the container.
QRect scaledGeometry(const QWindow* window) {
  const qreal ratio = window->devicePixelRatio();
  return QRect(0, 0, static_cast<int>(window->width() * ratio),
               static_cast<int>(window->height() * ratio));
}

// The tool tip is translated once here, in the language set at that moment.
QPushButton* makeButton(const char* objectName, const char* tipKey, QWidget* parent, bool flat) {
  auto* button = new QPushButton(parent);
  button->setObjectName(objectName);
  button->setToolTip(Translator::getInstance()->Translate(tipKey));
  button->setFlat(flat);
  return button;
}

}  // namespace

QString addressFromInput(const QString& typed, const QString& searchHost) {
  if (typed.trimmed().isEmpty()) return QString();

  // A dotted host name whose last label has 2 to 63 letters, an optional port, then the end of the
  // input or a path, query or fragment. Compiled once and shared by every call.
  static const QRegularExpression hostName(
      R"(^(?:[a-zA-Z0-9-]{1,63}\.)*[a-zA-Z0-9-]{1,63}\.[a-zA-Z]{2,63}(:\d+)?/?($|[/?#]))",
      QRegularExpression::CaseInsensitiveOption);
  // Four dotted groups of one to three digits; the group values are not range-checked here, so
  // such text is left to QUrl's test below.
  static const QRegularExpression ipv4(R"(^(?:[0-9]{1,3}\.){3}[0-9]{1,3}(:\d+)?/?($|[/?#]))",
                                       QRegularExpression::CaseInsensitiveOption);
  // Only the full eight-group form; shortened forms with "::" do not match and go on to the scheme
  // test or the search.
  static const QRegularExpression ipv6(
      R"(^((?:[A-F0-9]{1,4}:){7}[A-F0-9]{1,4})(:\d+)?/?($|[/?#]))",
      QRegularExpression::CaseInsensitiveOption);
  // The patterns come before the scheme test: URL parsing takes "example.com:8080" for a
  // scheme "example.com" and "fe80:0:…" for a scheme "fe80", which no page could load.
  QString candidate;
  if (typed == QLatin1String("localhost") || hostName.match(typed).hasMatch() ||
      ipv4.match(typed).hasMatch()) {
    candidate = QStringLiteral("http://") + typed;
  } else {
    const QRegularExpressionMatch groups = ipv6.match(typed);
    // An IPv6 host only parses inside brackets.
    if (groups.hasMatch())
      candidate = QStringLiteral("http://[") + groups.captured(1) + QLatin1Char(']') +
                  typed.mid(groups.capturedEnd(1));
  }
  if (!candidate.isEmpty()) {
    // A candidate that QUrl rejects goes to the search; it is not tried as typed.
    if (QUrl(candidate, QUrl::TolerantMode).isValid()) return candidate;
  } else {
    const QUrl asTyped(typed, QUrl::TolerantMode);
    // A scheme is required, so a single word such as "news", which QUrl accepts as a relative
    // address, is searched instead.
    if (asTyped.isValid() && !asTyped.scheme().isEmpty()) return typed;
  }
  // Percent-encodes every UTF-8 byte except the unreserved characters.
  const QString query = QString::fromLatin1(QUrl::toPercentEncoding(typed));
  return QStringLiteral("https://") + searchHost + QStringLiteral("/s?ie=UTF-8&wd=") + query;
}

// Replaces each of the nine characters Windows forbids in file names with an underscore:
// "a/b:c?.txt" becomes "a_b_c_.txt". An empty name stays empty.
QString sanitizeFilename(QString name) {
  static const QRegularExpression forbidden(R"([\\/:*?"<>|])");
  return name.replace(forbidden, QStringLiteral("_"));
}

// Builds the JSON the settings page reads: homepage.home_page, language.items with three key and
// value pairs, language.selected and theme. The values are passed on as given, so a language
// outside the three is still reported as selected.
std::string settingsItemsJson(const QString& homePage, const QString& language,
                              const QString& theme) {
  Json::Value items;
  items["homepage"]["home_page"] = homePage.toStdString();
  const char* const languages[][2] = {
      {"zh-CN", "中文简体"}, {"zh-TW", "中文繁體"}, {"en-US", "English"}};
  for (const auto& entry : languages) {
    Json::Value item;
    item["key"] = entry[0];
    item["value"] = entry[1];
    items["language"]["items"].append(item);
  }
  items["language"]["selected"] = language.toStdString();
  items["theme"] = theme.toStdString();

  Json::StreamWriterBuilder builder;
  // Three-space indentation; emitUTF8 writes the language names as UTF-8 instead of escaping them.
  builder["indentation"] = "   ";
  builder["emitUTF8"] = true;
  // The builder opens nested objects and arrays on a line of their own; the settings page gets
  // them after the member name, as the styled writer lays them out. Text values hold no raw line
  // breaks (they are escaped), so only layout matches.
  static const QRegularExpression openerOnOwnLine(QStringLiteral(" : \n *([\\[{])"));
  QString text = QString::fromStdString(Json::writeString(builder, items));
  // Example: "homepage" : followed by a line break and an indented opening brace becomes
  // "homepage" : { on one line.
  text.replace(openerOnOwnLine, QStringLiteral(" : \\1"));
  return text.toStdString() + "\n";
}

// Maps an engine zoom level to a ZoomAction index by 2 × level + 6, truncated: level 0 gives 6,
// 0.5 gives 7, -1.75 gives 2 (2.5 truncated); levels of 5 and above give 16, levels of -3.5 and
// below give -1.
int zoomIndexForLevel(double level) {
  // Bounded first so the cast stays defined for any level the engine may report.
  return static_cast<int>(std::trunc(std::fmax(-1.0, std::fmin(16.0, 2 * level + 6))));
}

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
  std::unique_ptr<ZoomAction> zoomAction;
  std::unique_ptr<QAction> downloadAction;
  std::unique_ptr<QAction> cacheAction;
  std::unique_ptr<QAction> settingsAction;
  std::unique_ptr<QAction> aboutAction;
  std::unique_ptr<QAction> exitAction;
  BrowserTabBar* tabBar = nullptr;
  EmbedWindow* embedWindow = nullptr;
  QWidget* container = nullptr;
  // Every page the window shows, by engine browser id; the tab bar entry for a page carries the
  // same id as its data, and the two are added and removed together.
  std::unordered_map<int, std::unique_ptr<TabBundle>> tabs;
  // Pages asked for but not yet created, by temporary id.
  std::unordered_map<int, std::unique_ptr<TempBundle>> waiting;
  // Counts down, so temporary ids run -1, -2, and so on, and none is reused during the window's
  // life.
  int nextTempId = -1;
  // Points into tabs; each path that erases a bundle clears it first when it is the current one.
  TabBundle* current = nullptr;
  BrowserContext* context = nullptr;
  std::unique_ptr<Settings> settings;
  // Made by the first cache clear and handed to every later one.
  scoped_refptr<ClearCacheCallback> clearCacheCallback;

  // Null for the id of a pending or unknown page.
  TabBundle* find(int browserId) const {
    auto it = tabs.find(browserId);
    return it == tabs.end() ? nullptr : it->second.get();
  }
  bool isCurrent(int browserId) const { return current && current->browserId == browserId; }
};

// The window takes the middle three quarters of the desktop: on 1920 by 1080 it sits at 240,135
// with size 1440 by 810. Settings load the style and the language before initUI, so every
// translated text uses the stored language.
BrowserViewImpl::BrowserViewImpl(BrowserContext* context, QWidget* parent)
    : FramelessWidget(parent), d(std::make_unique<BrowserViewImplPrivate>()) {
  setContentsMargins(2, 2, 2, 2);
  setObjectName(QStringLiteral("browser_view"));
  const QRect desktop = QApplication::desktop()->geometry();
  const int w = desktop.width();
  const int h = desktop.height();
  setGeometry(w / 8, h / 8, (3 * w) / 4, (3 * h) / 4);
  d->context = context;
  d->settings = std::make_unique<Settings>();
  d->settings->InitStyle();
  Translator::getInstance()->SetLanguage(d->settings->GetLanguage());
  initUI();
  initConnections();
}

// current is cleared before tabs so that it never points into an erased bundle.
BrowserViewImpl::~BrowserViewImpl() {
  // The page area goes first, before the widgets that embed it.
  EmbedWindow* embedWindow = d->embedWindow;
  d->embedWindow = nullptr;
  delete embedWindow;
  d->clearCacheCallback = nullptr;
  d->waiting.clear();
  d->current = nullptr;
  d->tabs.clear();
  d.reset();
}

void BrowserViewImpl::initUI() {
  Translator* translator = Translator::getInstance();

  d->tabBar = new BrowserTabBar(this);
  d->tabBar->setObjectName(QStringLiteral("browser_tab_bar"));
  // tabBarClicked gives the clicked position, which selectTab turns back into a browser id through
  // the tab's data.
  connect(d->tabBar, &QTabBar::tabBarClicked, this, &BrowserViewImpl::selectTab);
  // Closing only asks the engine; the tab disappears when OnBrowserClosed reports the page gone.
  connect(d->tabBar, &QTabBar::tabCloseRequested, this, &BrowserViewImpl::closeTab);

  d->newTabButton = makeButton("newtab_button", "BROWSER_VIEW_BTN_NEWTAB", this, true);
  connect(d->newTabButton, &QPushButton::clicked, this,
          [this] { addTab(d->settings->GetHomePage().toStdWString()); });

  QPushButton* minimizeButton = makeButton("minimize_button", "BROWSER_VIEW_BTN_MIN", this, false);
  QPushButton* maximizeButton = makeButton("maximize_button", "BROWSER_VIEW_BTN_MAX", this, false);
  QPushButton* closeButton = makeButton("close_button", "BROWSER_VIEW_BTN_CLOSE", this, false);
  connect(minimizeButton, &QPushButton::clicked, this, &QWidget::showMinimized);
  connect(maximizeButton, &QPushButton::clicked, this,
          [this] { isMaximized() ? showNormal() : showMaximized(); });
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
  // The title bar, which holds the tabs, is the area that drags the frameless window.
  setDragWidget(d->titleBar);

  // Created without a parent; adding them to the tool bar's layout below makes the tool bar their
  // parent.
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
  d->zoomAction = std::make_unique<ZoomAction>();
  d->downloadAction = makeAction("BROWSER_VIEW_ACTION_DOWNLOAD");
  d->cacheAction = makeAction("BROWSER_VIEW_ACTION_CACHE");
  d->settingsAction = makeAction("BROWSER_VIEW_ACTION_SETTING");
  d->aboutAction = makeAction("BROWSER_VIEW_ACTION_ABOUT");
  d->exitAction = makeAction("BROWSER_VIEW_ACTION_EXIT");
  d->exitAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));

  // Owned through unique_ptr because it has no parent widget; the menu button shows it but does
  // not own it.
  d->menu = std::make_unique<QMenu>();
  d->menu->addAction(d->newTabAction.get());
  d->menu->addAction(d->printAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->zoomAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->downloadAction.get());
  d->menu->addAction(d->cacheAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->settingsAction.get());
  d->menu->addAction(d->aboutAction.get());
  d->menu->addSeparator();
  d->menu->addAction(d->exitAction.get());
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

  initPageArea();

  auto* pageLayout = new QHBoxLayout();
  pageLayout->setObjectName(QStringLiteral("browser_layout"));
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(d->container);

  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);
  mainLayout->addWidget(d->titleBar);
  mainLayout->addWidget(d->toolBar);
  mainLayout->addLayout(pageLayout);

  // The window shows itself at the end of construction.
  show();
}

void BrowserViewImpl::initPageArea() {
  // The native window is created before the container, so GetContanierHandle has an X11 id from
  // the start for NewPage to use as parent.
  d->embedWindow = new EmbedWindow();
  d->embedWindow->setFlags(Qt::FramelessWindowHint);
  d->embedWindow->create();
  // Chosen once: a later theme switch leaves the page area as it is.
  const bool light = d->settings->GetTheme() == QLatin1String("light");
  d->embedWindow->SetBackgroundColor(light ? QColor(Qt::white) : QColor(79, 79, 79));
  // The container widget puts the native window into the Qt layout, where it stretches with the
  // window.
  d->container = QWidget::createWindowContainer(d->embedWindow, this);
  d->container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BrowserViewImpl::initConnections() {
  connect(d->tabBar, &BrowserTabBar::draggedOut, this, &BrowserViewImpl::onTabDraggedOut);
  connect(d->tabBar, &BrowserTabBar::draggedRelease, this, &BrowserViewImpl::onTabBarReleased);
  connect(d->addressEdit, &QLineEdit::returnPressed, this, &BrowserViewImpl::onAddressEntered);
  // Typing in the address field takes keyboard focus away from the page.
  connect(d->addressEdit, &AddressEdit::enteredInput, this, &BrowserViewImpl::releasePageFocus);
  connect(d->backButton, &QPushButton::clicked, this, [this] {
    if (d->current) d->context->GoBack(d->current->browserId);
  });
  connect(d->forwardButton, &QPushButton::clicked, this, [this] {
    if (d->current) d->context->GoForward(d->current->browserId);
  });
  connect(d->reloadButton, &QPushButton::clicked, this, [this] {
    if (d->current) d->context->ReLoad(d->current->browserId);
  });
  connect(d->homeButton, &QPushButton::clicked, this,
          [this] { LoadUrl(d->settings->GetHomePage().toStdWString()); });
  connect(d->themeButton, &QPushButton::clicked, this, &BrowserViewImpl::switchTheme);
  connect(d->downloadButton, &QPushButton::clicked, this,
          [this] { openBuiltInPage(kDownloadsPage); });
  // The zoom entry is refreshed just before the menu opens, so it shows the current page's level.
  connect(d->menu.get(), &QMenu::aboutToShow, this, &BrowserViewImpl::refreshZoom);
  connect(d->zoomAction.get(), &ZoomAction::zoomdIn, this, [this] { stepZoom(+1); });
  connect(d->zoomAction.get(), &ZoomAction::zoomdOut, this, [this] { stepZoom(-1); });
  connect(d->newTabAction.get(), &QAction::triggered, this,
          [this] { addTab(d->settings->GetHomePage().toStdWString()); });
  connect(d->printAction.get(), &QAction::triggered, this, [this] {
    if (d->current) d->context->PrintPage(d->current->browserId);
  });
  connect(d->downloadAction.get(), &QAction::triggered, this,
          [this] { openBuiltInPage(kDownloadsPage); });
  connect(d->settingsAction.get(), &QAction::triggered, this,
          [this] { openBuiltInPage(kSettingsPage); });
  connect(d->exitAction.get(), &QAction::triggered, this, [this] { d->context->QuitApplication(); });
  connect(d->cacheAction.get(), &QAction::triggered, this, [this] {
    // Created on first use and kept, so every later clear hands the engine the same callback
    // object.
    if (!d->clearCacheCallback) d->clearCacheCallback = new ClearCacheCallback;
    d->context->ClearCache(d->clearCacheCallback);
  });
  connect(d->aboutAction.get(), &QAction::triggered, this, [this] {
    Translator* translator = Translator::getInstance();
    int result = 0;
    // Modal; result is filled by the dialog and not read here.
    MessageDialog about(&result, translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_ABOUT_TITLE"),
                        translator->Translate("BROWSER_VIEW_MESSAGE_DIALOG_ABOUT_CONTENT"), this);
    about.exec();
  });
}

BrowserContext* BrowserViewImpl::getBrowserContext() const { return d->context; }

void BrowserViewImpl::setTitle(const std::wstring& title) {
  setWindowTitle(QString::fromStdWString(title));
}

// ---- Shell: address input, page focus, theme ----

void BrowserViewImpl::onAddressEntered() {
  // The search host comes from the deployment settings; addressFromInput decides between loading
  // and searching.
  const QString address =
      addressFromInput(d->addressEdit->text(), fromUtf8(deployment().webSearchHost()));
  LoadUrl(address.toStdWString());
}

// Does nothing without a current tab or its engine browser.
void BrowserViewImpl::releasePageFocus() {
  if (!d->current) return;
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(d->current->browserId);
  if (!browser) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost()) host->SetFocus(false);
  // Also clears the page's text selection through its main frame.
  runInMainFrame(d->current->browserId, QString::fromUtf8(kFocusReleaseScript));
}

// Runs the script in the page's top frame, giving the frame's own URL as the script's source and 0
// as its start line; does nothing when the page or its frame is gone.
void BrowserViewImpl::runInMainFrame(int browserId, const QString& script) {
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(browserId);
  if (!browser) return;
  scoped_refptr<CefFrame> frame = browser->GetMainFrame();
  if (!frame) return;
  frame->ExecuteJavaScript(CefString(script.toStdWString()), frame->GetURL(), 0);
}

void BrowserViewImpl::switchTheme() {
  const QString theme =
      d->settings->GetTheme() == QLatin1String("light") ? QStringLiteral("dark")
                                                         : QStringLiteral("light");
  d->settings->SetTheme(theme);
  d->settings->InitStyle();
  const QString script = QString::fromUtf8(kThemeScript).arg(theme);
  const std::wstring navigation =
      (QStringLiteral("http://") + fromUtf8(deployment().navigationServiceHost()) +
       QStringLiteral("/admin/navigation"))
          .toStdWString();
  for (const auto& entry : d->tabs) {
    const std::wstring& url = entry.second->url;
    // The empty check skips tabs whose page has not reported an address yet.
    if (!url.empty() && url.compare(0, navigation.size(), navigation) == 0)
      runInMainFrame(entry.first, script);
  }
}

// ---- Qt event handlers ----

void BrowserViewImpl::paintEvent(QPaintEvent* event) {
  // Lets the window's style sheet paint its background, which a QWidget subclass does not do by
  // itself.
  FramelessWidget::paintEvent(event);
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Tells the engine the current page's new size in device pixels; hidden pages get their size when
// selectTab shows them again.
void BrowserViewImpl::resizeEvent(QResizeEvent* event) {
  FramelessWidget::resizeEvent(event);
  setContentsMargins(1, 1, 1, 1);
  if (d->current && d->embedWindow) {
    const QRect area = scaledGeometry(d->embedWindow);
    d->context->InvalidateView(d->current->browserId, 0, 0, area.width(), area.height());
  }
  setStyleSheet(QStringLiteral("QTabBar{}"));
}

void BrowserViewImpl::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Only exact modifier sets count, so Shift+F5 does nothing here; Ctrl+F11 closes the window. The
  // event always goes on to the base class.
  if (modifiers == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_F5:
        if (d->current) d->context->ReLoad(d->current->browserId);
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
  // With no tabs the window closes at once. Otherwise the close is refused and every page is asked
  // to close; after the last OnBrowserClosed, closeWhenEmpty has the context destroy the window.
  if (d->tabs.empty()) {
    event->accept();
    return;
  }
  // The window goes once the engine has closed every page.
  event->ignore();
  closeAllTabs();
}

// ---- Identity ----

void BrowserViewImpl::OnCloseView() { close(); }

// winId creates the native window if it does not exist yet.
unsigned long BrowserViewImpl::GetViewHandle() { return winId(); }

unsigned long BrowserViewImpl::GetContanierHandle() { return d->embedWindow->winId(); }

// ---- Tabs ----

bool BrowserViewImpl::addTab(const std::wstring& url) {
  // The page is asked for in this window's container; the tab appears only in OnBrowserCreated,
  // and the call reports true whatever the context does.
  const int id = d->nextTempId--;
  auto waiting = std::make_unique<TempBundle>();
  waiting->id = id;
  waiting->url = url;
  d->waiting[id] = std::move(waiting);
  d->context->NewPage(GetContanierHandle(), url);
  return true;
}

namespace {

// Appends a tab for the page and gives back its new record.
std::unique_ptr<TabBundle> makeBundle(BrowserTabBar* tabBar, int id, const QString& text) {
  // Each new tab starts with the default icon; its data is the browser id that
  // getTabbarIndexByData searches for.
  const int index = tabBar->addTab(QIcon(QString::fromLatin1(kTabIcon)), text);
  if (QWidget* closeButton = tabBar->tabButton(index, QTabBar::RightSide))
    closeButton->setToolTip(Translator::getInstance()->Translate("BROWSER_VIEW_TAB_CLOSE_BTN_TOOLTIP"));
  tabBar->setTabData(index, id);
  auto bundle = std::make_unique<TabBundle>();
  bundle->browserId = id;
  return bundle;
}

// 0 when the browser has no host.
unsigned long windowHandleOf(const scoped_refptr<CefBrowser>& browser) {
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  return host ? host->GetWindowHandle() : 0;
}

}  // namespace

// Linear search over the tab bar; -1 when no tab carries the id, which every caller checks before
// using the index.
int BrowserViewImpl::getTabbarIndexByData(int id) const {
  for (int i = 0; i < d->tabBar->count(); ++i) {
    if (d->tabBar->tabData(i).toInt() == id) return i;
  }
  return -1;
}

void BrowserViewImpl::OnBrowserCreated(scoped_refptr<CefBrowser> browser) {
  // A browser created while nothing is waiting gets no tab here. Otherwise the first record in the
  // map's iteration order supplies the address and is removed.
  if (!browser || d->waiting.empty()) return;
  const int id = browser->GetIdentifier();
  auto entry = d->waiting.begin();
  std::unique_ptr<TabBundle> bundle =
      makeBundle(d->tabBar, id, QString::fromUtf8(kNewTabTitle));
  bundle->windowHandle = windowHandleOf(browser);
  bundle->url = entry->second->url;
  d->tabs[id] = std::move(bundle);
  d->waiting.erase(entry);
  // The new tab is selected at once, which shows its page and hides the previous one.
  const int index = getTabbarIndexByData(id);
  if (index != -1) selectTab(index);
}

// Popups are not matched with waiting records: their tab has no address until OnSetAddress.
void BrowserViewImpl::OnPopupCreated(scoped_refptr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  std::unique_ptr<TabBundle> bundle =
      makeBundle(d->tabBar, id, QString::fromUtf8(kNewTabTitle));
  bundle->windowHandle = windowHandleOf(browser);
  d->tabs[id] = std::move(bundle);
  const int index = getTabbarIndexByData(id);
  if (index != -1) selectTab(index);
}

void BrowserViewImpl::selectTab(int index) {
  // index is a tab bar position; an id without a record returns quietly.
  const int id = d->tabBar->tabData(index).toInt();
  TabBundle* bundle = d->find(id);
  if (!bundle) return;
  if (getTabbarIndexByData(id) != -1) d->tabBar->setCurrentIndex(index);
  const QRect area = scaledGeometry(d->embedWindow);
  // The page coming forward is shown before the one it replaces is hidden.
  d->context->ShowPage(id, 0, 0, area.width(), area.height());
  // Selecting the current tab again only shows its page and refreshes the address field and title.
  if (bundle != d->current) {
    if (d->current) {
      // Example: switching from a tab with activation 4 gives this one 5; a tab selected while
      // none is current keeps its old value.
      bundle->activation = d->current->activation + 1;
      d->context->HidePage(d->current->browserId);
    }
    d->current = bundle;
  }
  d->addressEdit->UpdateAddress(QString::fromStdWString(bundle->url), bundle->sslStatus);
  setTitle(bundle->title);
}

// Acts only when tabs remain but none is current, as just after the current one left. The largest
// activation wins; on a tie the first met in the map's iteration order wins. current is set before
// selectTab, so that call hides no page and changes no activation.
void BrowserViewImpl::sortTopTab() {
  if (d->tabs.empty() || d->current) return;
  TabBundle* top = nullptr;
  for (const auto& entry : d->tabs) {
    if (!top || entry.second->activation > top->activation) top = entry.second.get();
  }
  d->current = top;
  const int index = getTabbarIndexByData(top->browserId);
  if (index != -1) selectTab(index);
}

void BrowserViewImpl::closeTab(int index) {
  const int id = d->tabBar->tabData(index).toInt();
  // Only known pages are closed; the tab stays until the engine reports the page closed.
  if (d->find(id)) d->context->DelPage(id);
}

void BrowserViewImpl::closeAllTabs() {
  // The ids are copied first, so the loop does not depend on tabs staying unchanged while DelPage
  // runs.
  std::vector<int> ids;
  for (const auto& entry : d->tabs) ids.push_back(entry.first);
  for (int id : ids) d->context->DelPage(id);
}

void BrowserViewImpl::OnBrowserClosed(scoped_refptr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  // Cleared before the erase below so current never points at a freed record.
  if (d->isCurrent(id)) d->current = nullptr;
  const int index = getTabbarIndexByData(id);
  // A page without a tab is left in tabs.
  if (index != -1) {
    d->tabBar->removeTab(index);
    d->tabs.erase(id);
  }
  // The next tab comes forward, or the window goes when none is left.
  sortTopTab();
  closeWhenEmpty();
}

void BrowserViewImpl::closeWhenEmpty() {
  // Without a context nothing can destroy the window, so it stays.
  if (!d->tabs.empty() || !d->context) return;
  // Owned by the window, so it never fires once the window is gone.
  QTimer::singleShot(kCloseDelayMs, this, [this] { d->context->CloseView(GetViewHandle()); });
}

void BrowserViewImpl::openBuiltInPage(const std::wstring& address) {
  for (const auto& entry : d->tabs) {
    // A substring match, so a tab whose address only contains the page's address, with a query
    // after it, is reused too.
    if (entry.second->url.find(address) == std::wstring::npos) continue;
    const int index = getTabbarIndexByData(entry.first);
    if (index != -1) {
      selectTab(index);
      return;
    }
  }
  addTab(address);
}

// A page's request for a new page opens a tab in this window.
void BrowserViewImpl::OnNewPage(scoped_refptr<CefBrowser>, const std::wstring& url) {
  addTab(url);
}

// Copies the tab's record into a BrowserInfo, drops the tab here and asks the context to move the
// page to target, or to a new window when target is 0. The page is gone from this window before
// the other one adopts it.
void BrowserViewImpl::detachTab(int index, unsigned long target) {
  const int id = d->tabBar->tabData(index).toInt();
  TabBundle* bundle = d->find(id);
  if (!bundle) return;
  BrowserInfo info;
  info.browserId = bundle->browserId;
  info.windowHandle = bundle->windowHandle;
  info.sslStatus = bundle->sslStatus;
  info.url = bundle->url;
  info.title = bundle->title;
  info.faviconUrl = bundle->faviconUrl;
  if (d->current == bundle) d->current = nullptr;
  d->tabBar->removeTab(index);
  d->tabs.erase(id);
  d->context->ReattachBrowser(info, target);
  sortTopTab();
  closeWhenEmpty();
}

// The cursor's screen position is tested against each other window's tab bar; the first hit wins
// and 0 means none.
unsigned long BrowserViewImpl::attachTargetUnderCursor() {
  const QPoint cursor = QCursor::pos();
  const unsigned long self = GetViewHandle();
  for (const auto& entry : d->context->GetAllViewAttachRect()) {
    const QuvRect& r = entry.second;
    if (entry.first != self && QRect(r.x, r.y, r.width, r.height).contains(cursor))
      return entry.first;
  }
  return 0;
}

void BrowserViewImpl::onTabDraggedOut(int index) {
  // A window's only tab is not dragged out this way; onTabBarReleased covers it.
  if (d->tabBar->count() <= 1) return;
  auto* drag = new QDrag(d->tabBar);
  drag->setMimeData(new QMimeData());
  drag->setHotSpot(QPoint(10, 10));
  drag->setPixmap(d->tabBar->grab(d->tabBar->tabRect(index)));
  // Nothing is dropped: where the cursor is when the drag goes away decides the move.
  connect(drag, &QObject::destroyed, this, [this, index] { onTabDragEnded(index); });
  // Blocks until the drag ends.
  drag->exec(Qt::IgnoreAction);
}

void BrowserViewImpl::onTabDragEnded(int index) {
  const QPoint cursor = d->tabBar->mapFromGlobal(QCursor::pos());
  // Released over this window's own tab bar, nothing moves; elsewhere the tab goes to the window
  // under the cursor, or to a new window when there is none.
  if (d->tabBar->contentsRect().contains(cursor)) return;
  detachTab(index, attachTargetUnderCursor());
}

void BrowserViewImpl::onTabBarReleased() {
  // With one tab, a release over another window's tab bar moves the tab there and this window,
  // left empty, closes through closeWhenEmpty; a release anywhere else does nothing.
  if (d->tabBar->count() != 1) return;
  const unsigned long target = attachTargetUnderCursor();
  if (target != 0) detachTab(0, target);
}

void BrowserViewImpl::AttachBrowser(BrowserInfo info) {
  // A window receiving its first tab, such as one just made for a dragged-out tab, is placed at
  // the cursor.
  if (d->tabBar->count() == 0) move(QCursor::pos());
  // Wraps the page's native window and reparents it into the page area.
  QWindow* page = QWindow::fromWinId(info.windowHandle);
  page->setParent(d->embedWindow);

  // A page this window already shows (never expected) must not leave a stale tab behind.
  const int stale = getTabbarIndexByData(info.browserId);
  if (stale != -1) d->tabBar->removeTab(stale);
  if (d->isCurrent(info.browserId)) d->current = nullptr;
  std::unique_ptr<TabBundle> bundle =
      makeBundle(d->tabBar, info.browserId, QString::fromUtf8(kNewTabTitle));
  bundle->windowHandle = info.windowHandle;
  bundle->sslStatus = info.sslStatus;
  bundle->url = info.url;
  bundle->title = info.title;
  bundle->faviconUrl = info.faviconUrl;
  d->tabs[info.browserId] = std::move(bundle);

  const int index = getTabbarIndexByData(info.browserId);
  if (index != -1) {
    const QString title = QString::fromStdWString(info.title);
    d->tabBar->setTabText(index, title);
    d->tabBar->setTabToolTip(index, title);
    selectTab(index);
  }
  // Raised once control is back in the event loop, after the tab is shown.
  QTimer::singleShot(0, this, [this] { raise(); });
}

// Zeros without a tab bar; otherwise the tab bar's frame in screen coordinates, which
// attachTargetUnderCursor compares with the cursor.
QuvRect BrowserViewImpl::GetAttachRect() {
  QuvRect rect;
  if (!d->tabBar) return rect;
  const QRect frame = d->tabBar->frameGeometry();
  const QPoint topLeft = d->tabBar->parentWidget()->mapToGlobal(frame.topLeft());
  rect.x = topLeft.x();
  rect.y = topLeft.y();
  rect.width = frame.width();
  rect.height = frame.height();
  return rect;
}

// ---- Window services ----

void BrowserViewImpl::LoadUrl(std::wstring url) {
  // Loads in the current tab; without one, a new tab opens after kDeferredTabDelayMs, the address
  // copied into the timer's lambda.
  if (d->current) {
    d->context->LoadURL(d->current->browserId, url);
    return;
  }
  QTimer::singleShot(kDeferredTabDelayMs, this, [this, url] { addTab(url); });
}

std::wstring BrowserViewImpl::GetSaveFilePath(std::wstring suggestedName) {
  // Must run on the engine's UI thread; on any other thread the process prints a message and
  // aborts.
  if (!CefCurrentlyOn(TID_UI)) {
    std::fputs("Check failed: CefCurrentlyOn(TID_UI). ", stderr);
    std::abort();
  }
  // Example: a suggested "report:v2.pdf" is proposed as report_v2.pdf in the user's download
  // folder.
  const QString name = sanitizeFilename(QString::fromStdWString(suggestedName));
  const QString proposed =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name);
  const QString chosen = QFileDialog::getSaveFileName(
      this, Translator::getInstance()->Translate("BROWSER_VIEW_SAVE_DIALOG_TITLE"), proposed,
      QString());
  // A cancelled dialog gives an empty string, so an empty path.
  return QDir::toNativeSeparators(chosen).toStdWString();
}

void BrowserViewImpl::OpenFilePath(std::wstring path) {
  // The folder of the file: for "/home/u/a.txt" this opens "/home/u".
  const QString folder = QFileInfo(QString::fromStdWString(path)).absoluteDir().absolutePath();
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void BrowserViewImpl::OpenFile(std::wstring path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdWString(path)));
}

std::string BrowserViewImpl::GetThemeName() {
  // Empty when there are no settings.
  return d->settings ? d->settings->GetTheme().toStdString() : std::string();
}

std::string BrowserViewImpl::GetSettingsItems() {
  if (!d->settings) return std::string();
  return settingsItemsJson(d->settings->GetHomePage(), d->settings->GetLanguage(),
                           d->settings->GetTheme());
}

// Only "homepage" and "language" are stored; either reports true once handed to the settings.
bool BrowserViewImpl::SetSettingsItem(std::string name, std::string value) {
  if (!d->settings) return false;
  if (name == "homepage") {
    d->settings->SetHomePage(fromUtf8(value));
    return true;
  }
  if (name == "language") {
    d->settings->SetLanguage(fromUtf8(value));
    return true;
  }
  return false;
}

void BrowserViewImpl::SetWindowState(int state) {
  const QRect desktop = QApplication::desktop()->geometry();
  const int w = desktop.width();
  const int h = desktop.height();
  // On a 1920 by 1080 desktop state 1 gives 400 by 250 at 760,415 and state 2 gives 400 by 400 at
  // 760,340. The title bar itself stays shown; any other number restores the full layout.
  if (state == 1 || state == 2) {
    d->tabBar->hide();
    d->newTabButton->hide();
    d->toolBar->hide();
    const int height = state == 1 ? 250 : 400;
    setGeometry((w - 400) / 2, (h - height) / 2, 400, height);
    return;
  }
  d->titleBar->show();
  d->tabBar->show();
  d->newTabButton->show();
  d->toolBar->show();
  setGeometry(w / 8, h / 8, (3 * w) / 4, (3 * h) / 4);
}

// ---- Page events ----

void BrowserViewImpl::OnBrowserClosing(scoped_refptr<CefBrowser>) {}

// Stores the title, resets the tab to the default icon until the next favicon, and keeps the old
// tab text when the title is empty; the window title follows the current page even then.
void BrowserViewImpl::OnSetTitle(scoped_refptr<CefBrowser> browser, const std::wstring& title) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  if (TabBundle* bundle = d->find(id)) {
    bundle->title = title;
    const int index = getTabbarIndexByData(id);
    if (index != -1) {
      d->tabBar->setTabIcon(index, QIcon(QString::fromLatin1(kTabIcon)));
      if (!title.empty()) {
        const QString text = QString::fromStdWString(title);
        d->tabBar->setTabText(index, text);
        d->tabBar->setTabToolTip(index, text);
      }
    }
  }
  if (d->isCurrent(id)) setTitle(title);
}

void BrowserViewImpl::OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) {
  if (!browser) return;
  const QString address = QString::fromStdWString(url);
  // The load-error page never shows as the tab's address.
  if (address.contains(QLatin1String("chrome-error:")) ||
      address.startsWith(QLatin1String("data:text/html;base64,")))
    return;
  const int id = browser->GetIdentifier();
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  TabBundle* bundle = d->find(id);
  // An address over 5119 wide characters is shown for the current tab, but the record keeps its
  // previous address and SSL status.
  if (bundle && url.size() <= kMaxStoredAddress) {
    bundle->url = url;
    if (host) {
      // The status is that of the host's visible navigation entry, the same one BrowserInfo
      // carries to another window.
      if (scoped_refptr<CefNavigationEntry> entry = host->GetVisibleNavigationEntry())
        bundle->sslStatus = entry->GetSSLStatus();
    }
  }
  // The address field gets the record's status, not one read here.
  if (d->isCurrent(id)) d->addressEdit->UpdateAddress(address, d->current->sslStatus);
  // Every accepted address change gives keyboard focus to the page.
  if (host) host->SetFocus(true);
}

void BrowserViewImpl::OnSetFavicon(scoped_refptr<CefBrowser> browser,
                                   scoped_refptr<CefImage> image, const CefString& iconUrl) {
  if (!browser || !image) return;
  int width = 0;
  int height = 0;
  // PNG at scale 1.0 with transparency; width and height are filled by the call and not used
  // further.
  scoped_refptr<CefBinaryValue> png = image->GetAsPNG(1.0f, true, width, height);
  if (!png) return;
  // Copies the PNG bytes; loadFromData detects the format from the data.
  QByteArray bytes(static_cast<int>(png->GetSize()), Qt::Uninitialized);
  png->GetData(bytes.data(), static_cast<size_t>(bytes.size()), 0);
  QPixmap pixmap;
  pixmap.loadFromData(bytes);
  const int id = browser->GetIdentifier();
  TabBundle* bundle = d->find(id);
  if (!bundle) return;
  bundle->faviconUrl = iconUrl.ToWString();
  const int index = getTabbarIndexByData(id);
  // Without an icon URL the record is updated but the tab keeps its icon.
  if (index != -1 && !iconUrl.empty()) d->tabBar->setTabIcon(index, QIcon(pixmap));
}

void BrowserViewImpl::OnLoadStart(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame>,
                                  cef_transition_type_t transition) {
  // Only link navigations count, and only while a current tab exists.
  if (!browser || transition != TT_LINK || !d->current) return;
  const int id = browser->GetIdentifier();
  if (d->current->browserId == id) return;
  // A link followed in a background page brings its tab forward.
  const int index = getTabbarIndexByData(id);
  if (index != -1) selectTab(index);
}

void BrowserViewImpl::OnLoadEnd(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                                int) {
  if (frame) {
    const CefString frameUrl = frame->GetURL();
    const std::string& authorize = deployment().passportAuthorizeUrl();
    // The empty check keeps an empty authorize URL from matching every frame, since find of an
    // empty string always succeeds.
    if (!authorize.empty() && frameUrl.ToString().find(authorize) != std::string::npos)
      frame->ExecuteJavaScript(CefString(kPassportLayoutScript), frameUrl, 0);
  }
  if (!browser || !d->settings) return;
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  if (!host) return;
  // Each finished load puts the page back at the stored zoom level, so one level applies to every
  // page; stepZoom is what stores it.
  const double stored = d->settings->GetZoomLevel();
  // Written as a negated equality so that a NaN on either side counts as different.
  if (!(stored == host->GetZoomLevel())) host->SetZoomLevel(stored);
}

void BrowserViewImpl::OnSetFullscreen(scoped_refptr<CefBrowser> browser, bool fullscreen) {
  // Ignored for pages that belong to other windows.
  if (!browser || !d->find(browser->GetIdentifier())) return;
  fullscreen ? showFullScreen() : showNormal();
}

bool BrowserViewImpl::OnNavigateBlocked(scoped_refptr<CefBrowser>, const std::wstring&,
                                        const std::string&, const std::string&) {
  // Any blocked navigation sends the current tab, or a new one, to the portal home and restores
  // the full layout; true reports it handled.
  LoadUrl(fromUtf8(deployment().portalHomeUrl()).toStdWString());
  SetWindowState(3);
  return true;
}

bool BrowserViewImpl::OnNewPageBlocked(scoped_refptr<CefBrowser>, const std::wstring&) {
  // Every blocked new-page request is reported handled and nothing opens.
  return true;
}

bool BrowserViewImpl::OnKeyboardEmitted(scoped_refptr<CefBrowser> browser,
                                        const CefKeyEvent& event) {
  // Only raw key-down events are looked at; true reports the key as handled here.
  if (event.type != KEYEVENT_RAWKEYDOWN) return false;
  if (event.modifiers == 0) {
    switch (event.windows_key_code) {
      case kKeyEscape:
        showNormal();
        return true;
      case kKeyF5:
        if (browser) browser->Reload();
        return true;
      case kKeyF11:
        showFullScreen();
        return true;
      default:
        return false;
    }
  }
  // Ctrl+F only prints a line; Ctrl+W closes the whole window, not just the tab.
  if (event.modifiers == EVENTFLAG_CONTROL_DOWN) {
    if (event.windows_key_code == kKeyF) {
      std::cout << "Ctrl+'F'" << std::endl;
      return true;
    }
    if (event.windows_key_code == kKeyW) {
      close();
      return true;
    }
  }
  return false;
}

// When a page takes focus, the address field gives it up.
void BrowserViewImpl::OnGotFocus(scoped_refptr<CefBrowser>) { d->addressEdit->clearFocus(); }

int BrowserViewImpl::OnSelectClientCertificate(
    scoped_refptr<CefBrowser>, bool, const CefString&, int,
    const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  // The chooser's index into certificates, or -1.
  return page_dialogs::RunCertificateChooser(certificates);
}

bool BrowserViewImpl::OnJSDialog(scoped_refptr<CefBrowser>, const CefString& originUrl,
                                 cef_jsdialog_type_t type, const CefString& messageText,
                                 const CefString& defaultPromptText,
                                 scoped_refptr<CefJSDialogCallback> callback,
                                 bool& suppressMessage) {
  return page_dialogs::RunJSDialog(originUrl, type, messageText, defaultPromptText, callback,
                                   suppressMessage);
}

bool BrowserViewImpl::OnFileDialog(scoped_refptr<CefBrowser>, cef_file_dialog_mode_t mode,
                                   const CefString&, const CefString& defaultFilePath,
                                   const std::vector<CefString>&,
                                   scoped_refptr<CefFileDialogCallback> callback) {
  return page_dialogs::RunFileDialog(this, mode, defaultFilePath, callback);
}

// ---- Zoom ----

void BrowserViewImpl::refreshZoom() {
  // Reads the current page's zoom level into the menu entry; nothing changes without a current
  // page or its host.
  if (!d->current) return;
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(d->current->browserId);
  if (!browser) return;
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  if (host) d->zoomAction->SetZoomIndex(zoomIndexForLevel(host->GetZoomLevel()));
}

void BrowserViewImpl::stepZoom(int delta) {
  if (!d->current) return;
  const int id = d->current->browserId;
  // The engine steps the zoom and the resulting level is stored, so later loads of any page use it
  // through OnLoadEnd.
  d->context->UpdateZoom(id, delta);
  flushZoomLevel(id);
}

void BrowserViewImpl::flushZoomLevel(int browserId) {
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(browserId);
  if (!browser || !d->settings) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost())
    d->settings->SetZoomLevel(host->GetZoomLevel());
}

// The caller gets the new window, already shown by its constructor.
BrowserView* CreateBrowserView(BrowserContext* context) { return new BrowserViewImpl(context); }
