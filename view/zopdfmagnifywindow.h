// The small tool window around the magnify view: a lock check box and zoom controls (minus,
// slider, plus and an editable zoom list) below the enlarged page area.
#pragma once

#include "widgets/window/zocustomtitlebarwindow.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class ZoLineEdit;
class ZoPDFDocumentMagnifyView;
class ZoSlider;

class ZoPDFMagnifyWindow : public ZoCustomTitlebarWindow
{
    Q_OBJECT

public:
    explicit ZoPDFMagnifyWindow(QWidget *p_parent = nullptr);
    ~ZoPDFMagnifyWindow() override;

    ZoPDFDocumentMagnifyView *magnifyView() const { return magnifier; }
    QComboBox *zoomComboBox() const { return zoomCombo; }
    ZoSlider *zoomSlider() const { return slider; }
    QPushButton *zoomMinusButton() const { return minusButton; }
    QPushButton *zoomPlusButton() const { return plusButton; }
    QCheckBox *lockCheckBox() const { return lockBox; }

    // Shows the view's zoom in the list's text and on the slider.
    void updateZoomControls();

    // A zoom as the list shows it: percent with a decimal comma ("6,25%", "400%").
    static QString zoomText(double p_zoom);

signals:
    void sClosed();
    // The document views draw the magnified area; they need to follow the window.
    void sRequestDocumentViewRepaint();

public slots:
    void onZoomLineEditEditingFinished();
    void onZoomComboBoxCurrentIndexChanged(int p_index);
    void onZoomSliderMoved(int p_position);
    void onZoomMinusButtonClicked();
    void onZoomPlusButtonClicked();
    void onLockCheckBoxStateChanged(int p_state);

private slots:
    void onZoomComboBoxActivated(int p_index);

protected:
    void closeEvent(QCloseEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;

private:
    // Reads what the user typed or picked: "150", "150 %", "150,5%"; false when it is no number.
    static bool parseZoomText(const QString &p_text, double *p_percent);

    ZoPDFDocumentMagnifyView *magnifier = nullptr;
    QComboBox *zoomCombo = nullptr;
    ZoLineEdit *zoomEdit = nullptr;
    ZoSlider *slider = nullptr;
    QPushButton *minusButton = nullptr;
    QPushButton *plusButton = nullptr;
    QCheckBox *lockBox = nullptr;
};
