// The title bar of the program's windows: window icon, a strip of tool buttons, the
// title, and the full-screen, minimize, maximize/restore and close buttons. Each button
// group has a shown and an enabled flag that also decide what the window may do.
#pragma once

#include "widgets/window/zoresizeabletitlebarlesswindow.h"

#include <QWidget>

class QLabel;
class QPushButton;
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
    QPushButton *addButton(const QString &p_name, int p_width, const QIcon &p_icon);
    void bindToWindow();

    QPushButton *iconMenuButton = nullptr;
    QWidget *customToolbar = nullptr;
    QLabel *titleLabel = nullptr;
    QPushButton *fullscreenRestoreButton = nullptr;
    QPushButton *fullscreenButton = nullptr;
    QWidget *space = nullptr;
    QPushButton *minimizeButton = nullptr;
    QPushButton *maximizeRestoreButton = nullptr;
    QPushButton *maximizeButton = nullptr;
    QPushButton *closeButton = nullptr;
    ZoCustomTitlebarWindow *window = nullptr;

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
