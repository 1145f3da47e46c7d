// The picture of the splash screen: the background artwork, the product name, the version,
// the copyright and website lines and one line of loading information. Never shown by
// itself; the splash screen renders it.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class Ui_ZoSplashWidget;

class ZoSplashWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoSplashWidget(QWidget *p_parent = nullptr);
    ~ZoSplashWidget() override;

    // Sets the product texts in the current language; the loading line keeps its text.
    void retranslateUi();

    void setLoadingInfo(const QString &p_text);
    QString loadingInfo() const;
    QLabel *websiteLabel() const;
    // The background artwork at the picture's size, opaque.
    QPixmap artwork() const;

private:
    Ui_ZoSplashWidget *ui = nullptr;
};
