/*
 * Carries the window, menu, dialog and printing calls of the Api interface out with Qt widgets.
 * Handles are numbers that lead through maps to widgets; Qt's signals, events and event filters
 * are turned back into messages and handed straight to window procedures by SendMessage, while
 * PostMessage fills a queue that GetMessage empties before it lets Qt process more events. Frame
 * is the widget of registered classes and reaches the back end through gApi, as do the handlers
 * for a lost display and a hang-up. OpenQt tests the display first, then makes the application
 * object, then the back end that owns it.
 */
#include "platform/win/qt/winqt.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>
#include <fcntl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "platform/win/spool.h"

namespace platform::win {
namespace {

class QtApi;
// The one live back end, for code that Qt or the system calls without a pointer to it: Frame's
// events, the message handler, the hang-up notifier. QtApi's constructor sets it and its
// destructor clears it, so its users test for null first.
QtApi* gApi = nullptr;

// Shift and Control held together give both bits; other modifiers are dropped.
long Keys(Qt::KeyboardModifiers m) {
  long k = 0;
  if ((m & Qt::ShiftModifier) != 0) k |= MK_SHIFT;
  if ((m & Qt::ControlModifier) != 0) k |= MK_CONTROL;
  return k;
}

std::string Text(const QString& s) { return s.toStdString(); }
// The system's texts end lines with a carriage return and line feed; Qt's
// with a line feed.
QString Plain(const std::string& s) {
  // "a\r\nb" becomes "a\nb". A carriage return standing alone goes too. Text does not put them
  // back, so a text set with both characters is read again with line feeds alone.
  std::string t;
  t.reserve(s.size());
  for (const char c : s) {
    if (c != '\r') t += c;
  }
  return QString::fromStdString(t);
}

// A label with its mnemonic: "&" before the first letter or digit that no
// other control of its window (or entry of its menu) has taken; a "&" of
// the label itself is doubled so that it shows.
QString WithMnemonic(const std::string& label, std::set<QChar>& used) {
  // The marks of the label are doubled before the search, so the one inserted below stays single.
  // "Cancel" with C already taken gives "C&ancel"; "R&D" with R free gives "&R&&D". When no letter
  // or digit is free, the label is returned without a mnemonic.
  QString t = QString::fromStdString(label);
  t.replace("&", "&&");
  for (int i = 0; i < t.size(); ++i) {
    const QChar c = t[i].toUpper();
    if (!c.isLetterOrNumber() || used.count(c) != 0) continue;
    // Letters are kept in upper case, so "s" and "S" count as the same key.
    used.insert(c);
    t.insert(i, '&');
    break;
  }
  return t;
}
// The label as the program gave it: the mnemonic mark taken out.
std::string WithoutMnemonic(const QString& shown) {
  QString t;
  for (int i = 0; i < shown.size(); ++i) {
    // A mark is skipped and the character after it kept, which also turns a doubled mark into one:
    // "&R&&D" gives "R&D". A mark at the very end has nothing after it and stays.
    if (shown[i] == '&' && i + 1 < shown.size()) ++i;
    t += shown[i];
  }
  return t.toStdString();
}

// A window of a registered class: its events become messages.
class Frame : public QWidget {
 public:
  Frame(Handle h, QWidget* parent) : QWidget(parent), handle_(h) {}
  QWidget* client = nullptr;  // top level: the area below the menu bar
  // Set by SetWindowPicture and drawn at its own size from the top left corner; null until then,
  // and nothing is drawn.
  QImage picture;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent*) override {
    if (picture.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture);
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(WM_LBUTTONDOWN, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(WM_LBUTTONUP, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(WM_MOUSEMOVE, e); }
  // Return that no control took presses the window's default button, Escape
  // closes a dialog (a window owned by another).
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Mouse(unsigned msg, QMouseEvent* e);
  Handle handle_;
};

class QtApi : public Api {
 public:
  // What is kept for one window. A registered class has frame and widget pointing at the same
  // object and starts with the procedure of its class; a built-in control has no frame, and its
  // proc stays empty until SubclassWindow fills it. At most one of parent and owner is set.
  struct Win {
    std::string cls;
    std::uint32_t style = 0;
    QWidget* widget = nullptr;
    Frame* frame = nullptr;  // registered classes
    Handle parent = 0;
    Handle owner = 0;  // a top-level window owned by another (a dialog)
    int id = 0;
    WndProc proc;
    Handle menu = 0;
  };
  struct Menu {
    std::vector<MenuEntry> entries;
  };

  // Takes over the application object, which must exist before the first widget is made.
  explicit QtApi(std::unique_ptr<QApplication> app) : app_(std::move(app)) { gApi = this; }
  ~QtApi() override {
    dying_ = true;  // the windows going tell no one of the focus they lose
    // Child widgets are deleted by Qt with the widget they stand on, and an owned dialog's widget
    // was given its owner's window as Qt parent. Deleting them here as well would delete them
    // twice.
    for (auto& [h, w] : windows_) {
      if (w.parent == 0 && w.owner == 0) delete w.widget;  // owned ones go with their owner
    }
    gApi = nullptr;
  }

  // Gives null for an unknown handle. The pointer survives other windows coming and going, but not
  // the end of this one; code that sends a message in between must look the window up again.
  Win* At(Handle h) {
    const auto it = windows_.find(h);
    return it != windows_.end() ? &it->second : nullptr;
  }
  const Win* At(Handle h) const {
    const auto it = windows_.find(h);
    return it != windows_.end() ? &it->second : nullptr;
  }
  // The widget children stand on: a top-level frame's client area.
  QWidget* Host(Handle h) {
    Win* w = At(h);
    if (w == nullptr) return nullptr;
    // A child frame has no client area of its own and carries its children directly.
    return w->frame != nullptr && w->frame->client != nullptr ? w->frame->client : w->widget;
  }
  // Tells the parent with WM_COMMAND, the control's id and the code packed in wparam and its
  // handle in lparam. Top-level windows and unknown handles tell no one.
  void Notify(Handle h, long code) {
    const Win* w = At(h);
    if (w != nullptr && w->parent != 0) SendMessage(w->parent, WM_COMMAND, MakeLong(w->id, static_cast<int>(code)), h);
  }

  bool RegisterClass(const std::string& name, WndProc proc) override {
    // Registering a name again replaces the procedure for windows made later; existing ones hold
    // their own copy. CreateWindow looks here before it tries the built-in names, so a class
    // registered as "edit" takes the place of the built-in edit.
    classes_[name] = std::move(proc);
    return true;
  }

  Handle CreateWindow(const std::string& cls, const std::string& text, std::uint32_t style, int x, int y, int w,
                      int h, Handle parent, int id) override {
    const auto c = classes_.find(cls);
    // A window that is not a child is top-level; a parent named for it is
    // its owner, which it stays in front of.
    Handle owner = 0;
    if (parent != 0 && (style & WS_CHILD) == 0) {
      owner = parent;
      parent = 0;
      // An owner must exist already, just as a parent must: 0 is the answer otherwise, and no
      // handle has been used up.
      if (At(owner) == nullptr) return 0;
    }
    QWidget* host = parent != 0 ? Host(parent) : nullptr;
    if (parent != 0 && host == nullptr) return 0;
    // The number is taken before the widget is made, because Frame and the signal handlers below
    // keep it. An unknown class gives it back at the end of the chain.
    const Handle handle = ++next_;
    Win win;
    win.cls = cls;
    win.style = style;
    win.parent = parent;
    win.owner = owner;
    win.id = id;
    if (c != classes_.end()) {
      win.proc = c->second;
      auto* f = new Frame(handle, host);
      // Qt::Dialog keeps the widget a window of its own although it has a Qt parent. That parent
      // also makes Qt delete it together with its owner.
      if (owner != 0) f->setParent(At(owner)->widget->window(), Qt::Dialog);
      win.frame = f;
      win.widget = f;
      if (parent == 0) {
        auto* layout = new QVBoxLayout(f);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Children stand on this inner widget, so their coordinates start below the menu bar and
        // need no change when SetMenu puts one in.
        f->client = new QWidget(f);
        layout->addWidget(f->client, 1);
        f->setWindowTitle(QString::fromStdString(text));
      } else {
        // Without tracking, Qt reports mouse moves just while a button is held; a child frame is
        // to get WM_MOUSEMOVE at other times too.
        f->setMouseTracking(true);
      }
    } else if (cls == "edit" && (style & ES_MULTILINE) == 0) {
      // A field of one line.
      auto* e = new QLineEdit(QString::fromStdString(text), host);
      e->setReadOnly((style & ES_READONLY) != 0);
      e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      QObject::connect(e, &QLineEdit::textChanged, [this, handle] {
        if (!quiet_) Notify(handle, EN_CHANGE);
      });
      // keys_ brings the release of F1 and Return to the field's procedure, focus_ reports focus
      // changes to the parent, and presses_ reports clicks on the field to the parent.
      e->installEventFilter(&keys_);
      e->installEventFilter(&focus_);
      e->installEventFilter(&presses_);
      win.widget = e;
    } else if (cls == "edit") {
      auto* e = new QPlainTextEdit(host);
      e->setPlainText(Plain(text));
      e->setReadOnly((style & ES_READONLY) != 0);
      e->setLineWrapMode(QPlainTextEdit::NoWrap);
      if ((style & ES_READONLY) != 0) e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      QObject::connect(e, &QPlainTextEdit::textChanged, [this, handle] {
        if (!quiet_) Notify(handle, EN_CHANGE);
      });
      e->installEventFilter(&focus_);
      // Mouse events of a scrolling text arrive at its viewport, not at the text widget itself, so
      // the filter goes there; PressFilter finds the handle through the viewport's parent.
      e->viewport()->installEventFilter(&presses_);
      win.widget = e;
    } else if (cls == "button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
      auto* b = new QCheckBox(WithMnemonic(text, Mnemonics(host)), host);
      // Qt has flipped the check by the time clicked comes, so a parent that asks BM_GETCHECK sees
      // the new state. BM_SETCHECK does not emit clicked and so brings no BN_CLICKED.
      QObject::connect(b, &QCheckBox::clicked, [this, handle] { Notify(handle, BN_CLICKED); });
      win.widget = b;
    } else if (cls == "button" && (style & BS_TYPEMASK) == BS_RADIOBUTTON) {
      // Not automatic: the window procedure sets the checks.
      auto* b = new QRadioButton(WithMnemonic(text, Mnemonics(host)), host);
      // Exclusion among neighbours is switched off, or Qt would clear the other radio buttons by
      // itself.
      b->setAutoExclusive(false);
      QObject::connect(b, &QRadioButton::clicked, [this, handle, b] {
        // Qt has already toggled the button when this runs; toggling again restores what it
        // showed. An unchecked button that is clicked goes on and back off, and stays off until
        // the procedure sends BM_SETCHECK.
        b->setChecked(!b->isChecked());
        Notify(handle, BN_CLICKED);
      });
      win.widget = b;
    } else if (cls == "button") {
      auto* b = new QPushButton(WithMnemonic(text, Mnemonics(host)), host);
      // A button takes the focus and Return presses it; a picture button
      // of a toolbar leaves the focus where it is, so that Cut, Copy and
      // Paste act on the field the user was in.
      if ((style & BS_TYPEMASK) == BS_OWNERDRAW) b->setFocusPolicy(Qt::NoFocus);
      else b->setAutoDefault(true);
      // These two keep pressed_ in step for ButtonPressed. Qt emits released before clicked, so a
      // BN_CLICKED handler finds its own button no longer pressed.
      QObject::connect(b, &QPushButton::pressed, [this, handle] { pressed_.insert(handle); });
      QObject::connect(b, &QPushButton::released, [this, handle] { pressed_.erase(handle); });
      QObject::connect(b, &QPushButton::clicked, [this, handle] { Notify(handle, BN_CLICKED); });
      win.widget = b;
    } else if (cls == "static") {
      win.widget = new QLabel(QString::fromStdString(text), host);
    } else if (cls == "listbox") {
      auto* l = new QListWidget(host);
      if ((style & LBS_EXTENDEDSEL) != 0) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
      QObject::connect(l, &QListWidget::itemClicked, [this, handle] { Notify(handle, LBN_SELCHANGE); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, [this, handle] { Notify(handle, LBN_DBLCLK); });
      l->installEventFilter(&focus_);
      win.widget = l;
    } else if (cls == "combobox") {
      auto* c = new QComboBox(host);
      // activated comes from a choice by the user and not from setCurrentIndex, so CB_SETCURSEL
      // brings no CBN_SELENDOK.
      QObject::connect(c, &QComboBox::activated, [this, handle] { Notify(handle, CBN_SELENDOK); });
      c->installEventFilter(&focus_);
      win.widget = c;
    } else {
      // No window was made: the number is given back and the caller gets 0.
      --next_;
      return 0;
    }
    if (parent == 0) {
      // A top-level window's place is its frame's, as the window manager
      // puts it around the window.
      win.widget->resize(std::max(w, 0), std::max(h, 0));
      win.widget->move(x, y);
    } else {
      win.widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    }
    // The window must be in both maps before WM_CREATE goes out; otherwise the message would find
    // no window, and a procedure could not use its own handle to make children.
    windows_[handle] = win;
    byWidget_[win.widget] = handle;
    // Only a child is shown from its style. A top-level window waits for ShowWindow, even with
    // WS_VISIBLE.
    if (parent != 0 && (style & WS_VISIBLE) != 0) win.widget->show();
    SendMessage(handle, WM_CREATE, 0, 0);
    return handle;
  }

  void DestroyWindow(Handle h) override {
    Win* w = At(h);
    if (w == nullptr) return;
    // The handles are gathered first, since destroying a child erases it from the map being
    // walked. Owned dialogs go along with the children, and they are gone by the time this window
    // gets its WM_DESTROY.
    std::vector<Handle> children;
    for (const auto& [c, win] : windows_) {
      if (win.parent == h || win.owner == h) children.push_back(c);
    }
    for (const Handle c : children) DestroyWindow(c);
    SendMessage(h, WM_DESTROY, 0, 0);
    // The procedure may have destroyed the window itself while it handled WM_DESTROY, so the
    // earlier pointer cannot be used on.
    w = At(h);
    if (w == nullptr) return;
    // The widget is forgotten at once but deleted later: this call may come from one of its own
    // signals. Events that still reach it find no handle and are dropped by the filters.
    byWidget_.erase(w->widget);
    w->widget->deleteLater();
    windows_.erase(h);
  }
  bool IsWindow(Handle h) const override { return At(h) != nullptr; }

  void SetWindowText(Handle h, const std::string& text) override {
    Win* w = At(h);
    if (w == nullptr) return;
    if (auto* l = dynamic_cast<QLineEdit*>(w->widget)) {
      l->setText(Plain(text));
    } else if (auto* e = dynamic_cast<QPlainTextEdit*>(w->widget)) {
      e->setPlainText(Plain(text));
    } else if (auto* b = dynamic_cast<QAbstractButton*>(w->widget)) {
      // A label with a mark gives the letter behind it back before the new label is fitted, so
      // that the same letter can be taken again. With "&Start" changed to "Stop", S is free once
      // more and the button shows "&Stop".
      if (b->text().contains('&')) {
        std::set<QChar>& used = Mnemonics(b->parentWidget());
        used.erase(b->text()[b->text().indexOf('&') + 1].toUpper());
        b->setText(WithMnemonic(text, used));
      } else {
        b->setText(QString::fromStdString(text));
      }
    } else if (auto* l = dynamic_cast<QLabel*>(w->widget)) {
      l->setText(QString::fromStdString(text));
    } else {
      w->widget->setWindowTitle(QString::fromStdString(text));
    }
  }
  std::string GetWindowText(Handle h) const override {
    const Win* w = At(h);
    if (w == nullptr) return {};
    // The order of the tests is that of SetWindowText. What is no field, text, button or label
    // answers with its window title.
    if (auto* l = dynamic_cast<QLineEdit*>(w->widget)) return Text(l->text());
    if (auto* e = dynamic_cast<QPlainTextEdit*>(w->widget)) return Text(e->toPlainText());
    if (auto* b = dynamic_cast<QAbstractButton*>(w->widget)) return WithoutMnemonic(b->text());
    if (auto* l = dynamic_cast<QLabel*>(w->widget)) return Text(l->text());
    return Text(w->widget->windowTitle());
  }
  void ShowWindow(Handle h, int how) override {
    Win* w = At(h);
    if (w == nullptr) return;
    if (how == SW_HIDE) {
      w->widget->hide();
      return;
    }
    // A window shown again starts at its first control, not at the one
    // that had the focus when it went (a dialog's Cancel).
    if (w->parent == 0 && !w->widget->isVisible()) {
      // Clearing the focus of a hidden window makes it forget the remembered control.
      if (QWidget* f = w->widget->focusWidget()) f->clearFocus();
    }
    w->widget->show();
    // Raising, activating and measuring the frame are done for X windows alone; on other platforms
    // ShowWindow just shows the widget.
    if (w->parent == 0 && QGuiApplication::platformName() == "xcb") {
      w->widget->raise();
      w->widget->activateWindow();
      // Comes last because it lets Qt process events, during which window procedures can run and
      // even destroy this window; w is not used after it.
      LearnFrame(w->widget);
    }
  }
  bool IsWindowVisible(Handle h) const override {
    const Win* w = At(h);
    return w != nullptr && w->widget->isVisible();
  }
  void EnableWindow(Handle h, bool on) override {
    if (Win* w = At(h)) w->widget->setEnabled(on);
  }
  bool IsWindowEnabled(Handle h) const override {
    const Win* w = At(h);
    return w != nullptr && w->widget->isEnabled();
  }
  void MoveWindow(Handle h, int x, int y, int width, int height) override {
    Win* w = At(h);
    if (w == nullptr) return;
    if (w->parent == 0) {
      // The size asked for is the client area's: the menu bar comes on top.
      // The place is the frame's.
      const int bar = BarHeight(*w);
      w->widget->move(x, y);
      w->widget->resize(std::max(width, 0), std::max(height, 0) + bar);
      return;
    }
    // An output text that showed its end shows it after the move too.
    auto* e = dynamic_cast<QPlainTextEdit*>(w->widget);
    QScrollBar* bar = e != nullptr ? e->verticalScrollBar() : nullptr;
    // Must be read before the new geometry is set, as that can change the scroll range.
    const bool atEnd = bar != nullptr && bar->value() == bar->maximum();
    w->widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    if (atEnd) {
      bar->setValue(bar->maximum());
      // The text is laid out again for its new width later: once more then.
      QTimer::singleShot(0, e, [e] { e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum()); });
    }
  }
  Rect GetWindowRect(Handle h) const override {
    const Win* w = At(h);
    if (w == nullptr) return {};
    QRect g = w->widget->geometry();
    if (w->parent == 0) {
      // A top-level window with its frame; one not shown yet with the frame
      // the window manager gave the windows shown so far.
      const QWindow* shown = w->widget->windowHandle();
      const QMargins m = shown != nullptr && w->widget->isVisible() ? shown->frameMargins() : frame_;
      // pos is the corner of the frame while the size leaves the frame out, so both side margins
      // are added to the width and both others to the height. At (100, 80) with 400 x 300 inside
      // and margins of 4, but 24 on top, the result is {100, 80, 508, 408}.
      g = QRect(w->widget->pos(), g.size()).marginsAdded(QMargins(0, 0, m.left() + m.right(), m.top() + m.bottom()));
    }
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  }
  Rect GetClientRect(Handle h) const override {
    const Win* w = At(h);
    if (w == nullptr) return {};
    const QWidget* c = w->frame != nullptr && w->frame->client != nullptr ? w->frame->client : w->widget;
    if (w->parent == 0 && w->frame != nullptr && w->frame->client != nullptr) {
      const int bar = BarHeight(*w);
      // Worked out from the window and its bar instead of the inner widget's size, so the answer
      // does not depend on the layout having run. resizeEvent relies on this for WM_SIZE.
      return Rect{0, 0, w->widget->width(), std::max(w->widget->height() - bar, 0)};
    }
    // A combo box answers with the height its closed field wants, not with the height it was
    // given.
    if (auto* combo = dynamic_cast<const QComboBox*>(w->widget)) return Rect{0, 0, c->width(), combo->sizeHint().height()};
    return Rect{0, 0, c->width(), c->height()};
  }
  void SetFocus(Handle h) override {
    if (Win* w = At(h)) {
      w->widget->setFocus();
      // The focus inside a window that is not active takes no keys, so a top-level window is
      // activated as well.
      if (w->parent == 0 && w->frame != nullptr) w->widget->activateWindow();
    }
  }
  Handle GetFocus() const override {
    // No focus at all, or focus in a widget with no handle such as a field of a Qt dialog, gives
    // 0.
    const auto it = byWidget_.find(QApplication::focusWidget());
    return it != byWidget_.end() ? it->second : 0;
  }
  void UpdateWindow(Handle h) override {
    if (Win* w = At(h)) w->widget->update();
  }
  void EditAppend(Handle h, const std::string& text) override {
    Win* w = At(h);
    auto* e = w != nullptr ? dynamic_cast<QPlainTextEdit*>(w->widget) : nullptr;
    if (e == nullptr) return;
    // Text goes in where the cursor is and would replace a selection, so the cursor moves to the
    // end first. The second move scrolls the end into view. The insertion changes the text and
    // therefore notifies EN_CHANGE as typing does.
    e->moveCursor(QTextCursor::End);
    e->insertPlainText(Plain(text));
    e->moveCursor(QTextCursor::End);
  }
  void ListAddString(Handle h, const std::string& text) override {
    Win* w = At(h);
    if (auto* l = w != nullptr ? dynamic_cast<QListWidget*>(w->widget) : nullptr) l->addItem(QString::fromStdString(text));
    if (auto* c = w != nullptr ? dynamic_cast<QComboBox*>(w->widget) : nullptr) {
      const QSignalBlocker block(c);
      c->addItem(QString::fromStdString(text));
    }
  }
  // A press that Qt has delivered and whose release has not come yet (Qt
  // delivers only while its event loop turns).
  bool ButtonPressed(Handle h) const override { return pressed_.count(h) != 0; }
  std::vector<std::string> ListItems(Handle h) const override {
    const Win* w = At(h);
    std::vector<std::string> out;
    // Covers list boxes only; a combo box gives an empty list.
    if (auto* l = w != nullptr ? dynamic_cast<QListWidget*>(w->widget) : nullptr) {
      for (int i = 0; i < l->count(); ++i) out.push_back(Text(l->item(i)->text()));
    }
    return out;
  }
  WndProc SubclassWindow(Handle h, WndProc proc) override {
    Win* w = At(h);
    if (w == nullptr) return {};
    // A control that was never subclassed has no procedure, so the caller gets one that leads to
    // Builtin. A new procedure can thus hand on what it does not handle in the same way for
    // controls and registered classes.
    WndProc old = w->proc ? w->proc : WndProc([this](Handle c, unsigned m, long a, long b) { return Builtin(c, m, a, b); });
    w->proc = std::move(proc);
    return old;
  }

  // What a control does by itself with a message, chosen by the type of its widget. SendMessage
  // comes here when the window has no procedure, and a subclass comes here through the procedure
  // SubclassWindow returned. A message the control does not know gives 0.
  long Builtin(Handle h, unsigned msg, long wparam, long lparam) {
    Win* w = At(h);
    if (w == nullptr) return 0;
    if (auto* l = dynamic_cast<QLineEdit*>(w->widget)) {
      switch (msg) {
        case WM_CUT: l->cut(); return 0;
        case WM_COPY: l->copy(); return 0;
        case WM_PASTE: l->paste(); return 0;
        case EM_GETLINECOUNT: return 1;
        default: return 0;
      }
    }
    if (auto* e = dynamic_cast<QPlainTextEdit*>(w->widget)) {
      switch (msg) {
        case WM_CUT: e->cut(); return 0;
        case WM_COPY: e->copy(); return 0;
        case WM_PASTE: e->paste(); return 0;
        // Lines are not wrapped, so a block is a line. An empty text counts as 1.
        case EM_GETLINECOUNT: return e->blockCount();
        default: return 0;
      }
    }
    if (auto* b = dynamic_cast<QAbstractButton*>(w->widget)) {
      switch (msg) {
        case BM_GETCHECK: return b->isChecked() ? 1 : 0;
        case BM_SETCHECK: b->setChecked(wparam != 0); return 0;
        default: return 0;
      }
    }
    if (auto* c = dynamic_cast<QComboBox*>(w->widget)) {
      const QSignalBlocker block(c);
      switch (msg) {
        case CB_RESETCONTENT: c->clear(); return 0;
        case CB_GETCOUNT: return c->count();
        case CB_GETCURSEL: return c->currentIndex();
        case CB_SETCURSEL:
          // An index outside the list clears the choice, and the answer is then -1.
          c->setCurrentIndex(wparam >= 0 && wparam < c->count() ? static_cast<int>(wparam) : -1);
          return c->currentIndex();
        default: return 0;
      }
    }
    if (auto* l = dynamic_cast<QListWidget*>(w->widget)) {
      switch (msg) {
        case LB_RESETCONTENT: l->clear(); return 0;
        case LB_GETCOUNT: return l->count();
        case LB_GETCURSEL: return l->currentRow();
        case LB_GETSEL:
          // The range is tested first because item gives null outside it.
          return wparam >= 0 && wparam < l->count() && l->item(static_cast<int>(wparam))->isSelected() ? 1 : 0;
        case LB_SETSEL: {
          const QSignalBlocker block(l);
          for (int i = 0; i < l->count(); ++i) {
            // lparam names the entry, -1 all of them, and wparam says whether they are selected or
            // not. With wparam 1 and lparam 2 just the third entry becomes selected; the rest keep
            // their state.
            if (lparam == -1 || lparam == i) l->item(i)->setSelected(wparam != 0);
          }
          return 0;
        }
        case LB_SETTOPINDEX:
          if (wparam < 0 || wparam >= l->count()) return -1;
          l->scrollToItem(l->item(static_cast<int>(wparam)), QAbstractItemView::PositionAtTop);
          return 0;
        case LB_GETTOPINDEX: {
          // The entry under a point just inside the corner is the first one shown. An empty list
          // has none there and answers 0.
          const int row = l->indexAt(QPoint(1, 1)).row();
          return row < 0 ? 0 : row;
        }
        case LB_SETCURSEL: {
          const QSignalBlocker block(l);
          if (wparam < 0 || wparam >= l->count()) {
            // Without a current row the selection may still stand, so it is cleared on its own;
            // the answer is -1.
            l->setCurrentRow(-1);
            l->clearSelection();
          } else {
            l->setCurrentRow(static_cast<int>(wparam));
          }
          return l->currentRow();
        }
        default: return 0;
      }
    }
    return 0;
  }

  long SendMessage(Handle h, unsigned msg, long wparam, long lparam) override {
    Win* w = At(h);
    if (w == nullptr) return 0;
    if (w->proc) {
      // The procedure is copied because it may destroy its window or subclass it while it runs,
      // which would take away the function being executed.
      WndProc proc = w->proc;
      // Calls nest when a procedure sends messages or runs a loop of its own; the count returns to
      // 0 when the outermost one has ended. GetMessage deletes widgets only then.
      ++handling_;
      const long r = proc(h, msg, wparam, lparam);
      --handling_;
      return r;
    }
    return Builtin(h, msg, wparam, lparam);
  }
  void PostMessage(Handle h, unsigned msg, long wparam, long lparam) override {
    // Nothing runs here. The message waits until a GetMessage loop takes it, after those posted
    // before it.
    queue_.push_back(Msg{h, msg, wparam, lparam});
  }
  void PostQuitMessage(int) override { quit_ = true; }
  bool GetMessage(Msg& msg) override {
    // The widgets let go (windows destroyed, menu bars replaced) go here,
    // where no window procedure runs: Qt deletes them only in an event
    // loop of its own, which this program never enters.
    if (handling_ == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt is asked for events only when no posted message waits. Most of what the user does never
    // enters the queue: the handlers call SendMessage while processEvents runs, and one of them
    // has to post something or quit for this loop to end.
    while (!quit_ && queue_.empty()) {
      if (!AnyShown()) return false;  // nothing left for the user to act on
      QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    // Quitting wins over messages still in the queue, which are not delivered. quit_ is not reset,
    // so later calls answer false as well.
    if (quit_) return false;
    msg = queue_.front();
    queue_.pop_front();
    return true;
  }
  void DispatchMessage(const Msg& msg) override { SendMessage(msg.window, msg.message, msg.wparam, msg.lparam); }

  Handle CreateMenu() override {
    // Menus, windows and printer contexts draw on the same counter, so a handle belongs to one of
    // them only.
    const Handle h = ++next_;
    menus_[h];
    return h;
  }
  void AppendMenu(Handle menu, const MenuEntry& entry) override {
    const auto it = menus_.find(menu);
    if (it != menus_.end()) it->second.entries.push_back(entry);
  }
  void EnableMenuItem(Handle menu, int id, bool enabled) override {
    // This changes the stored entry. The actions of a bar already in place were built from the old
    // values, so the change shows once SetMenu builds a bar again.
    Change(menu, id, [&](MenuEntry& e) { e.grayed = !enabled; });
  }
  void CheckMenuItem(Handle menu, int id, bool checked) override {
    Change(menu, id, [&](MenuEntry& e) { e.checked = checked; });
  }
  void SetMenu(Handle window, Handle menu) override {
    Win* w = At(window);
    if (w == nullptr || w->frame == nullptr || w->parent != 0) return;
    w->menu = menu;
    // The cast holds because CreateWindow gives each top-level frame a QVBoxLayout, and the test
    // above lets no other window through.
    auto* layout = static_cast<QVBoxLayout*>(w->frame->layout());
    QMenuBar* bar = new QMenuBar(w->frame);
    Fill(bar, nullptr, menu, window);
    if (QWidget* old = layout->menuBar()) {
      // Its entry may be what is being chosen: it goes once the loop is
      // back at its top, and until then its keys are dead.
      old->hide();
      old->setEnabled(false);
      old->deleteLater();
    }
    layout->setMenuBar(bar);
  }
  std::vector<MenuEntry> MenuEntries(Handle menu) const override {
    const auto it = menus_.find(menu);
    return it != menus_.end() ? it->second.entries : std::vector<MenuEntry>{};
  }

  Rect DesktopRect() const override {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the size is the one the headless back end starts with.
    if (s == nullptr) return Rect{0, 0, 1024, 768};
    const QRect g = s->availableGeometry();
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  }
  CharSize FontCharSize(char face) const override {
    const QFont f = face == 'C' ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    const QFontMetrics m(f);
    return CharSize{m.averageCharWidth(), m.height()};
  }
  int TextWidth(char face, const std::string& text) const override {
    const QFont f = face == 'C' ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    return QFontMetrics(f).horizontalAdvance(QString::fromStdString(text));
  }
  Bitmap LoadBitmap(const std::string& name) override {
    static const std::map<std::string, const char*> labels = {
        {"STATUS", "St"}, {"TTYINP", ">_"}, {"JNLO", "@"}, {"JNLC", "@.."},
        {"CUT", "Cut"},  {"COPY", "Cpy"},   {"PASTE", "Pst"}};
    if (name.size() < 2) return Bitmap{};
    const char state = name.back();
    // The last letter is the state and the rest the picture's name: "CUTU" is "CUT" raised, drawn
    // on light grey, and "CUTD" the same on a darker grey. An unknown name or another last letter
    // gives an empty Bitmap.
    const auto it = labels.find(name.substr(0, name.size() - 1));
    if (it == labels.end() || (state != 'U' && state != 'D')) return Bitmap{};
    QPixmap p(28, 24);
    p.fill(state == 'U' ? QColor(224, 224, 224) : QColor(160, 160, 160));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 27, 23);
    painter.drawText(QRect(0, 0, 28, 24), Qt::AlignCenter, it->second);
    painter.end();
    // Pictures are never taken out of the map, so its size plus one is a new number, starting at
    // 1. Loading a name twice gives two numbers.
    const int id = static_cast<int>(bitmaps_.size()) + 1;
    bitmaps_[id] = p;
    return Bitmap{id, 28, 24};
  }
  int MessageBox(Handle owner, const std::string& text, const std::string& caption, Icon icon, bool) override {
    const Win* w = At(owner);
    QMessageBox box(icon == Icon::Information   ? QMessageBox::Information
                    : icon == Icon::Exclamation ? QMessageBox::Warning
                    : icon == Icon::Stop        ? QMessageBox::Critical
                    : icon == Icon::Question    ? QMessageBox::Question
                                                : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                    w != nullptr ? w->widget->window() : nullptr);
    // Waits in Qt's own loop. Window procedures can run meanwhile through Qt's events, but posted
    // messages stay in the queue.
    box.exec();
    return 1;
  }
  void Beep() override { QApplication::beep(); }
  void SetWaitCursor(bool wait) override {
    // Qt keeps these cursors on a stack: two calls with true need two with false before the normal
    // cursor is back.
    if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  }
  std::optional<std::string> GetOpenFileName(Handle owner, const std::string& title, const std::string& filter,
                                             const std::string& folder, const std::string& defaultExtension,
                                             bool mustExist) override {
    // "text|pattern|text|pattern" as Qt's "text (pattern);;text (pattern)".
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // "Text|*.txt|All|*.*" becomes "Text (*.txt);;All (*.*)". A last part without a partner is
    // left out, which also takes care of a closing bar.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
    const Win* w = At(owner);
    QFileDialog d(w != nullptr ? w->widget->window() : nullptr, QString::fromStdString(title),
                  QString::fromStdString(folder), filters.join(";;"));
    // AnyFile lets the user name a file that does not exist yet.
    d.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!defaultExtension.empty()) d.setDefaultSuffix(QString::fromStdString(defaultExtension));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front().toStdString();
  }
  std::string EditSelection(Handle h) const override {
    const Win* w = At(h);
    if (auto* l = w != nullptr ? dynamic_cast<QLineEdit*>(w->widget) : nullptr) return Text(l->selectedText());
    auto* e = w != nullptr ? dynamic_cast<QPlainTextEdit*>(w->widget) : nullptr;
    if (e == nullptr) return std::string();
    // Qt separates the selected paragraphs with U+2029.
    QString t = e->textCursor().selectedText();
    t.replace(QChar(0x2029), QChar('\n'));
    return Text(t);
  }
  std::optional<PrinterNames> PrintSetupDialog(Handle owner) override {
    const Win* w = At(owner);
    QDialog d(w != nullptr ? w->widget->window() : nullptr);
    d.setWindowTitle("Print Setup");
    auto* form = new QFormLayout(&d);
    auto* kind = new QComboBox(&d);
    kind->addItem("Print file");
    kind->addItem("Printer queue (lp)");
    auto* name = new QLineEdit(&d);
    form->addRow("Print to", kind);
    form->addRow("File or queue", name);
    const std::optional<std::string> now = ProfileGet("windows", "device");
    if (now) {
      const QStringList parts = QString::fromStdString(*now).split(',');
      // The profile holds device, driver and port with commas between. "laser,lp,spooler"
      // preselects the queue and shows "laser"; "Print file,file,out.txt" preselects the file and
      // shows "out.txt". Any other number of parts leaves the dialog at its defaults.
      if (parts.size() == 3) {
        kind->setCurrentIndex(parts[1].compare("lp", Qt::CaseInsensitive) == 0 ? 1 : 0);
        name->setText(kind->currentIndex() == 1 ? parts[0] : parts[2]);
      }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    const std::string n = Text(name->text().trimmed());
    // A comma in the name would add a part to the profile's value, and the split above would then
    // reject it. Such a name, or an empty one, counts as cancelling.
    if (n.empty() || n.find(',') != std::string::npos) return std::nullopt;
    if (kind->currentIndex() == 1) return PrinterNames{n, "lp", "spooler"};
    return PrinterNames{"Print file", "file", n};
  }
  Handle CreatePrinterDC(const std::string& driver, const std::string& device, const std::string& port) override {
    // An empty name or a driver the spooler does not know gives 0, and no context is made.
    if (driver.empty() || device.empty() || port.empty() || !SpoolDriverKnown(driver)) return 0;
    const Handle h = ++next_;
    SpoolDocument doc;
    doc.device = device;
    doc.driver = driver;
    doc.port = port;
    // The context is a document in memory: StartPage and TextOut fill it, EndDoc hands it to
    // SpoolDeliver, and DeleteDC drops it. Without EndDoc nothing is delivered.
    printers_[h] = doc;
    return h;
  }
  bool StartDoc(Handle dc, const std::string& name) override {
    const auto it = printers_.find(dc);
    if (it == printers_.end()) return false;
    it->second.name = name;
    it->second.pages.clear();
    return true;
  }
  bool StartPage(Handle dc) override {
    const auto it = printers_.find(dc);
    if (it == printers_.end()) return false;
    it->second.pages.emplace_back();
    it->second.pageOpen = true;
    return true;
  }
  bool EndPage(Handle dc) override {
    const auto it = printers_.find(dc);
    if (it == printers_.end() || !it->second.pageOpen) return false;
    it->second.pageOpen = false;
    return true;
  }
  bool EndDoc(Handle dc) override {
    const auto it = printers_.find(dc);
    // The document stays in the map after delivery, whether that worked or not; the caller still
    // has to call DeleteDC.
    return it != printers_.end() && SpoolDeliver(it->second);
  }
  void DeleteDC(Handle dc) override { printers_.erase(dc); }
  void TextOut(Handle dc, int, int y, const std::string& text) override {
    const auto it = printers_.find(dc);
    if (it == printers_.end() || !it->second.pageOpen || y < 0) return;
    std::vector<std::string>& page = it->second.pages.back();
    // One unit a line: a line drawn lower leaves blank lines above it.
    while (static_cast<int>(page.size()) < y) page.emplace_back();
    if (static_cast<int>(page.size()) == y) page.push_back(text);
    else page[static_cast<std::size_t>(y)] = text;
  }
  // TextOut takes y as a line number, so a caller that advances by this height moves down one line
  // at a time.
  int PrinterLineHeight(Handle) const override { return 1; }
  int PrinterPageHeight(Handle) const override { return kPageLines; }
  std::optional<std::string> GetProfileString(const std::string& section, const std::string& key) override {
    return ProfileGet(section, key);
  }
  void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override {
    ProfileSet(section, key, value);
  }
  // Programs on this desktop read the profile when they print: nothing to
  // tell them.
  void BroadcastSettingChange(const std::string&) override {}
  bool ClipboardHasText() const override { return !QGuiApplication::clipboard()->text().isEmpty(); }
  std::string ClipboardText() const override { return Text(QGuiApplication::clipboard()->text()); }
  void SetClipboardText(const std::string& text) override { QGuiApplication::clipboard()->setText(Plain(text)); }
  void SetWindowPicture(Handle h, int width, int height, std::span<const std::uint8_t> rgb) override {
    Win* w = At(h);
    // The buffer must hold three bytes for each pixel, or the old picture stays. The product is
    // formed in size_t so that large sizes do not overflow an int.
    if (w == nullptr || w->frame == nullptr || width <= 0 || height <= 0 ||
        rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
      return;
    // QImage only refers to the caller's bytes, so copy makes the frame own its picture. The line
    // length is given because QImage otherwise expects lines padded to four bytes: 5 pixels take
    // 15 bytes here, not 16.
    w->frame->picture = QImage(rgb.data(), width, height, width * 3, QImage::Format_RGB888).copy();
    w->frame->update();
  }
  // Owner-drawn buttons show their bitmap.
  void ShowBitmap(Handle h, int bitmap) {
    Win* w = At(h);
    auto* b = w != nullptr ? dynamic_cast<QPushButton*>(w->widget) : nullptr;
    const auto it = bitmaps_.find(bitmap);
    if (b == nullptr || it == bitmaps_.end()) return;
    b->setIcon(QIcon(it->second));
    b->setIconSize(it->second.size());
  }
  void SetButtonBitmaps(Handle button, const Bitmap& up, const Bitmap&) override { ShowBitmap(button, up.id); }

  QWidget* Widget(Handle h) const {
    const Win* w = At(h);
    return w != nullptr ? w->widget : nullptr;
  }
  Handle HandleOf(const QWidget* w) const {
    // The cast serves the lookup alone, as the map's key is a plain pointer; the widget is not
    // changed.
    const auto it = byWidget_.find(const_cast<QWidget*>(w));
    return it != byWidget_.end() ? it->second : 0;
  }

 private:
  static int BarHeight(const Win& w) {
    if (w.frame == nullptr || w.frame->layout() == nullptr) return 0;
    const QWidget* bar = w.frame->layout()->menuBar();
    // The height the bar asks for is used, which is known before the layout has placed it.
    // MoveWindow and GetClientRect must use the same value, or sizes would not come back as set.
    return bar != nullptr ? bar->sizeHint().height() : 0;
  }
  bool AnyShown() const {
    for (const auto& [h, w] : windows_) {
      if (w.parent == 0 && w.widget->isVisible()) return true;
    }
    return false;
  }
  template <typename F>
  void Change(Handle menu, int id, F f) {
    const auto it = menus_.find(menu);
    if (it == menus_.end()) return;
    for (MenuEntry& e : it->second.entries) {
      // Looks at the entries of this menu and not into its submenus. Several entries with the same
      // id are all changed.
      if (e.id == id && !e.separator) f(e);
    }
  }
  // The entries of a menu, each with its mnemonic (Alt and the letter on
  // the menu bar, the letter in an open menu).
  void Fill(QMenuBar* bar, QMenu* into, Handle menu, Handle window) {
    const auto it = menus_.find(menu);
    if (it == menus_.end()) return;
    // First letters first, so that File is Alt+F and Run Alt+R; an entry
    // whose first letter went to an earlier one takes a later letter.
    std::set<QChar> used;
    for (const MenuEntry& e : it->second.entries) {
      const QString t = QString::fromStdString(e.text).trimmed();
      // insert succeeds for the first entry with a given letter only. For File, Edit and Format, F
      // and E are reserved in this pass; Format loses F and becomes "F&ormat" in the next. Each
      // menu has its own set, so a submenu may use the same letters again.
      if (!e.separator && !t.isEmpty() && t[0].isLetterOrNumber() && used.insert(t[0].toUpper()).second) {
        firsts_.insert(&e);
      }
    }
    const auto label = [&](const MenuEntry& e) {
      // An entry with its letter reserved finds that letter in used already, so it gets an empty
      // set instead and takes its first letter. Erasing the pointer on use leaves firsts_ empty
      // for the next filling.
      if (firsts_.erase(&e) == 0) return WithMnemonic(e.text, used);
      std::set<QChar> own;  // its first letter, kept for it above
      return WithMnemonic(e.text, own);
    };
    for (const MenuEntry& e : it->second.entries) {
      if (e.separator) {
        // A separator directly on the menu bar is left out.
        if (into != nullptr) into->addSeparator();
        continue;
      }
      if (e.submenu != 0) {
        const QString text = label(e);
        QMenu* sub = into != nullptr ? into->addMenu(text) : bar->addMenu(text);
        sub->setEnabled(!e.grayed);
        // The handle is copied for the handler, as e refers to an element of a vector that
        // AppendMenu may move later.
        const Handle s = e.submenu;
        // Sent while the submenu is about to open, before the user sees its entries.
        QObject::connect(sub, &QMenu::aboutToShow, [this, window, s] { SendMessage(window, WM_INITMENUPOPUP, s, 0); });
        Fill(bar, sub, s, window);
        continue;
      }
      const QString text = label(e);
      QAction* a = into != nullptr ? into->addAction(text) : bar->addAction(text);
      a->setEnabled(!e.grayed);
      // Qt toggles a checkable action when it is chosen. An unchecked entry is not made checkable,
      // so choosing it does not put a check on it.
      a->setCheckable(e.checked);
      a->setChecked(e.checked);
      const int id = e.id;
      QObject::connect(a, &QAction::triggered, [this, window, id] { SendMessage(window, WM_COMMAND, id, 0); });
    }
  }

  // The frame the window manager puts around a top-level window, as found
  // on the first one shown; until then none.
  void LearnFrame(QWidget* w) {
    if (learned_) return;
    // The window manager frames a new window a moment after it is shown;
    // without one no frame comes.
    QWindow* handle = w->windowHandle();
    // Ends as soon as the margins are known. With no window manager it runs all 40 rounds, each a
    // sleep of 5 ms plus up to about 10 ms of events: some 0.2 to 0.6 seconds, spent once because
    // learned_ is then set.
    for (int i = 0; i < 40 && handle != nullptr && handle->frameMargins().isNull(); ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      ::usleep(5000);
    }
    learned_ = true;
    if (handle != nullptr) frame_ = handle->frameMargins();
  }
  // The letters taken in the top-level window that host belongs to. Controls on different inner
  // widgets of one window share the set, because Alt and a letter work across the whole window.
  std::set<QChar>& Mnemonics(QWidget* host) { return mnemonics_[host != nullptr ? host->window() : nullptr]; }

 public:
  // The window procedure of a top-level window, for the keys its controls
  // leave to it.
  void Key(Handle h, long vk) {
    const Win* w = At(h);
    if (w == nullptr || w->parent != 0) return;
    if (vk == VK_ESCAPE) {
      // The window is asked to close, not closed: its procedure decides. In a window without an
      // owner Escape does nothing.
      if (w->owner != 0) SendMessage(h, WM_CLOSE, 0, 0);
      return;
    }
    SendMessage(h, WM_KEYUP, vk, 0);
  }
  // The session ends at once, as the program ends it (a lost display, a
  // hang-up): what the program installed for that runs.
  void Lost() {
    if (lost_) return;
    // Set before the hook runs, so that a second report arriving meanwhile does not start it
    // again.
    lost_ = true;
    if (const std::function<void()> hook = LostHook()) hook();
  }

 private:
  QMargins frame_;
  bool learned_ = false;
  bool lost_ = false;
  std::map<QWidget*, std::set<QChar>> mnemonics_;
  std::set<const MenuEntry*> firsts_;  // while a menu is filled
  // Members are destroyed in reverse order, so the pixmaps and event filters declared below go
  // before the application object. Qt needs it to exist while pixmaps do.
  std::unique_ptr<QApplication> app_;
  std::map<std::string, WndProc> classes_;
  std::set<Handle> pressed_;
  std::map<Handle, Win> windows_;
  std::map<QWidget*, Handle> byWidget_;
  std::map<Handle, Menu> menus_;
  std::map<int, QPixmap> bitmaps_;
  std::map<Handle, SpoolDocument> printers_;
  // F1 and Return let go in a field of one line reach its window procedure
  // as WM_KEYUP, where a dialog's key subclass takes them.
  class KeyFilter : public QObject {
   public:
    explicit KeyFilter(QtApi* api) : api_(api) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() != QEvent::KeyRelease) return false;
      const int key = static_cast<QKeyEvent*>(e)->key();
      const long vk = key == Qt::Key_F1 ? VK_F1 : key == Qt::Key_Return || key == Qt::Key_Enter ? VK_RETURN : 0;
      const Handle h = api_->HandleOf(static_cast<QWidget*>(o));
      // Other keys and widgets without a handle go on to the field as usual.
      if (vk == 0 || h == 0) return false;
      api_->SendMessage(h, WM_KEYUP, vk, 0);
      // The release has been dealt with and does not reach the field. The press did: Frame leaves
      // Return to a field that has the focus.
      return true;
    }

   private:
    QtApi* api_;
  };
  KeyFilter keys_{this};
  // A field, list or combo box gaining or losing the focus tells its
  // parent, as EN_SETFOCUS, EN_KILLFOCUS and their list and combo box forms.
  class FocusFilter : public QObject {
   public:
    explicit FocusFilter(QtApi* api) : api_(api) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      const bool in = e->type() == QEvent::FocusIn;
      // While the back end is being destroyed, a message could reach procedures whose windows are
      // partly gone.
      if ((!in && e->type() != QEvent::FocusOut) || api_->dying_) return false;
      auto* w = static_cast<QWidget*>(o);
      const Handle h = api_->HandleOf(w);
      if (h == 0) return false;
      long code = in ? EN_SETFOCUS : EN_KILLFOCUS;
      if (dynamic_cast<QListWidget*>(w) != nullptr) code = in ? LBN_SETFOCUS : LBN_KILLFOCUS;
      if (dynamic_cast<QComboBox*>(w) != nullptr) code = in ? CBN_SETFOCUS : CBN_KILLFOCUS;
      api_->Notify(h, code);
      // The event goes on, so the control still draws its cursor and focus mark.
      return false;
    }

   private:
    QtApi* api_;
  };
  FocusFilter focus_{this};
  // A press of the left button in a control tells the window it stands in,
  // as WM_PARENTNOTIFY with the place in that window's client area.
  class PressFilter : public QObject {
   public:
    explicit PressFilter(QtApi* api) : api_(api) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
      auto* w = static_cast<QWidget*>(o);
      Handle h = api_->HandleOf(w);
      if (h == 0 && w->parentWidget() != nullptr) h = api_->HandleOf(w->parentWidget());  // a viewport
      const Win* win = api_->At(h);
      if (win == nullptr || win->parent == 0) return false;
      QWidget* host = api_->Host(win->parent);
      // mapTo needs host to be an ancestor of the widget.
      if (host == nullptr || !host->isAncestorOf(w)) return false;
      // A press at (3, 5) in a control standing at (10, 40) is reported as (13, 45). Starting from
      // the viewport includes its offset within the text widget.
      const QPoint p = w->mapTo(host, static_cast<QMouseEvent*>(e)->position().toPoint());
      api_->SendMessage(win->parent, WM_PARENTNOTIFY, MakeLong(static_cast<int>(WM_LBUTTONDOWN), win->id),
                        MakeLong(p.x(), p.y()));
      return false;
    }

   private:
    QtApi* api_;
  };
  PressFilter presses_{this};
  std::deque<Msg> queue_;
  // Raised before use, so the first handle is 0x101; 0 stays free to mean none.
  Handle next_ = 0x100;
  bool quit_ = false;
  bool quiet_ = false;
  int handling_ = 0;  // window procedures running
  bool dying_ = false;
};

void Frame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (gApi == nullptr) return;
  const Handle h = handle_;
  const Rect c = gApi->GetClientRect(h);
  // The size sent is that of the client area, without the menu bar, since that is where the
  // procedure places its children.
  gApi->SendMessage(h, WM_SIZE, isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, MakeLong(c.width(), c.height()));
}

