// The one application object: start-up and shut-down of the core services, and the
// place every part of the program takes the settings, cursors, sounds, screen factor,
// author name, printer, style-sheet loader, languages and recent files from.
#pragma once

#include "app/zoplatformhelper.h"
#include "app/zostylesheetloader.h"
#include "app/zotexts.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QPrinter;
class ZoEngineLifecycleInterface;
class ZoLanguageEntry;
class ZoSettings;
class ZoSharedBlock;
class ZoSplashInterface;

class ZoApplication : public QApplication
{
    Q_OBJECT

public:
    enum Sound
    {
        SoundDefault = 0,
        SoundError = 1,
        SoundWarning = 2,
        SoundInformation = 3,
        SoundQuestion = 4,
        SoundSnapshot = 5,
        SoundCount = 6
    };

    ZoApplication(int &p_argc, char **p_argv);
    ~ZoApplication() override;

    // Null while no ZoApplication exists (or the application object is another class).
    static ZoApplication *instance();

    // Wiring done by the program's entry point before initialize: the layers above the
    // core provide the engine, the advert scheduler and the advert window. Without an
    // engine there is nothing to start or stop.
    void setEngine(ZoEngineLifecycleInterface *p_engine) { engine = p_engine; }
    void setAdvertisingFactory(std::function<QObject *()> p_factory) { advertisingFactory = std::move(p_factory); }
    void setAdvertWindowOpener(std::function<void()> p_opener) { advertWindowOpener = std::move(p_opener); }

    bool initialize(ZoSplashInterface *p_splash);
    void shutdown();

    ZoSettings *settings() const { return settingsStore.get(); }
    QString applicationDataFolder() const { return dataFolder; }
    QString documentsFolder() const { return docsFolder; }

    // The cursor drawn from the resources' cursor file of that name, the arrow for an
    // unknown name. Each is drawn the first time it is asked for.
    QCursor cursor(const QString &p_name) const;
    double dpiScaleFactor() const { return dpiFactor; }
    double inverseDpiScaleFactor() const { return inverseDpiFactor; }
    // The DPI factors from the primary screen's physical DPI (clamped to 72 .. 500); done by
    // initialize, and by whoever works with the screen without it.
    void readScreenFactors();
    void playSound(int p_index);
    // Plays the sounds instead of the audio device while set (tests listen through it);
    // an empty function gives the device back.
    void setSoundPlayer(std::function<void(int)> p_player) { soundPlayer = std::move(p_player); }
    QString soundPath(int p_index) const;
    QString userName() const;
    // The name of the account the program runs under: USER, else USERNAME (through the
    // test environment where one is set); empty when neither is set.
    static QString systemAccountName();

    QSharedPointer<QPrinter> printer() const { return lastPrinter; }
    void setPrinter(const QSharedPointer<QPrinter> &p_printer) { lastPrinter = p_printer; }

    // The program's own icon: on this platform an executable carries none.
    QIcon applicationFileIcon() const;

    // The advert scheduler, created on first use and deleted by shutdown.
    QObject *advertising();

    // (main widget, its window), or two nulls while no main window exists.
    QPair<QWidget *, QWidget *> findMainWindow() const;
    QWidget *mainWidget() const { return findMainWindow().first; }

    const ZoStyleSheetLoader *styleSheetLoader() const { return &sheetLoader; }
    const ZoPlatformHelper *platformHelper() const { return &platform; }

    ZoTexts &texts() { return textsObject; }
    const QList<ZoLanguageEntry *> &languages() const { return languageEntries; }
    QString currentLanguageCode() const;
    void loadTranslations();
    // The language search and choice on the given folders; loadTranslations passes the
    // program's own folders and the system locale. Replaces languages found before.
    void loadLanguages(const QString &p_languageFolder, const QString &p_translationsFolder,
                       const QString &p_systemLocaleName);

    // The folder p_name next to the program, else in the installed data folder, else
    // (only when given) p_lastResort; "" when none exists. Never the working folder:
    // translations decide every text the user reads, security questions included.
    static QString programDataFolder(const QString &p_name, const QString &p_lastResort = QString());

    void addRecentFile(const QString &p_path);
    void removeRecentFile(const QString &p_path);
    void clearRecentFiles();
    QStringList recentFiles() const;

    qint64 storedRunTime() const;
    int startCount() const;

