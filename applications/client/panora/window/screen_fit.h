#ifndef APPLICATIONS_CLIENT_PANORA_WINDOW_SCREEN_FIT_H_
#define APPLICATIONS_CLIENT_PANORA_WINDOW_SCREEN_FIT_H_

class QPoint;
class QRect;
class QWidget;

namespace screen_fit {

// `wanted` moved, and shrunk where it is larger, to lie wholly inside `available`.
QRect fitInside(const QRect& wanted, const QRect& available);

// Puts the top-level `window` with its top-left corner at `point`, as far as it then lies wholly
// on the screen that holds the point (its space left free by panels).
void placeAt(QWidget* window, const QPoint& point);

}  // namespace screen_fit

#endif  // APPLICATIONS_CLIENT_PANORA_WINDOW_SCREEN_FIT_H_