void Frame::closeEvent(QCloseEvent* e) {
  // Left accepted, the event would make Qt hide the window. The procedure decides on WM_CLOSE, and
  // the window stays if it does nothing.
  e->ignore();
  if (gApi != nullptr) gApi->SendMessage(handle_, WM_CLOSE, 0, 0);
}

void Frame::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // A field has its own Return (its window procedure sees it let go).
  const QWidget* focus = QApplication::focusWidget();
  const bool field = dynamic_cast<const QLineEdit*>(focus) != nullptr || dynamic_cast<const QPlainTextEdit*>(focus) != nullptr;
  if (gApi == nullptr || isWindow() == false || (!enter && key != Qt::Key_Escape) || (enter && field)) {
    // The base class ignores the key, which passes it to the parent widget; so Return or Escape in
    // a child frame climbs until it reaches the top-level one.
    QWidget::keyPressEvent(e);
    return;
  }
  e->accept();
  gApi->Key(handle_, enter ? VK_RETURN : VK_ESCAPE);
}

void Frame::Mouse(unsigned msg, QMouseEvent* e) {
  if (gApi == nullptr) return;
  // A move carries no button of its own, so only presses and releases are tested for the left one.
  if (msg != WM_MOUSEMOVE && e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  gApi->SendMessage(handle_, msg, Keys(e->modifiers()), MakeLong(p.x(), p.y()));
}

// Whether the X display DISPLAY names can be reached: a local display
// (":N") has its socket; another one is taken as it is.
bool XDisplayReachable(const std::string& display) {
  if (display.empty() || display.front() != ':') return !display.empty();
  // ":0.1" gives "0", the screen number after the dot being left out. Without a dot the length
  // becomes huge and substr stops at the end, so ":1" gives "1".
  const std::string number = display.substr(1, display.find('.') - 1);
  const std::string path = "/tmp/.X11-unix/X" + number;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The structure starts as zeros and its last byte is not written, so the path stays terminated.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  // Connecting, not just finding the file, shows that a server listens; a socket file can outlive
  // its server.
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  ::close(fd);
  return ok;
}

// A lost display: Qt says so and then ends the process itself, with the
// session's work unsaved; the session is ended here first, as the program
// ends it.
QtMessageHandler gQtMessages = nullptr;
void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The text is passed on first, because Lost runs the program's hook and may not come back here.
  if (gQtMessages != nullptr) gQtMessages(type, context, text);
  else std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  if (gApi != nullptr && type != QtDebugMsg && type != QtInfoMsg && text.contains("connection broke")) gApi->Lost();
}

