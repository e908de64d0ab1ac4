#pragma once

#include "foundation/Signal.h"
#include "foundation/SignalSaferGroup.h"
#include "ui/DesignLimitMessages.h"
#include "ui/Detached3DWindow.h"
#include "ui/WindowFrame.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class DesignFile;
class DesignFileRead;
class InputHold;
class QKeySequence;
class QDebugConsole;
class QMenu;
class Q3DOperateFrame;
class QWidgetSpy;
struct View3DKeyEvent;
namespace Ui {
class DomivoClass;
}

// The main window: frameless, with its own title bar, application menu, file and history
// buttons, the three view modes (2D, 3D, 2D+3D) over the two work-area frames, and a status
// strip. It keeps the modified mark, asks before a modified design is lost, runs the design
// file commands, resizes and maximises itself without a system frame, and turns keys the 3D
// view left over into menu shortcuts.
class Domivo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 5;
    static constexpr const char* kFileFilter = "家装设计文件 (*.homx)";
    static constexpr const char* kDialogKey = "homedocselect";

    explicit Domivo(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Domivo() override;

    // Emitted once, when closing has been accepted and the design has been taken down behind
    // the hidden windows; the application tick stops on it.
    Signal<void()> closing;

    // Asks about a modified design, and runs `proceed` once the caller may discard or replace
    // it: at once when it is not modified or the user lets it go, once saved when the user asks
    // for a save; never when the user cancels or the save fails.
    void maybeSave(std::function<void()> proceed);
    void updateTitle();
    // Fits a frame between the menu strip and the status strip, inside the margin.
    void placeFrame(QWidget* frame);
    // The size placeFrame gives a frame.
    QSize workAreaSize() const;
    // The least size that keeps every control of the window whole; neither its window manager
    // nor its own border drag makes the window smaller, unless a display is smaller still.
    QSize minimumWindowSize() const;
    void onCommandStackChanged();
    // A key press of the 3D view that no 3D handler consumed.
    void on3DViewKey(View3DKeyEvent* event);
    // Triggers the first action of the menu (and, in place, of its sub-menus) whose shortcut
    // is exactly the sequence.
    static void triggerMenuShortcut(const QKeySequence& sequence, QWidget* menu);
    // A design file dropped on the plan view.
    void onViewFileDropped(const QString& path);

    // The displays the window may maximise onto and the height of the task-bar strip; the
    // desktop's by default.
    void setDisplaySource(std::function<std::vector<DisplayArea>()> displays, std::function<int()> taskBarStrip);

    Ui::DomivoClass* form() const { return m_form.get(); }
    QMenu* mainMenu() const { return m_mainMenu; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QWidget* frame2D() const { return m_frame2d; }
    Q3DOperateFrame* frame3D() const { return m_frame3d; }
    // The window that holds the 3D frame in the 2D+3D mode; null in the other modes.
    Detached3DWindow* window3D() const { return m_window3d.data(); }
    const QString& path() const { return m_path; }
    bool isModified() const { return m_modified; }
    // A design is being read, emptied or made, or the program is closing: the user's input is
    // held back, and the file commands wait or are refused.
    bool isBusy() const { return m_hold != nullptr; }
    bool isMaximised() const { return m_maximised; }
    QDebugConsole* debugConsole() const { return m_debugConsole.get(); }
    QWidgetSpy* widgetSpy() const { return m_widgetSpy.get(); }

public Q_SLOTS:
    void initMenu();
    void onNewFile();
    void onSave();
    void onSaveAs();
    void doOpen(QString path);
    void onOpen();
    void onUndo();
    void onRedo();
    void onDel();
    void onCloseButtonClick();
    void onMinimizeClick();
    void onMaxRestoreClick();
    void onLogout();
    // Developer windows: made on the first call, kept, shown again; reached by name only.
    void showDebugConsole();
    void on3dClick();
    void on2dClick();
    void on2d3dClick();
    void showWidgetSpy();
    void onAbout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Saves to the file a slice at a time, input held (DesignSave), then runs `saved`; on
    // failure says so and changes nothing.
    void saveTo(const QString& file, std::function<void()> saved);
    // Save and Save As, then `then` once the design is saved.
    bool saveRefusedWhileBusy() const;
    void save(std::function<void()> then);
    void saveAs(std::function<void()> then);
    // The design as it is now is the saved one, also for the history (ICommandManager::markClean).
    void markUnmodified();
    // Asks of each profile editor with edits not applied whether they are applied first, as
    // the program closes: whether it may go on closing.
    bool profileEditsSettled();
    // Reads the design file on a worker thread, input held meanwhile, and goes on with it
    // (onDesignRead).
    void readDesign(const QString& path, bool prompted);
    void onDesignRead(const QString& path, std::unique_ptr<DesignFile> design, bool prompted);
    // Empties the design and loads the file read in its place.
    void loadDesign(const QString& path, std::shared_ptr<std::unique_ptr<DesignFile>> file);
    // Empties the design a slice at a time, input held, and makes it a new one; then `then`
    // runs, or, without one, the work ends (endWork). Work asked for on the design since
    // (another emptying, an open given up) takes its place: it then does nothing.
    void emptyDesign(std::function<void()> then);
    void onDesignLoaded(const QString& path, bool read);
    // Gives up the open past its prompt, whose design is emptied or made: what it made is
    // taken down by whatever clears the design next, and nothing of it is told any more.
    void giveUpOpen();
    // Holds the user's input back while work is under way; endWork lets it go and closes the
    // window when a close waited for the work.
    void holdInput();
    void endWork();
    // The windows are hidden and the design taken down: the window closes for good.
    void endClose();
    // Puts a window of its own beside this one, whole on the screen's available area with the
    // frame the window manager has given it so far, clear of this window's top strip.
    void placeBeside(QWidget* window);
    // Where placeBeside puts the window: its frame's rectangle.
    QRect besideRect(const QWidget* window) const;
    // From this window's top to the bottom of its 2D tool panel: the title strip's controls
    // and the panel's, which a window beside must leave uncovered.
    int topStripHeight() const;
    // Places the 3D window of 2D+3D beside this one again with the frame its window manager
    // gives it, until the window manager shows it there.
    void placeAgainAsFramed();
    // Makes the profile editors that are windows of `from` windows of `to`, where they stay
    // above `to`, shown as they were: they follow the 3D frame into the window of 2D+3D and
    // back into this one, whichever mode comes next.
    void moveProfileEditors(QWidget* from, QWidget* to);
    Detached3DWindow* makeDetachedWindow();
    // Ends the window of 2D+3D, when there is one: the 3D frame and the windows that stood on
    // it come back to this window, the frame hidden.
    void closeDetachedWindow();
    // The 3D window of 2D+3D was minimised: back to the 2D mode, this window shown, unless
    // this window's own minimise button took it along.
    void onDetachedWindowMinimised();
    // Fills the display the window mostly lies on, keeping its rectangle to restore to.
    void maximise();
    // The window's minimum size: the least size of its controls, within every display.
    void fitMinimumSize();
    void setViewButtons(bool enable2d, bool enable3d, bool enable2d3d);
    void watchForBorders(QWidget* widget);
    bool handleBorderEvent(QWidget* widget, QEvent* event);
    void showBorderCursor(QWidget* widget, BorderHit hit);

    std::unique_ptr<Ui::DomivoClass> m_form;
    QString m_path;
    QMenu* m_mainMenu = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    bool m_modified = false;
    QRect m_normalRect;
    bool m_maximised = false;
    QWidget* m_frame2d = nullptr;
    Q3DOperateFrame* m_frame3d = nullptr;
    QPointer<Detached3DWindow> m_window3d;
    // This window's minimise button minimised the program, until the window comes back: as a
    // state, or as its native window shown again after it went (a program too busy to read
    // the states in time reads only the last).
    enum class ButtonMinimise { None, Asked, Gone };
    ButtonMinimise m_buttonMinimise = ButtonMinimise::None;
    // The 3D window of 2D+3D waits for its window manager's frame to be placed again.
    bool m_placeBesideFramed = false;
    // placeBeside is under way.
    bool m_placing = false;
    bool m_closed = false;
    // The design is taken down behind the hidden windows.
    bool m_closing = false;
    // A close asked for while work was under way, which it waits for.
    bool m_closeWanted = false;
    // An open is past its prompt: the design before it is emptied, or the file's is made. A
    // close, New or another open gives it up rather than wait for it.
    bool m_opening = false;
    // Counts the work asked for on the design (an emptying, an open given up): a step of work
    // that finds the count moved on since it was asked for does nothing.
    unsigned m_work = 0;
    // The user let the modified design go as the window closes.
    bool m_closeDiscards = false;
    std::unique_ptr<DesignFileRead> m_read;
    std::unique_ptr<InputHold> m_hold;
    std::unique_ptr<QDebugConsole> m_debugConsole;
    std::unique_ptr<QWidgetSpy> m_widgetSpy;

    // The border drag of the fallback resize (no window manager to do it).
    Qt::Edges m_resizeEdges;
    QRect m_resizeStartRect;
    QPoint m_resizeStartCursor;
    QWidget* m_borderCursorWidget = nullptr;

    std::function<std::vector<DisplayArea>()> m_displays;
    std::function<int()> m_taskBarStrip;
    SignalSaferGroup m_connections;
    // Tells the user of every change refused for passing what a design file may hold.
    DesignLimitNotice m_limitNotice;
};
