// The title bar of the program's windows: window icon, a strip of tool buttons, the
// title, and the full-screen, minimize, maximize/restore and close buttons. Each button
// group has a shown and an enabled flag that also decide what the window may do.
#pragma once

#include "widgets/window/zoresizeabletitlebarlesswindow.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class QMouseEvent;

class QPushButton;
class ZoAutoTextShorteningLabel;
class ZoCustomTitlebarWindow;

class ZoCustomTitlebar : public QWidget
{
    Q_OBJECT

public:
    explicit ZoCustomTitlebar(QWidget *p_parent = nullptr);
    ~ZoCustomTitlebar() override;

    void setMinimizeEnabled(bool p_on);
    void setMinimizeButtonVisible(bool p_on);
    void setMaximizeButtonVisible(bool p_on);
    void setFullScreenButtonVisible(bool p_on);
    void setCloseEnabled(bool p_on);
    void setCloseButtonVisible(bool p_on);
    void setIconMenuButtonVisible(bool p_on);

    bool isMinimizeAvailable() const { return minimizeEnabled && minimizeShown; }
    bool isMaximizeAvailable() const { return maximizeEnabled && maximizeShown; }
    bool isFullScreenAvailable() const { return fullScreenEnabled && fullScreenShown; }
    bool isCloseAvailable() const { return closeEnabled && closeShown; }

    // Where releasing a title drag would put the window.
    enum SnapMode
    {
        SnapNone = 0,
        SnapMaximize = 1,
        SnapLeftHalf = 2,
        SnapRightHalf = 3
    };
    int snapModeAtRelease() const { return snapMode; }

    void addCustomToolbarWidget(QWidget *p_widget);
    void setTitle(const QString &p_title);
    QString title() const;

public slots:
    void updateButtons();

private slots:
    void on_closeButton_clicked();
    void on_maximizeButton_clicked();
    void on_minimizeButton_clicked();
    void on_fullscreenButton_clicked();
    void on_maximizeRestoreButton_clicked();
    void on_fullscreenRestoreButton_clicked();
    void on_iconMenuButton_clicked();

protected:
    bool event(QEvent *p_event) override;
    bool eventFilter(QObject *p_watched, QEvent *p_event) override;

private:
    QPushButton *addButton(const QString &p_name, int p_width, const QString &p_icon, const QString &p_disabledIcon);
    void bindToWindow();
    // The title drag: the press, the moves and the release on the title.
    bool titleMousePress(const QMouseEvent *p_event);
    bool titleMouseMove(const QMouseEvent *p_event);
    bool titleMouseRelease(const QMouseEvent *p_event);
    QRect titleGlobalRect() const;

    QPushButton *iconMenuButton = nullptr;
    QWidget *customToolbar = nullptr;
    ZoAutoTextShorteningLabel *titleLabel = nullptr;
    QPushButton *fullscreenRestoreButton = nullptr;
    QPushButton *fullscreenButton = nullptr;
    QWidget *space = nullptr;
    QPushButton *minimizeButton = nullptr;
    QPushButton *maximizeRestoreButton = nullptr;
    QPushButton *maximizeButton = nullptr;
    QPushButton *closeButton = nullptr;
    ZoCustomTitlebarWindow *window = nullptr;

    bool dragging = false;
    QPoint lastMovePos;
    QPoint pressGlobalPos;
    QPoint grabOffset;
    QSize windowSizeAtPress;
    double grabRatioX = 0.0;
    double grabRatioY = 0.0;
    int snapMode = SnapNone;

    bool minimizeEnabled = true;
    bool minimizeShown = true;
    bool maximizeEnabled = true;
    bool maximizeShown = true;
    bool fullScreenEnabled = true;
    bool fullScreenShown = true;
    bool closeEnabled = true;
    bool closeShown = true;
    bool iconEnabled = true;
    bool iconShown = true;
};
