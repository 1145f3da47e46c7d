// A framed information, warning or error panel laid over a document view at one of nine
// anchors of its parent, with a close button and, for a message bound to a settings key, a
// "Do not show again" box.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class ZoPDFDocumentViewOverlayMessageWidget : public QWidget
{
    Q_OBJECT

public:
    enum Type
    {
        Information = 0,
        Warning = 1,
        Error = 2
    };

    // Anchors: 0 top left, 1 middle left, 2 bottom left, 3 top centre, 4 centre, 5 bottom
    // centre, 6 top right, 7 middle right, 8 bottom right. Neither placed nor shown here.
    ZoPDFDocumentViewOverlayMessageWidget(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_type,
                                          const QString &p_settingsKey, const QSize &p_size, int p_anchor,
                                          int p_margin);
    ~ZoPDFDocumentViewOverlayMessageWidget() override;

    QString settingsKey() const { return key; }
    int anchor() const { return anchorIndex; }
    QLabel *titleLabel() const { return title; }
    QLabel *textLabel() const { return text; }
    QPushButton *closeButton() const { return closeButtonWidget; }
    QCheckBox *doNotShowAgainCheckBox() const { return doNotShowAgain; }

    // Whether a message under this key is to be shown: the key is empty, absent, or true.
    static bool isShownForKey(const QString &p_settingsKey);

    // Places the panel at its anchor of the parent's rectangle.
    void updatePosition();

public slots:
    void onCloseButtonClicked();

protected:
    QVBoxLayout *mainLayout() const { return box; }

private:
    void setupUi();

    QString key;
    QSize overlaySize;
    int anchorIndex;
    int margin;
    QLabel *title = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaContents = nullptr;
    QLabel *text = nullptr;
    QCheckBox *doNotShowAgain = nullptr;
    QPushButton *closeButtonWidget = nullptr;
    QVBoxLayout *box = nullptr;
};
