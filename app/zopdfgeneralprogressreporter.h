// The progress sink of long operations on the GUI thread: a label and a progress bar in a
// small application-modal window that appears only once the operation has taken longer
// than a delay, and that pumps the event loop so it paints while the thread is busy.
#pragma once

#include "app/zoprogressreportinterface.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <Qt>

class QLabel;
class QProgressBar;
class QWidget;
class ZoProgressWindowFactoryInterface;

class ZoPDFGeneralProgressReporter : public ZoProgressReportInterface
{
public:
    // p_alignment combines Qt::AlignLeft/AlignRight/AlignHCenter with
    // Qt::AlignTop/AlignBottom/AlignVCenter and places the window against p_parent.
    // p_ownWindow puts the content into a window with the program's title bar, titled
    // p_windowTitle; otherwise the content itself is a frameless window.
    ZoPDFGeneralProgressReporter(QWidget *p_parent, const QString &p_text, int p_maximum, double p_delayMs,
                                 int p_alignment, bool p_ownWindow, const QString &p_windowTitle);
    ~ZoPDFGeneralProgressReporter() override;

    // The window that is shown and hidden; null once something else deleted it.
    QWidget *progressWindow() const { return window; }

    // The factory of title-bar windows, not owned; without one a window of its own is a
    // frameless window like the other kind, with the title set.
    static void setWindowFactory(ZoProgressWindowFactoryInterface *p_factory);
    static ZoProgressWindowFactoryInterface *windowFactory();

    static constexpr int windowWidth = 200;
    static constexpr int windowHeight = 65;

protected:
    void progressChanged() override;
    void report() override;

private:
    void buildWindow(const QString &p_windowTitle);
    void placeWindow();
    void updateDisplay();
    void updateVisibility();
    void repaintWindow();

    QWidget *parent = nullptr;
    QElapsedTimer timer;
    // Guarded: the window is a child of the parent's top-level window and goes with it.
    QPointer<QWidget> window;
    QWidget *content = nullptr;
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;
    double delay = 0.0;
    Qt::Alignment alignment;
    bool ownWindow = false;
    QString text;
};
