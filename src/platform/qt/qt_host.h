// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt backend: one top-level frame shows the top window object of the application: its
// title in the caption, its menu in the menu bar ("Help" at the right end), its push buttons,
// and its picture in a fixed 638 x 440 client area. Each window object has a backing image;
// Paint and the drawing outside painting go into it, and the frame shows it.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/accessible_figures.h"
#include "platform/host.h"
#include "platform/image.h"

class QAction;
class QStyle;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

namespace lotto {
class QtCanvas;
class ShapedTexts;
}  // namespace lotto

namespace lotto {

class QtHost;

// The client area: shows the top window's backing image and reports left clicks, both at any
// device pixel ratio. It takes the keyboard (by Tab and by a click) and passes the keys its
// picture answers to the top window; the push buttons on it follow it in the Tab order.
class ClientArea : public QWidget {
  Q_OBJECT
 public:
  explicit ClientArea(QtHost& host, QWidget* parent);

  // The logical pixel under a position that the window system reports in logical units.
  static QPoint LogicalPixelAt(QPointF position);

  QtHost& Host() const { return host_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QtHost& host_;
};

// The frame: the program's one top-level window.
class Frame : public QWidget {
  Q_OBJECT
 public:
  explicit Frame(QtHost& host);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QtHost& host_;
};

class QtHost : public Host {
 public:
  // The icon is the frame's window icon and the About box's icon.
  explicit QtHost(const Image& icon);
  ~QtHost() override;

  void SetEvents(HostEvents* events) { events_ = events; }

  void ShowWindow(Window& window) override;
  void ForgetWindow(Window& window) override;
  void Invalidate(Window& window, const Rect& rect) override;
  void DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) override;
  void MenuChanged(Window& window) override;
  void TitleChanged(Window& window) override;
  void RunDialog(Window& owner, const DialogTemplate& dialog) override;
  void ShowMessage(Window& owner, std::string_view caption, std::string_view text) override;
  SaveAnswer AskToSave(Window& owner, std::string_view caption, std::string_view text,
                       bool canSave) override;
  std::optional<std::vector<int>> AskNumbers(Window& owner,
                                             const NumberQuestion& question) override;
  std::optional<FieldDate> AskDate(Window& owner, std::string_view caption, std::string_view prompt,
                                   FieldDate initial) override;
  void Quit() override;

  // The figures of the top window's picture as it shows now, for assistive technology.
  const AccessibleFigures& Figures();
  // Milliseconds since the host was made, the clock of the keys' times.
  std::int64_t KeyClockMs() const { return keyClock_.elapsed(); }

  // Shows the frame in front of the other windows and gives it the keyboard.
  void BringToFront();
  // Opens the menu bar's first pop-up, as F10 does.
  void OpenMenuBar();

  // Runs the pending paint of the top window into its backing image.
  void PaintPending();
  // The top window's client area as the user sees it (pending paint done), at 1:1 scale.
  QImage ClientImage();
  // The same at the frame's device pixel ratio, one pixel for each pixel on the screen.
  QImage DeviceClientImage();

  QWidget* FrameWidget() { return frame_.get(); }
  QWidget* ClientWidget() { return client_; }
  QMenuBar* MenuBar() { return menuBar_; }
  QPushButton* Button(int id) const;
  QAction* MenuAction(int id) const;
  HostEvents* Events() { return events_; }
  Window* TopWindow() { return top_; }
  const QImage* BackingImage(Window& window) const;

 private:
  struct Surface {
    QImage image;
    QRegion dirty;
  };

  static QImage NewBackingImage(qreal ratio);
  // The window's backing image, made at the frame's device pixel ratio (and made again when
  // that ratio has changed since).
  Surface& SurfaceOf(Window& window);
  void RebuildButtons(Window& window);
  void RebuildMenu(Window& window);
  void SyncMenu(Window& window);
  // The top window's picture may show other figures now: read them again when next asked, and
  // tell assistive technology at once when it is listening.
  void FiguresMayHaveChanged();

  QImage icon_;
  // Before the frame, so that it outlives the menu bars that use it.
  std::unique_ptr<QStyle> menuBarStyle_;
  // The push buttons' style: a focus mark that is easy to see.
  std::unique_ptr<QStyle> buttonStyle_;
  HostEvents* events_ = nullptr;
  std::unique_ptr<Frame> frame_;
  QVBoxLayout* layout_ = nullptr;
  ClientArea* client_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  std::map<int, QPushButton*> buttons_;
  std::map<int, QAction*> actions_;
  std::map<Window*, Surface> surfaces_;
  Window* top_ = nullptr;
  // The texts every paint draws, shaped once for the whole run.
  std::unique_ptr<ShapedTexts> texts_;
  // The canvas of the paint under way, if any.
  QtCanvas* paintCanvas_ = nullptr;
  Window* painting_ = nullptr;
  AccessibleFigures figures_;
  bool figuresStale_ = true;
  QElapsedTimer keyClock_;
};

}  // namespace lotto
