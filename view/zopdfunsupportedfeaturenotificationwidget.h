// The notice in the corner of the main window that lists the document features the engine
// reported as not supported, each once, ordered by its number; closed with an optional
// "Do not show again".
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

class ZoPDFUnsupportedFeatureNotificationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoPDFUnsupportedFeatureNotificationWidget(QWidget *p_parent);
    ~ZoPDFUnsupportedFeatureNotificationWidget() override;

    QLabel *featuresLabel() const { return features; }
    QCheckBox *doNotShowAgainCheckBox() const { return doNotShowAgain; }
    QPushButton *closeButton() const { return closeButtonWidget; }

    // 10 px from the parent's left and bottom edges, at its own size.
    void updatePosition();

public slots:
    void onUnsupportedFeatueReported(int p_featureType, QString p_featureDescription, bool p_isKnownFeature);
    void on_closeButton_clicked();

private:
    void setupUi();
    void updateContent();

    QMap<int, QString> reportedFeatures;
    QLabel *headline = nullptr;
    QPushButton *closeButtonWidget = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QLabel *features = nullptr;
    QCheckBox *doNotShowAgain = nullptr;
};
