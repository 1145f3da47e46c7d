// The settings dialog: eleven pages of the user's settings over a working copy of the
// settings store, written into the application's store only on Apply (or Yes when it
// closes), and only the keys the pages show.
#pragma once

#include <QFileDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class Ui_ZoSettingsWidget;
class ZoSettings;

class ZoSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    // The shape of QFileDialog::getExistingDirectory, which Add calls unless a test puts
    // its own answer in its place.
    using FolderChooser = QString (*)(QWidget *, const QString &, const QString &, QFileDialog::Options);

    // Where the font folder list keeps an entry's path and its subfolder flag.
    enum FontDirRole
    {
        FontDirPathRole = 257,
        FontDirRecursiveRole = 258
    };

    explicit ZoSettingsWidget(QWidget *p_parent);
    ~ZoSettingsWidget() override;

    // Writes every page into p_target key by key; false, writing nothing, while "Custom" is
    // chosen with an empty name (said in a message box when p_target is the live store).
    bool storeSettings(ZoSettings *p_target);
    // Shows p_source on every page; nothing without a source.
    void loadSettings(const ZoSettings *p_source);

    // The copy the pages are compared with; null without an application store.
    const ZoSettings *workingCopy() const { return settingsCopy.get(); }

    // Null puts Qt's own folder chooser back.
    static void setFolderChooser(FolderChooser p_chooser);

    // "path" + "R" or " " per entry, joined by "|"; how the font folders are stored.
    static QString fontDirsText(const QList<QPair<QString, bool>> &p_dirs);
    // The entries of a stored list: empty parts dropped, the last character the flag.
    static QList<QPair<QString, bool>> parseFontDirs(const QString &p_text);

private slots:
    void on_categoryListWidget_currentRowChanged(int p_currentRow);
    void on_closeButton_clicked();
    void on_applyButton_clicked();
    void on_userNameTypeComboBox_currentIndexChanged(int p_index);
    void on_viewRenderAsyncCheckBox_toggled(bool p_checked);
    void on_restoreDefaultsButton_clicked();
    void onSettingsChangedTimerTimeout();
    void on_viewMenuTopVisibleCheckBox_stateChanged(int p_checkState);
    void on_viewMenuLeftVisibleCheckBox_stateChanged(int p_checkState);
    void on_viewMenuRightVisibleCheckBox_stateChanged(int p_checkState);
    void on_fontDirsAddButton_clicked();
    void on_fontDirsRemoveButton_clicked();
    void on_fontDirsListWidget_currentRowChanged(int p_currentRow);
    void on_fontDirsRecursiveCheckBox_clicked(bool p_checked);
    // The enclosing window is closing, by Close or by any other way: asks about edits
    // not applied, and keeps the window open where the user wants to stay.
    void onWindowClosing(bool &p_preventClose);

protected:
    // Watches the window it is placed in, so that closing it by its title bar asks as
    // Close does.
    bool event(QEvent *p_event) override;

private:
    // The answer to "apply before closing?": true when the dialog may close.
    bool askBeforeClosing();
    bool apply();
    void closeWindow();
    void refreshUserName();
    void loadFontDirs(const QString &p_text);
    QString storedFontDirs() const;
    void addFontDirEntry(const QString &p_path, bool p_recursive, bool p_userEntry);
    void watchWindow();

    Ui_ZoSettingsWidget *ui = nullptr;
    std::unique_ptr<ZoSettings> settingsCopy;
    QTimer changeTimer;
    // The window whose closing is answered for; the title-bar window the dialog is in.
    QPointer<QWidget> watchedWindow;
    // Set once the user's answer allows closing, so that the close it starts asks no more.
    bool closeConfirmed = false;

    static FolderChooser folderChooser;
};
