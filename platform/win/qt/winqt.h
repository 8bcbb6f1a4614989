// The window system on Qt Widgets, for people at a Linux desktop.
//
// A window of a registered class is a plain widget: a top-level one holds
// the menu bar (SetMenu) above its client area, where its children stand at
// the places MoveWindow gives them; a child one paints the picture that
// SetWindowPicture gave it and reports the mouse.  The built-in controls
// are Qt's: "edit" a plain-text editor, "button" a push button (an
// owner-drawn one shows its up bitmap as its icon), "static" a label,
// "listbox" a list, "combobox" a combo box.  What the user does reaches the
// window procedures at once, from inside GetMessage, which turns Qt's event
// loop until a message is posted or the quit message is.
//
// The bitmaps of the built-in toolbar buttons are drawn here: a name ending
// in "U" (up) or "D" (down) gives a small labelled picture.
#pragma once

#include <memory>
#include <string>

#include "platform/win/win.h"

class QWidget;

namespace platform::win {

// The Qt back end, or null with the reason when no display can be
// reached.  A display is the one DISPLAY or WAYLAND_DISPLAY names, or the
// platform QT_QPA_PLATFORM names (offscreen for tests).
std::unique_ptr<Api> OpenQt(std::string& why);
// The widget of a window of the Qt back end in use (tests).
QWidget* QtWidget(Handle w);

}  // namespace platform::win
