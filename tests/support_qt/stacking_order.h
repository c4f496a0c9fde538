#pragma once
// The stacking of the program's windows as a window manager keeps it from what the program
// asks: a window shown with the keyboard, or raised, goes on top of its layer; one shown
// without the keyboard goes under the window that has it; top-most windows are a layer above
// the others. The offscreen platform stacks nothing and gives every window it shows the
// keyboard, so a window shown without it, or one that refuses it, is told by what the
// program asked. A window manager may also keep every new window under the one that has the
// keyboard (one that keeps the user's window from losing it, when the user has just worked in
// it): StackingOrder(true).
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/ui/widgets.h"
#include "platform/ui/window.h"

namespace testsupport {

class StackingOrder : public QObject {
 public:
  explicit StackingOrder(bool newWindowsUnderTheActiveOne = false)
      : newUnderActive_(newWindowsUnderTheActiveOne) {
    qApp->installEventFilter(this);
  }
  ~StackingOrder() override { qApp->removeEventFilter(this); }
  StackingOrder(const StackingOrder&) = delete;
  StackingOrder& operator=(const StackingOrder&) = delete;

  static QWidget* WidgetOf(platform::ui::Window& w) { return platform::ui::detail::UnitAccess::WindowWidgetOf(w); }
  static bool IsOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  static bool IsOnTop(platform::ui::Window& w) { return IsOnTop(WidgetOf(w)); }
  static bool ShownWithoutTheKeyboard(platform::ui::Window& w) {
    return WidgetOf(w)->testAttribute(Qt::WA_ShowWithoutActivating);
  }
  // Neither the window manager nor Qt gives the window the keyboard when it is clicked.
  static bool RefusesTheKeyboard(platform::ui::Window& w) {
    return WidgetOf(w)->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
  }
  bool IsAbove(platform::ui::Window& upper, platform::ui::Window& lower) const {
    return IsAbove(WidgetOf(upper), WidgetOf(lower));
  }
  bool IsAbove(const QWidget* upper, const QWidget* lower) const {
    if (IsOnTop(upper) != IsOnTop(lower)) return IsOnTop(upper);
    return At(upper) > At(lower);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow()) return false;
    if (event->type() == QEvent::Show) {
      std::erase(order_, widget);
      const auto active = std::find(order_.begin(), order_.end(), QApplication::activeWindow());
      const bool under =
          (newUnderActive_ || widget->testAttribute(Qt::WA_ShowWithoutActivating)) && active != order_.end();
      order_.insert(under ? active : order_.end(), widget);
    } else if (event->type() == QEvent::ZOrderChange) {
      std::erase(order_, widget);
      order_.push_back(widget);
    }
    return false;
  }

 private:
  std::ptrdiff_t At(const QWidget* widget) const { return std::find(order_.begin(), order_.end(), widget) - order_.begin(); }
  bool newUnderActive_;
  std::vector<QWidget*> order_;  // bottom first
};

}  // namespace testsupport
