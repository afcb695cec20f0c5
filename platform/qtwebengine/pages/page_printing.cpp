#include "platform/qtwebengine/pages/page_printing.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>

#include <memory>

namespace vesk {

void printPage(QWebEnginePage* page, QWidget* dialogParent) {
  QPointer<QWebEnginePage> guard(page);
  std::unique_ptr<QPrinter> printer(new QPrinter);
  QPrintDialog dialog(printer.get(), dialogParent);
  // The page may close while the dialog is open.
  if (dialog.exec() != QDialog::Accepted || !guard) return;
  // The engine prints after this call; the printer stays until it is done.
  QPrinter* target = printer.release();
  page->print(target, [target](bool) { delete target; });
}

}  // namespace vesk
