// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame and its drawn client area as a screen reader sees them. The frame is a window with
// the role of a frame; the client area is a pane whose children are the figures of the top
// window's picture (the host's AccessibleFigures, in reading order) followed by its push
// buttons. A figure is a child of its own, named as the screen names it, with the role, the
// checked state and the place the figure has; the item under the picture's focus mark is the
// focused child while the picture has the keyboard.

class QWidget;

namespace lotto {

struct AccessibleFigures;

// Makes Qt build the frame's and the client area's interfaces from here; once per program.
void InstallFrameAccessibility();

// Tells assistive technology what changed between two lists of the client area's figures: the
// names and states of the items, their number, the focused item.
void AnnounceFigureChanges(QWidget* client, const AccessibleFigures& before,
                           const AccessibleFigures& after, bool pictureFocused);

}  // namespace lotto