// A hang-up of the terminal the program was started from ends the session
// in the same way, from the event loop: the signal only writes a byte
// that the loop reads.
int gHangupPipe[2] = {-1, -1};
void Hangup(int) {
  const char b = 1;
  // write may be called from a signal handler, while Qt's functions may not. The pipe does not
  // block, so a full one cannot hold the program up.
  [[maybe_unused]] const ssize_t n = ::write(gHangupPipe[1], &b, 1);
}
void WatchHangup() {
  // The first test keeps the pipe from being made twice. If none can be made, the signal keeps the
  // action it had.
  if (gHangupPipe[0] >= 0 || ::pipe2(gHangupPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gHangupPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    if (gApi != nullptr) gApi->Lost();
  });
  // Installed after the pipe and the notifier, so the handler never meets a descriptor of -1.
  // SA_RESTART lets interrupted system calls that support it carry on.
  struct sigaction act{};
  act.sa_handler = Hangup;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &act, nullptr);
}

}  // namespace

std::unique_ptr<Api> OpenQt(std::string& why) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // With a Qt platform named by the user the display tests are skipped, since one such as
  // "offscreen" needs no display.
  const bool named = platform != nullptr && *platform != '\0';
  if (!named) {
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
      why = "There is no display for the window interface (DISPLAY is not set)";
      return nullptr;
    }
    // X is tried only when no Wayland display is set. The test comes before QApplication is made
    // because that ends the process when it cannot connect, whereas here the caller gets null and
    // the reason in why.
    if (display != nullptr && *display != '\0' && (wayland == nullptr || *wayland == '\0') &&
        !XDisplayReachable(display)) {
      why = std::string("The display ") + display + " cannot be reached for the window interface";
      return nullptr;
    }
  }
  // QApplication keeps a reference to argc and the pointer to argv for as long as it lives, so
  // these must outlast this call.
  static int argc = 1;
  static char name[] = "kolvanter";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  // Done once: a second installation would return QtMessage itself as the earlier handler, and it
  // would then call itself without end.
  if (gQtMessages == nullptr) gQtMessages = qInstallMessageHandler(QtMessage);
  WatchHangup();
  return std::make_unique<QtApi>(std::move(app));
}

// Gives the Qt widget behind a handle, or null when no back end is open or the handle is unknown.
// The back end keeps ownership.
QWidget* QtWidget(Handle w) { return gApi != nullptr ? gApi->Widget(w) : nullptr; }

}  // namespace platform::win
