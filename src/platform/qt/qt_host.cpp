#include "platform/qt/qt_host.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/program_font.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_dialog.h"

namespace lotto {
namespace {

QImage ToQImage(const Image& image) {
  QImage result(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Colour& c = image.At(x, y);
      result.setPixel(x, y, qRgb(c.red, c.green, c.blue));
    }
  }
  return result;
}

QString FromText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Menu texts are shown as they are; an ampersand would otherwise mark a mnemonic.
QString MenuText(const std::string& text) { return FromText(text).replace('&', "&&"); }

// Pop-up titles get a mnemonic on their first letter, so that Alt reaches them from the keyboard.
QString PopupTitle(const std::string& text) { return "&" + MenuText(text); }

// The menu bar's style: a separator in the bar puts the pop-ups after it at the right end, in
// the same bar, so that the keyboard moves through all of them.
class MenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QColor BackgroundColour() { return QColor(kLightGrey.red, kLightGrey.green, kLightGrey.blue); }

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void HideAndDelete(QWidget* widget) {
  if (widget == nullptr) return;
  widget->hide();
  widget->deleteLater();
}

}  // namespace

ClientArea::ClientArea(QtHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  setFixedSize(kClientWidth, kClientHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
  host_.PaintPending();
  QPainter painter(this);
  if (Window* top = host_.TopWindow()) {
    if (const QImage* image = host_.BackingImage(*top)) {
      // The image holds device pixels: the source rectangle is the logical one scaled by the
      // image's ratio, so that at any scale the whole picture shows, one device pixel for one.
      const QRectF target(event->rect());
      const qreal ratio = image->devicePixelRatio();
      const QRectF source(target.x() * ratio, target.y() * ratio, target.width() * ratio,
                          target.height() * ratio);
      painter.drawImage(target, *image, source);
      return;
    }
  }
  painter.fillRect(event->rect(), BackgroundColour());
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && host_.Events() != nullptr) {
    const QPoint position = LogicalPixelAt(event->position());
    host_.Events()->LeftButtonDown(position.x(), position.y());
  }
}

QPoint ClientArea::LogicalPixelAt(QPointF position) {
  // At a device pixel ratio above 1 a position falls inside a logical pixel: the pixel is the
  // one that contains it, not the nearest corner (rounding would pick the next pixel for the
  // right half of every logical pixel).
  return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

Frame::Frame(QtHost& host) : host_(host) {}

void Frame::closeEvent(QCloseEvent* event) {
  // The frame stays: the application decides, as the top screen's own Exit does, whether this
  // ends the program (then Quit hides the frame) or only the screen.
  event->ignore();
  if (host_.Events() != nullptr) host_.Events()->CloseRequested();
}

QtHost::QtHost(const Image& icon)
    : icon_(ToQImage(icon)),
      menuBarStyle_(std::make_unique<MenuBarStyle>()),
      frame_(std::make_unique<Frame>(*this)),
      texts_(std::make_unique<ShapedTexts>()) {
  frame_->setWindowIcon(QIcon(QPixmap::fromImage(icon_)));
  frame_->setFont(ProgramFont());
  layout_ = new QVBoxLayout(frame_.get());
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  menuBar_ = new QMenuBar(frame_.get());
  layout_->setMenuBar(menuBar_);
  client_ = new ClientArea(*this, frame_.get());
  layout_->addWidget(client_);
  layout_->setSizeConstraint(QLayout::SetFixedSize);
  // No position is asked for: the window manager places the frame, caption and all, on the
  // screen.

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame_.get());
  QObject::connect(escape, &QShortcut::activated, frame_.get(), [this] {
    if (events_ != nullptr) events_->EscapePressed();
  });
  // F10 opens the menu bar's first pop-up; Left and Right then move through the others.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), frame_.get());
  QObject::connect(f10, &QShortcut::activated, frame_.get(), [this] { OpenMenuBar(); });
}

QtHost::~QtHost() = default;

QImage QtHost::NewBackingImage(qreal ratio) {
  const QSize device(static_cast<int>(std::ceil(kClientWidth * ratio)),
                     static_cast<int>(std::ceil(kClientHeight * ratio)));
  QImage image(device, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(BackgroundColour());
  return image;
}

QtHost::Surface& QtHost::SurfaceOf(Window& window) {
  const qreal ratio = client_->devicePixelRatioF();
  auto found = surfaces_.find(&window);
  if (found != surfaces_.end()) {
    Surface& surface = found->second;
    if (surface.image.devicePixelRatio() != ratio) {
      // The frame moved to a screen of another scale: what the window showed is kept, scaled,
      // and then painted afresh at the new ratio.
      QImage image = NewBackingImage(ratio);
      {
        QPainter painter(&image);
        painter.drawImage(QRectF(0, 0, kClientWidth, kClientHeight), surface.image);
      }
      surface.image = std::move(image);
      surface.dirty = QRegion(0, 0, kClientWidth, kClientHeight);
    }
    return surface;
  }
  // A window shown for the first time is erased to the light grey background, then painted.
  Surface surface;
  surface.image = NewBackingImage(ratio);
  surface.dirty = QRegion(0, 0, kClientWidth, kClientHeight);
  return surfaces_.emplace(&window, std::move(surface)).first->second;
}

void QtHost::ShowWindow(Window& window) {
  top_ = &window;
  SurfaceOf(window);
  frame_->setWindowTitle(FromText(window.Title()));
  RebuildMenu(window);
  RebuildButtons(window);
  frame_->show();
  client_->update();
}

void QtHost::ForgetWindow(Window& window) {
  surfaces_.erase(&window);
  if (top_ == &window) top_ = nullptr;
}

void QtHost::Invalidate(Window& window, const Rect& rect) {
  SurfaceOf(window).dirty += QRect(rect.left, rect.top, rect.Width(), rect.Height());
  if (&window == top_) client_->update(rect.left, rect.top, rect.Width(), rect.Height());
}

void QtHost::DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) {
  const bool duringPaint = painting_ == &window && paintCanvas_ != nullptr;
  if (duringPaint) paintCanvas_->Suspend();
  {
    QtCanvas canvas(SurfaceOf(window).image, QRegion(), texts_.get());
    draw(canvas);
  }
  if (duringPaint) paintCanvas_->Resume();
  if (&window == top_) client_->update();
}

