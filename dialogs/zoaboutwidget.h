// The content of the about window: the program's icon, name and version, links to the
// product, developer and publisher websites, the distributor and copyright lines and a
// Close button.
#pragma once

#include <QWidget>

class Ui_ZoAboutWidget;

class ZoAboutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoAboutWidget(QWidget *p_parent);
    ~ZoAboutWidget() override;

private slots:
    void on_closeButton_clicked();
    void on_websiteLabel_linkActivated(const QString &p_link);

private:
    Ui_ZoAboutWidget *ui = nullptr;
};
