// The start page the main widget lays over its document area while no document is open:
// the product title, four first steps whose links open the application menu, the file
// dialog or the help website, and the recently used files, each one click from opening.
// The recent files panel on the left folds away and stays folded across runs; the extras
// panel on the right is always kept folded.
#pragma once

#include <QWidget>

class QShowEvent;
class Ui_ZoLandingPageWidget;
class ZoOrientablePushButton;

class ZoLandingPageWidget : public QWidget
{
    Q_OBJECT

public:
    // At most this many recent files are listed; the stored list holds more.
    static constexpr int MaxRecentFileButtons = 15;

    // p_parent is the main widget; the two unfold buttons are its children too, so that
    // they can stand outside the page's edges.
    explicit ZoLandingPageWidget(QWidget *p_parent);
    ~ZoLandingPageWidget() override;

    // Centres the page in p_area (coordinates of the parent), never above its top nor
    // left of its left edge (plus room for the unfold button while the recent files are
    // folded); an invalid or empty area changes nothing.
    void placeInRect(const QRect &p_area);
    // Rebuilds the recent-file buttons from the stored list.
    void updateRecentFilesList();
    // Width from the visible panels; then the main widget places the page again.
    void updateWidth();
    // Applies a fold state and stores it.
    void setLastFilesVisible(bool p_visible);
    // The extras panel has no content: whatever is asked, it stays folded.
    void setExtrasVisible(bool p_visible);

    void setVisible(bool p_visible) override;

    ZoOrientablePushButton *lastFilesUnfoldButton() const { return lastFilesUnfold; }
    ZoOrientablePushButton *extrasUnfoldButton() const { return extrasUnfold; }

protected:
    void showEvent(QShowEvent *p_event) override;

private slots:
    void on_openFileButton_clicked();
    void onLastFileButtonClicked();
    void on_firstStep1Label_linkActivated(const QString &p_link);
    void on_firstStep3Label_linkActivated(const QString &p_link);
    void on_firstStep4Label_linkActivated(const QString &p_link);
    void on_lastFilesFoldButton_clicked();
    void onLastFilesUnfoldButtonClicked();
    void on_extrasFoldButton_clicked();
    void onExtrasUnfoldButtonClicked();
    void on_websiteLabel_linkActivated(const QString &p_link);

private:
    // The link ids of the first steps; any other id does nothing.
    void runLink(const QString &p_link);
    bool storedLastFilesVisible() const;

    Ui_ZoLandingPageWidget *ui = nullptr;
    bool firstShown = false;
    ZoOrientablePushButton *lastFilesUnfold = nullptr;
    ZoOrientablePushButton *extrasUnfold = nullptr;
};
