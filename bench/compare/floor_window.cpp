// The least a Qt WebEngine browser can be, as the floor the browser is measured against: one
// window of tabs, each a plain view of the engine, and Ctrl+T opening the given address in a new
// tab in front, as the browser opens its home page.
//
//   floor_window URL
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char** argv) {
  // As every Qt WebEngine program must, for the engine's GL contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  if (app.arguments().size() != 2) {
    std::fprintf(stderr, "usage: floor_window URL\n");
    return 2;
  }
  const QUrl address = QUrl::fromUserInput(app.arguments().at(1));
  // Off the record: nothing on disk, the engine's smallest profile.
  QWebEngineProfile profile;
  QTabWidget window;
  window.setDocumentMode(true);
  const auto openTab = [&] {
    auto* view = new QWebEngineView;
    view->setPage(new QWebEnginePage(&profile, view));
    window.setCurrentIndex(window.addTab(view, address.host()));
    QObject::connect(view, &QWebEngineView::titleChanged, &window, [&window, view](const QString& title) {
      window.setTabText(window.indexOf(view), title);
      if (window.currentWidget() == view) window.setWindowTitle(title);
    });
    view->load(address);
  };
  QAction newTab(&window);
  newTab.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_T));
  newTab.setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(&newTab, &QAction::triggered, &window, openTab);
  window.addAction(&newTab);
  openTab();
  window.show();
  const int status = app.exec();
  // Pages go before their profile.
  while (window.count() > 0) delete window.widget(0);
  return status;
}