void QtHost::MenuChanged(Window& window) {
  if (&window == top_) SyncMenu(window);
}

void QtHost::RunDialog(Window& owner, const DialogTemplate& dialog) {
  (void)owner;
  RunTemplateDialog(frame_.get(), client_->mapToGlobal(QPoint(0, 0)), dialog, icon_);
}

void QtHost::ShowMessage(Window& owner, std::string_view caption, std::string_view text) {
  (void)owner;
  QMessageBox::warning(frame_.get(), FromUtf8(caption), FromUtf8(text));
}

SaveAnswer QtHost::AskToSave(Window& owner, std::string_view caption, std::string_view text,
                             bool canSave) {
  (void)owner;
  const QMessageBox::StandardButtons buttons =
      canSave ? QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel
              : QMessageBox::Discard | QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, FromUtf8(caption), FromUtf8(text), buttons, frame_.get());
  box.setDefaultButton(canSave ? QMessageBox::Save : QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::Save;
    case QMessageBox::Discard:
      return SaveAnswer::Discard;
    default:
      return SaveAnswer::Cancel;
  }
}

void QtHost::BringToFront() {
  if (frame_->isMinimized()) frame_->showNormal();
  frame_->raise();
  frame_->activateWindow();
}

void QtHost::OpenMenuBar() {
  for (QAction* action : menuBar_->actions()) {
    if (action->menu() != nullptr && action->isVisible()) {
      menuBar_->setActiveAction(action);
      return;
    }
  }
}

void QtHost::Quit() {
  frame_->hide();
  QCoreApplication::exit(0);
}

void QtHost::PaintPending() {
  if (top_ == nullptr) return;
  Surface& surface = SurfaceOf(*top_);
  if (surface.dirty.isEmpty()) return;
  const QRegion clip = surface.dirty;
  surface.dirty = QRegion();
  QtCanvas canvas(surface.image, clip, texts_.get());
  paintCanvas_ = &canvas;
  painting_ = top_;
  top_->Paint(canvas);
  paintCanvas_ = nullptr;
  painting_ = nullptr;
}

QImage QtHost::DeviceClientImage() {
  PaintPending();
  if (top_ == nullptr) return {};
  return SurfaceOf(*top_).image;
}

QImage QtHost::ClientImage() {
  PaintPending();
  if (top_ == nullptr) return {};
  QImage image = SurfaceOf(*top_).image;
  if (image.devicePixelRatio() != 1.0) {
    image =
        image.scaled(kClientWidth, kClientHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    image.setDevicePixelRatio(1.0);
  }
  return image;
}

const QImage* QtHost::BackingImage(Window& window) const {
  auto found = surfaces_.find(&window);
  return found == surfaces_.end() ? nullptr : &found->second.image;
}

QPushButton* QtHost::Button(int id) const {
  auto found = buttons_.find(id);
  return found == buttons_.end() ? nullptr : found->second;
}

QAction* QtHost::MenuAction(int id) const {
  auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

void QtHost::RebuildButtons(Window& window) {
  // The old buttons may be the sender of the command that got here: delete them later.
  for (auto& [id, button] : buttons_) HideAndDelete(button);
  buttons_.clear();
  for (const PushButton& spec : window.Buttons()) {
    auto* button = new QPushButton(FromText(spec.caption), client_);
    button->setGeometry(spec.rect.left, spec.rect.top, spec.rect.Width(), spec.rect.Height());
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    const int id = spec.id;
    QObject::connect(button, &QPushButton::clicked, button, [this, id] {
      if (events_ != nullptr) events_->Command(id);
    });
    button->show();
    buttons_[id] = button;
  }
}

void QtHost::RebuildMenu(Window& window) {
  // The old menu bar may hold the action being triggered: replace it and delete it later.
  QMenuBar* old = menuBar_;
  menuBar_ = new QMenuBar(frame_.get());
  menuBar_->setStyle(menuBarStyle_.get());
  layout_->setMenuBar(menuBar_);
  HideAndDelete(old);
  actions_.clear();
  const MenuTemplate* menu = window.GetMenu().Template();
  if (menu == nullptr) return;

  std::function<void(QMenu*, const std::vector<MenuItem>&)> fill =
      [&](QMenu* target, const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
          if (item.IsPopup()) {
            fill(target->addMenu(MenuText(item.text)), item.items);
            continue;
          }
          QAction* action = target->addAction(MenuText(window.GetMenu().ItemText(item)));
          const int id = item.id;
          QObject::connect(action, &QAction::triggered, action, [this, id] {
            if (events_ != nullptr) events_->Command(id);
          });
          actions_[id] = action;
        }
      };

  const auto& popups = menu->popups;
  for (std::size_t i = 0; i < popups.size(); ++i) {
    // "Help", the last pop-up, stands at the right end of the bar, after a separator.
    if (i + 1 == popups.size()) menuBar_->addSeparator();
    fill(menuBar_->addMenu(PopupTitle(popups[i].text)), popups[i].items);
  }
  SyncMenu(window);
  menuBar_->show();
}

void QtHost::SyncMenu(Window& window) {
  for (auto& [id, action] : actions_) action->setEnabled(window.GetMenu().IsEnabled(id));
}

}  // namespace lotto
