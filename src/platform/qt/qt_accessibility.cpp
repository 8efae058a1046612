// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/accessible_figures.h"
#include "platform/qt/qt_host.h"

namespace lotto {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

QAccessible::Role RoleOf(FigureRole role) {
  switch (role) {
    case FigureRole::Text:
    case FigureRole::Value:
      return QAccessible::StaticText;
    case FigureRole::Cell:
      return QAccessible::Cell;
    case FigureRole::Toggle:
      return QAccessible::CheckBox;
    case FigureRole::Choice:
      return QAccessible::RadioButton;
  }
  return QAccessible::StaticText;
}

bool Checkable(FigureRole role) { return role == FigureRole::Toggle || role == FigureRole::Choice; }

class ClientAccessible;

// One figure of the picture; its words and state are read from the host each time, so that an
// interface kept by a screen reader always tells what the picture shows now.
class FigureAccessible : public QAccessibleInterface {
 public:
  FigureAccessible(ClientArea* client, int index) : client_(client), index_(index) {}

  bool isValid() const override { return client_ != nullptr && Item() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return client_->window() != nullptr ? client_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(client_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    const FigureItem* item = Item();
    if (item == nullptr || t != QAccessible::Name) return {};
    return FromUtf8(item->name);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const FigureItem* item = Item();
    if (item == nullptr) return {};
    const QRect local(item->place.left, item->place.top, item->place.Width(), item->place.Height());
    return QRect(client_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    const FigureItem* item = Item();
    return item != nullptr ? RoleOf(item->role) : QAccessible::StaticText;
  }
  QAccessible::State state() const override;

 private:
  const FigureItem* Item() const {
    const auto& items = client_->Host().Figures().items;
    return index_ < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(index_)]
                                                   : nullptr;
  }

  ClientArea* client_;
  int index_;
};

QAccessible::State FigureAccessible::state() const {
  QAccessible::State state;
  state.readOnly = true;
  const FigureItem* item = Item();
  if (item == nullptr) {
    state.invalid = true;
    return state;
  }
  if (Checkable(item->role)) {
    state.checkable = true;
    state.checked = item->checked;
    state.focusable = true;
    state.focused = client_->hasFocus() && client_->Host().Figures().focused == index_;
  }
  return state;
}

// The drawn client area: the figures first, then the push buttons (its child widgets).
class ClientAccessible : public QAccessibleWidget {
 public:
  explicit ClientAccessible(ClientArea* client)
      : QAccessibleWidget(client, QAccessible::Pane), client_(client) {}
  ~ClientAccessible() override {
    for (QAccessible::Id id : figureIds_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return FigureCount() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    const int figures = FigureCount();
    if (index < 0) return nullptr;
    if (index < figures) return Figure(index);
    return QAccessibleWidget::child(index - figures);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < figureIds_.size(); ++i) {
      if (QAccessible::accessibleInterface(figureIds_[i]) == child &&
          static_cast<int>(i) < FigureCount()) {
        return static_cast<int>(i);
      }
    }
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    return widgetIndex < 0 ? -1 : widgetIndex + FigureCount();
  }
  QAccessibleInterface* focusChild() const override {
    const int focused = client_->Host().Figures().focused;
    if (client_->hasFocus() && focused >= 0 && focused < FigureCount()) return Figure(focused);
    return QAccessibleWidget::focusChild();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < FigureCount(); ++i) {
      QAccessibleInterface* figure = Figure(i);
      if (figure->rect().contains(x, y)) return figure;
    }
    return QAccessibleWidget::childAt(x, y);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return FromUtf8(client_->Host().Figures().name);
    return QAccessibleWidget::text(t);
  }

 private:
  int FigureCount() const { return static_cast<int>(client_->Host().Figures().items.size()); }
  // The interface of figure `index`, made when first asked for and kept for the program's run
  // (its words follow the picture), so that a screen reader finds the same object again.
  QAccessibleInterface* Figure(int index) const {
    while (static_cast<int>(figureIds_.size()) <= index) {
      auto* figure = new FigureAccessible(client_, static_cast<int>(figureIds_.size()));
      figureIds_.push_back(QAccessible::registerAccessibleInterface(figure));
    }
    return QAccessible::accessibleInterface(figureIds_[static_cast<std::size_t>(index)]);
  }

  ClientArea* client_;
  mutable std::vector<QAccessible::Id> figureIds_;
};

// The frame is the program's window: a frame to the desktop, named by its caption.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Window) {}
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
  (void)className;
  if (auto* client = qobject_cast<ClientArea*>(object)) return new ClientAccessible(client);
  if (auto* frame = qobject_cast<Frame*>(object)) return new FrameAccessible(frame);
  return nullptr;
}

void Announce(QAccessibleInterface* figure, QAccessible::Event type) {
  if (figure == nullptr) return;
  QAccessibleEvent event(figure, type);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallFrameAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeInterface);
    return true;
  }();
  (void)installed;
}

void AnnounceFigureChanges(QWidget* client, const AccessibleFigures& before,
                           const AccessibleFigures& after, bool pictureFocused) {
  QAccessibleInterface* area = QAccessible::queryAccessibleInterface(client);
  if (area == nullptr) return;
  if (before.items.size() != after.items.size()) {
    QAccessibleEvent event(client, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  } else {
    for (std::size_t i = 0; i < after.items.size(); ++i) {
      const FigureItem& old = before.items[i];
      const FigureItem& now = after.items[i];
      if (old.name != now.name)
        Announce(area->child(static_cast<int>(i)), QAccessible::NameChanged);
      if (old.checked != now.checked) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(area->child(static_cast<int>(i)), changed);
        QAccessible::updateAccessibility(&event);
      }
    }
  }
  if (before.name != after.name) Announce(area, QAccessible::NameChanged);
  if (pictureFocused && after.focused >= 0 && after.focused != before.focused) {
    Announce(area->child(after.focused), QAccessible::Focus);
  }
}

}  // namespace lotto
