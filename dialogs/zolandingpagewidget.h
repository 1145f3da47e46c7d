// The start page shown over the document area while no document is open. For now it
// only says so; its buttons and the list of recent files come with the dialogs.
#pragma once

#include <QWidget>

class QLabel;

class ZoLandingPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoLandingPageWidget(QWidget *p_parent);
    ~ZoLandingPageWidget() override;

    // Centres the page in p_area (coordinates of the parent).
    void placeInRect(const QRect &p_area);
    void updateRecentFilesList();

private:
    QLabel *label = nullptr;
};
