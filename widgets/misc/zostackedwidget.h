// A stacked widget whose size follows its current page instead of its largest one.
#pragma once

#include <QStackedWidget>

class ZoStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit ZoStackedWidget(QWidget *p_parent = nullptr);
    ~ZoStackedWidget() override;

    void setSizeFollowsCurrentPage(bool p_horizontal, bool p_vertical);

private slots:
    void onCurrentChanged(int p_currentIndex);

private:
    void updatePages();

    bool horizontalFollowsCurrent = false;
    bool verticalFollowsCurrent = false;
};
