// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_host.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleOption>
#include <QVBoxLayout>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/qt/date_dialog.h"
#include "platform/qt/number_dialog.h"
#include "platform/qt/program_font.h"
#include "platform/qt/qt_accessibility.h"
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

// Where a pop-up title's mnemonic goes: the first word whose initial no pop-up before it has
// taken, else the first such letter anywhere, so that Alt reaches each pop-up ("Go Back" Alt+G,
// "Go Forward" Alt+F). std::string::npos when every letter is taken.
std::size_t MnemonicPlace(const std::string& text, const std::set<char>& taken) {
  auto free = [&](std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    return std::isalpha(c) != 0 && !taken.contains(static_cast<char>(std::tolower(c)));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((i == 0 || text[i - 1] == ' ') && free(i)) return i;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (free(i)) return i;
  }
  return std::string::npos;
}

QString PopupTitle(const std::string& text, std::set<char>& taken) {
  const std::size_t place = MnemonicPlace(text, taken);
  if (place == std::string::npos) return MenuText(text);
  taken.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(text[place]))));
  return MenuText(text.substr(0, place)) + "&" + MenuText(text.substr(place));
}

// An item's text before a tab, and the key after it that chooses the item from anywhere in the
// window.
struct ItemLabel {
  QString text;
  QKeySequence shortcut;
};

ItemLabel ItemLabelOf(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return {MenuText(text), {}};
  return {MenuText(text.substr(0, tab)),
          QKeySequence(FromText(text.substr(tab + 1)), QKeySequence::PortableText)};
}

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

// The push buttons draw their focus as a solid black frame inside the edge, plainly seen on the
// grey button face (the style's own mark is a faint tint of its edge).
class ButtonStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    constexpr int kInset = 4;
    constexpr int kWidth = 2;
    painter->save();
    painter->setPen(QPen(Qt::black, kWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option->rect).adjusted(kInset, kInset, -kInset, -kInset));
    painter->restore();
  }
};

QColor BackgroundColour() { return QColor(kLightGrey.red, kLightGrey.green, kLightGrey.blue); }

// The key of a press that the picture answers; nothing for the others, and for keys held with
// Ctrl, Alt or Meta, which belong to the menus and shortcuts.
std::optional<KeyPress> KeyPressOf(const QKeyEvent& event, std::int64_t timeMs) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return std::nullopt;
  }
  const int key = event.key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return KeyPress{Key::Digit, key - Qt::Key_0, timeMs};
  static constexpr std::pair<int, Key> kKeys[] = {
      {Qt::Key_Left, Key::Left},     {Qt::Key_Right, Key::Right},
      {Qt::Key_Up, Key::Up},         {Qt::Key_Down, Key::Down},
      {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_PageDown, Key::PageDown},
      {Qt::Key_Home, Key::Home},     {Qt::Key_End, Key::End},
      {Qt::Key_Space, Key::Space},   {Qt::Key_Return, Key::Return},
      {Qt::Key_Enter, Key::Return},
  };
  for (const auto& [qtKey, ours] : kKeys) {
    if (key == qtKey) return KeyPress{ours, 0, timeMs};
  }
  return std::nullopt;
}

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
  setFocusPolicy(Qt::StrongFocus);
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

void ClientArea::keyPressEvent(QKeyEvent* event) {
  // A key a push button did not take comes here too: only the picture's own keys count.
  const std::optional<KeyPress> key = KeyPressOf(*event, host_.KeyClockMs());
  if (hasFocus() && key && host_.Events() != nullptr && host_.Events()->KeyPressed(*key)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ClientArea::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (host_.Events() != nullptr) host_.Events()->PictureFocusChanged(true);
}

void ClientArea::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (host_.Events() != nullptr) host_.Events()->PictureFocusChanged(false);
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
      buttonStyle_(std::make_unique<ButtonStyle>()),
      frame_(std::make_unique<Frame>(*this)),
      texts_(std::make_unique<ShapedTexts>()) {
  InstallFrameAccessibility();
  keyClock_.start();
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

QtHost::~QtHost() {
  // The frame's teardown moves the keyboard focus, which would report to an application that
  // may be gone already.
  events_ = nullptr;
}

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
  // The picture has the keyboard on every window shown; Tab goes on to the push buttons.
  client_->setFocus(Qt::OtherFocusReason);
  client_->update();
  FiguresMayHaveChanged();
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
  if (&window == top_) {
    client_->update();
    if (!duringPaint) FiguresMayHaveChanged();
  }
}

void QtHost::MenuChanged(Window& window) {
  if (&window == top_) SyncMenu(window);
}

void QtHost::TitleChanged(Window& window) {
  if (&window == top_) frame_->setWindowTitle(FromText(window.Title()));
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

std::optional<std::vector<int>> QtHost::AskNumbers(Window& owner, const NumberQuestion& question) {
  (void)owner;
  return RunNumberDialog(frame_.get(), question);
}

std::optional<FieldDate> QtHost::AskDate(Window& owner, std::string_view caption,
                                         std::string_view prompt, FieldDate initial) {
  (void)owner;
  return RunDateDialog(frame_.get(), FromUtf8(caption), FromUtf8(prompt), initial);
}

const AccessibleFigures& QtHost::Figures() {
  if (figuresStale_) {
    figures_ = top_ != nullptr ? top_->Figures() : AccessibleFigures{};
    figuresStale_ = false;
  }
  return figures_;
}

void QtHost::FiguresMayHaveChanged() {
  figuresStale_ = true;
  if (!QAccessible::isActive()) return;
  const AccessibleFigures before = figures_;
  AnnounceFigureChanges(client_, before, Figures(), client_->hasFocus());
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
  FiguresMayHaveChanged();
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
    button->setStyle(buttonStyle_.get());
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
  const std::vector<const MenuItem*> popups = window.GetMenu().Popups();
  if (popups.empty()) return;

  std::function<void(QMenu*, const std::vector<MenuItem>&)> fill =
      [&](QMenu* target, const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
          if (item.IsPopup()) {
            fill(target->addMenu(MenuText(item.text)), item.items);
            continue;
          }
          const ItemLabel label = ItemLabelOf(window.GetMenu().ItemText(item));
          QAction* action = target->addAction(label.text);
          if (!label.shortcut.isEmpty()) action->setShortcut(label.shortcut);
          const int id = item.id;
          QObject::connect(action, &QAction::triggered, action, [this, id] {
            if (events_ != nullptr) events_->Command(id);
          });
          actions_[id] = action;
        }
      };

  std::set<char> mnemonics;
  for (std::size_t i = 0; i < popups.size(); ++i) {
    // "Help", the last pop-up, stands at the right end of the bar, after a separator.
    if (i + 1 == popups.size()) menuBar_->addSeparator();
    fill(menuBar_->addMenu(PopupTitle(popups[i]->text, mnemonics)), popups[i]->items);
  }
  SyncMenu(window);
  menuBar_->show();
}

void QtHost::SyncMenu(Window& window) {
  for (auto& [id, action] : actions_) action->setEnabled(window.GetMenu().IsEnabled(id));
}

}  // namespace lotto
