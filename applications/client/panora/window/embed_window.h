#ifndef APPLICATIONS_CLIENT_PANORA_WINDOW_EMBED_WINDOW_H_
#define APPLICATIONS_CLIENT_PANORA_WINDOW_EMBED_WINDOW_H_

#include <QColor>
#include <QWindow>

class QBackingStore;

// The native page area of a browser window: pages' native windows become its children, and
// between pages it shows a plain background.
class EmbedWindow : public QWindow {
 public:
  explicit EmbedWindow(QWindow* parent = nullptr);
  ~EmbedWindow() override;

  EmbedWindow(const EmbedWindow&) = delete;
  EmbedWindow& operator=(const EmbedWindow&) = delete;

  // Used from the next repaint on.
  void SetBackgroundColor(QColor color);
  void draw();
  // The area's size in device pixels, as the pages inside it are sized.
  QSize deviceSize() const;

 protected:
  bool event(QEvent* event) override;

 private:
  QBackingStore* backingStore_;
  QColor backgroundColor_;
};

#endif  // APPLICATIONS_CLIENT_PANORA_WINDOW_EMBED_WINDOW_H_