    // Lets tests stand in for the monotonic clock of the run-time counter.
    void setRunClockForTesting(qint64 p_runTimeAtStart, std::function<qint64()> p_elapsedSeconds);
    // Lets tests stand in for the process environment userName reads: changing the real
    // one races with every other thread's getenv. Null reads the environment again.
    void setEnvironmentForTesting(std::function<QString(const char *)> p_variable)
    {
        environmentOverride = std::move(p_variable);
    }

    // The cursor name and hot spot encoded in a cursor file's base name: name_x_y, or
    // just name for a centred hot spot (-1, -1).
    static void parseCursorFileName(const QString &p_baseName, QString &p_name, int &p_hotX, int &p_hotY);

    // Single-instance hand-over. The writer of a later start: hands this process's
    // command line to the running instance, its relative paths made absolute, and says
    // on standard error when the running instance did not take it and which files were
    // not handed over. A termination signal ends the wait. Returns a ZoInstanceHandOver
    // result; after ResultInstanceEnded this process holds the single-instance lock and
    // starts as the instance.
    int handOverToRunningInstance();
    // The reader of the running instance, run by the poll timer: brings the main window
    // to the front and opens the handed-over paths.
    void pollInstanceMessages();
    // How long a later start waits for the running instance in all.
    void setHandOverTimeout(int p_milliseconds) { handOverTimeoutMs = p_milliseconds; }
    bool hasHandOverBlock() const { return handOverBlock != nullptr; }

    // The arguments of a command line to hand over, as bytes: every one that may be a
    // path (not the program path, not an option) made absolute against p_folder. A path
    // that cannot arrive as it is named is left out, with a line saying why added to
    // p_refused: a relative one when p_folder is empty (the current folder was deleted),
    // and a name that is not valid in the system's file-name encoding, which the
    // running instance could not open.
    static QList<QByteArray> handOverArguments(const QList<QByteArray> &p_arguments, const QByteArray &p_folder,
                                               QList<QByteArray> *p_refused = nullptr);

    // The route of the main window's shortcuts into the command framework.
    bool eventFilter(QObject *p_watched, QEvent *p_event) override;

private slots:
    void onAppRuntimeUpdateTimerTimeout();

private:
    void setUpHandOverBlock();
    void createFolders();
    void loadCursors();
    qint64 elapsedSeconds() const;

    QString dataFolder;
    QString docsFolder;
    ZoTexts textsObject;
    ZoPlatformHelper platform;
    ZoStyleSheetLoader sheetLoader;
    std::unique_ptr<ZoSettings> settingsStore;
    QList<ZoLanguageEntry *> languageEntries;
    int currentLanguage = -1;
    // Cursor name to its file and hot spot, listed at start; the cursors drawn so far.
    QHash<QString, QPair<QString, QPoint>> cursorFiles;
    mutable QHash<QString, QCursor> cursors;
    double dpiFactor = 1.0;
    double inverseDpiFactor = 1.0;
    std::unique_ptr<ZoSharedBlock> handOverBlock;
    QTimer *pollTimer = nullptr;
    int handOverTimeoutMs = 10000;
    // Hand-overs taken from the block and not opened yet: opening one may run a modal
    // loop, in which the poll timer goes on taking the next.
    QList<QStringList> handOversToOpen;
    bool openingHandOvers = false;
    // The key press whose shortcut ran a command: Qt still delivers it to the focused
    // widget afterwards, and its repeats while held, unless they are swallowed.
    struct FiredKey
    {
        bool active = false;
        int key = 0;
        quint32 scanCode = 0;
        // Released as far as Qt tells, at this time; see swallowFiredKey.
        bool released = false;
        ulong releaseTime = 0;
    } firedKey;
    bool swallowFiredKey(QObject *p_watched, QEvent *p_event);
    QSharedPointer<QPrinter> lastPrinter;
    QString sounds[SoundCount];
    // QSoundEffect objects made by the sound module, which the program loads on the first
    // sound; null while not made or when the module cannot be loaded.
    QObject *soundEffects[SoundCount] = {};
    std::function<void(int)> soundPlayer;
    QObject *advertisingObject = nullptr;
    QDateTime startTime;
    // The wall clock jumps with clock changes and time zones; run time is measured on
    // this instead, started together with startTime.
    QElapsedTimer runClock;
    std::function<qint64()> elapsedSecondsOverride;
    std::function<QString(const char *)> environmentOverride;
    qint64 runTimeAtStart = 0;
    QTimer runTimeTimer;

    ZoEngineLifecycleInterface *engine = nullptr;
    std::function<QObject *()> advertisingFactory;
    std::function<void()> advertWindowOpener;
    bool initialized = false;
};
