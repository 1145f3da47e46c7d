// The one application object: start-up, shut-down and the core services.
#include "app/zoapplication.h"

#include "app/zoenginelifecycleinterface.h"
#include "app/zofilepath.h"
#include "app/zoinstancehandover.h"
#include "app/zolanguageentry.h"
#include "app/zomainwidgetinterface.h"
#include "app/zosettings.h"
#include "app/zosharedblock.h"
#include "app/zoshortcuts.h"
#include "app/zosplashinterface.h"
#include "app/zoterminationsignalwatcher.h"
#include "app/zotitlebarwindowinterface.h"
#include "app/zousagecounters.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

#ifndef ZO_INSTALL_DATA_DIR
#define ZO_INSTALL_DATA_DIR ""
#endif

namespace {

const char *const soundResources[ZoApplication::SoundCount] = {
    ":sound/beeps/default.wav", ":sound/beeps/error.wav", ":sound/beeps/warning.wav",
    ":sound/beeps/info.wav",    ":sound/beeps/question.wav", ":sound/snapshot.wav",
};

constexpr int runTimeTickMs = 60000;
constexpr int handOverPollMs = 100;
constexpr int maxRecentFiles = 20;

// The recent files are stored as their paths joined by "|". A path may hold a "|" itself
// on this system; a list with such a path is stored as the text of a JSON array of
// strings instead, which no list of the joined form can be mistaken for (its paths are
// absolute and begin with "/"), so lists written either way read back.
QStringList splitRecentFiles(const QString &p_list)
{
    if (p_list.startsWith(QLatin1Char('['))) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(p_list.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && document.isArray()) {
            QStringList paths;
            const QJsonArray array = document.array();
            for (const QJsonValue &value : array) {
                if (value.isString() && !value.toString().isEmpty())
                    paths.append(value.toString());
            }
            return paths;
        }
    }
    return p_list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString joinRecentFiles(const QStringList &p_paths)
{
    const bool joinable = !p_paths.value(0).startsWith(QLatin1Char('['))
                          && std::none_of(p_paths.cbegin(), p_paths.cend(),
                                          [](const QString &p_path) { return p_path.contains(QLatin1Char('|')); });
    if (joinable)
        return p_paths.join(QLatin1Char('|'));
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(p_paths)).toJson(QJsonDocument::Compact));
}

// A sound effect from the sound module, loaded on the first call: null when it cannot be.
QObject *newSoundEffect(QObject *p_owner, const QUrl &p_source)
{
    using NewSoundEffect = QObject *(*)(QObject *, const QUrl *);
    static NewSoundEffect make = []() -> NewSoundEffect {
        const QString name = QStringLiteral(ZO_SOUND_MODULE_NAME);
        const QString programFolder = QCoreApplication::applicationDirPath();
        QStringList folders{programFolder, QStringLiteral(ZO_INSTALL_SOUND_MODULE_DIR)};
        // Programs run from the build (tests sit in its subfolders) find the module in the
        // build folder. An installed program never looks there: on the user's machine that
        // folder may not exist, and whoever makes it would have their code run.
        const QString buildFolder = QDir(QStringLiteral(ZO_BUILD_SOUND_MODULE_DIR)).canonicalPath();
        if (!buildFolder.isEmpty() && (programFolder + QLatin1Char('/')).startsWith(buildFolder + QLatin1Char('/')))
            folders.append(buildFolder);
        for (const QString &folder : qAsConst(folders)) {
            QLibrary module(folder + QLatin1Char('/') + name);
            if (auto function = reinterpret_cast<NewSoundEffect>(module.resolve("zoNewSoundEffect")))
                return function;
        }
        return nullptr;
    }();
    return make ? make(p_owner, &p_source) : nullptr;
}

} // namespace

ZoApplication::ZoApplication(int &p_argc, char **p_argv) : QApplication(p_argc, p_argv)
{
    startTime = QDateTime::currentDateTime();
    runClock.start();
    // Sees the events of every object of the GUI thread: the route of the main window's
    // shortcuts into the command framework.
    installEventFilter(this);
}

ZoApplication::~ZoApplication()
{
    removeEventFilter(this);
    qDeleteAll(languageEntries);
    languageEntries.clear();
    // Only after a failed start-up is the store still here; it has seen no change worth
    // keeping but its own seeding, and deleting it just writes that back.
    settingsStore.reset();
    if (handOverBlock) {
        handOverBlock->remove();
        handOverBlock.reset();
    }
}

ZoApplication *ZoApplication::instance()
{
    return qobject_cast<ZoApplication *>(QCoreApplication::instance());
}

bool ZoApplication::initialize(ZoSplashInterface *p_splash)
{
    if (platform.isAnotherInstanceRunning()
        && handOverToRunningInstance() != ZoInstanceHandOver::ResultInstanceEnded)
        return false;
    if (p_splash) {
        p_splash->showSplash();
        processEvents();
    }

    setUpHandOverBlock();
    if (handOverBlock) {
        pollTimer = new QTimer(this);
        pollTimer->setInterval(handOverPollMs);
        pollTimer->setSingleShot(false);
        pollTimer->setTimerType(Qt::CoarseTimer);
        connect(pollTimer, &QTimer::timeout, this, &ZoApplication::pollInstanceMessages);
    }

    // The platform's native styles differ between desktops; one look everywhere.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        setStyle(style);

    createFolders();
    settingsStore =
        std::make_unique<ZoSettings>(QDir::cleanPath(dataFolder + QDir::separator() + QStringLiteral("settings.json")));
    loadTextsDictionary(textsObject.dictionary(), QStringLiteral("texts.json"));
    loadTranslations();
    if (p_splash)
        p_splash->retranslate();
    loadCursors();
    readScreenFactors();
    for (int i = 0; i < SoundCount; ++i)
        sounds[i] = QString::fromLatin1(soundResources[i]);

    if (p_splash) {
        p_splash->showLoadingInfo(tr("Loading libraries ..."));
        processEvents();
    }
    if (engine && !engine->initialize())
        return false;

    runTimeAtStart = storedRunTime();
    runTimeTimer.setInterval(runTimeTickMs);
    runTimeTimer.setSingleShot(false);
    runTimeTimer.setTimerType(Qt::CoarseTimer);
    connect(&runTimeTimer, &QTimer::timeout, this, &ZoApplication::onAppRuntimeUpdateTimerTimeout,
            Qt::UniqueConnection);
    runTimeTimer.start();

    writeUsageCounter(settingsStore.get(), QLatin1String(startCountCounterKey), qint64(startCount()) + 1);

    if (handOverBlock && pollTimer)
        pollTimer->start();
    initialized = true;
    return true;
}

void ZoApplication::shutdown()
{
    if (!initialized)
        return;
    initialized = false;
    runTimeTimer.stop();
    // The main window is gone by now, so this last tick stores the run time and opens
    // no advert window.
    onAppRuntimeUpdateTimerTimeout();
    if (engine)
        engine->shutdown();
    settingsStore.reset();
    delete pollTimer;
    pollTimer = nullptr;
    if (handOverBlock) {
        // Later starts then find no block and run as the instance once the lock is free.
        handOverBlock->remove();
        handOverBlock.reset();
    }
    delete advertisingObject;
    advertisingObject = nullptr;
}

void ZoApplication::setUpHandOverBlock()
{
    // Without a block this instance still holds the lock: later starts end after trying
    // to hand over, and say so.
    handOverBlock.reset(ZoInstanceHandOver::setUpBlock(ZoPlatformHelper::handOverBlockPath()));
}

QList<QByteArray> ZoApplication::handOverArguments(const QList<QByteArray> &p_arguments, const QByteArray &p_folder,
                                                   QList<QByteArray> *p_refused)
{
    QList<QByteArray> result = p_arguments.mid(0, 1);
    const QString folder = QFile::decodeName(p_folder);
    const bool folderNamed = !p_folder.isEmpty() && QFile::encodeName(folder) == p_folder;
    const auto refuse = [p_refused](const QByteArray &p_argument, const QString &p_reason) {
        if (p_refused)
            p_refused->append(p_argument + QByteArrayLiteral(" (") + p_reason.toLocal8Bit() + ')');
    };
    for (int i = 1; i < p_arguments.size(); ++i) {
        const QByteArray &argument = p_arguments.at(i);
        // Options go as they are; the running instance drops them.
        if (argument.isEmpty() || argument.startsWith('-')) {
            result.append(argument);
            continue;
        }
        const QString path = QFile::decodeName(argument);
        if (QFile::encodeName(path) != argument) {
            refuse(argument, tr("the name is not valid in the system's encoding of file names"));
            continue;
        }
        if (argument.startsWith('/')) {
            result.append(argument);
            continue;
        }
        // The running instance works in a folder of its own: a relative path means
        // something else there.
        if (!folderNamed) {
            refuse(argument, p_folder.isEmpty()
                                 ? tr("a relative path, and the current folder no longer exists")
                                 : tr("a relative path, and the current folder's name is not valid in the "
                                      "system's encoding of file names"));
            continue;
        }
        result.append(QFile::encodeName(QFileInfo(QDir(folder), path).absoluteFilePath()));
    }
    return result;
}

int ZoApplication::handOverToRunningInstance()
{
    // The folder as the system names it, in bytes; empty when it was deleted, which
    // QDir::currentPath does not tell from a folder it cannot name.
    QByteArray folder(PATH_MAX + 1, '\0');
    folder = ::getcwd(folder.data(), size_t(folder.size())) ? QByteArray(folder.constData()) : QByteArray();
    QList<QByteArray> notHandedOver;
    const QList<QByteArray> arguments =
        handOverArguments(platform.commandLineArgumentBytes(), folder, &notHandedOver);
    // Asking takes the lock once it is free: this start then runs as the instance.
    const int result = ZoInstanceHandOver::handOver(
        ZoPlatformHelper::handOverBlockPath(), arguments, handOverTimeoutMs,
        [this] { return !platform.isAnotherInstanceRunning(); },
        [] { return ZoTerminationSignalWatcher::signalArrived(); }, &notHandedOver);
    if (result != ZoInstanceHandOver::ResultDelivered && result != ZoInstanceHandOver::ResultInstanceEnded) {
        const QString message = tr("Paperlynx Viewer is already running, but it did not take the files: %1")
                                    .arg(ZoInstanceHandOver::resultText(result));
        fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    // Names as the system has them, so that the user can find each file.
    if (!notHandedOver.isEmpty()) {
        fprintf(stderr, "%s\n",
                tr("Paperlynx Viewer: these files were not handed over to the running instance:")
                    .toLocal8Bit()
                    .constData());
        for (const QByteArray &path : qAsConst(notHandedOver))
            fprintf(stderr, "%s\n", path.constData());
    }
    fflush(stderr);
    return result;
}

void ZoApplication::pollInstanceMessages()
{
    // Finding the main window walks every widget of the program; ten times a second
    // that was most of what an idle program did.
    if (handOversToOpen.isEmpty() && !ZoInstanceHandOver::looksPending(handOverBlock.get()))
        return;
    const QPair<QWidget *, QWidget *> main = findMainWindow();
    auto *mainWidget = dynamic_cast<ZoMainWidgetInterface *>(main.first);
    auto *window = dynamic_cast<ZoTitlebarWindowInterface *>(main.second);
    // Before the main window exists a hand-over stays in the block for a later tick.
    if (!mainWidget || !window || !handOverBlock)
        return;
    QList<QByteArray> records;
    // The block is freed at once: its writer waits for that, and the next one with it.
    if (ZoInstanceHandOver::takePending(handOverBlock.get(), records)) {
        QStringList arguments;
        for (const QByteArray &record : qAsConst(records)) {
            // A name that does not survive decoding could only open another file.
            const QString argument = QFile::decodeName(record);
            if (QFile::encodeName(argument) == record)
                arguments.append(argument);
        }
        handOversToOpen.append(arguments);
    }
    if (openingHandOvers)
        return;
    openingHandOvers = true;
    while (!handOversToOpen.isEmpty()) {
        const QStringList handedOver = handOversToOpen.takeFirst();
        // The records are the writer's command line: its program path and then paths
        // only. Whatever looks like an option is dropped, as on the program's own
        // command line, so the block can never set one.
        QStringList parsed{handedOver.value(0)};
        for (int i = 1; i < handedOver.size(); ++i) {
            if (!handedOver.at(i).startsWith(QLatin1Char('-')))
                parsed.append(handedOver.at(i));
        }
        QCommandLineParser parser;
        parser.parse(parsed);
        // Opening a file may have closed the main window, or a modal loop in it may have.
        const QPair<QWidget *, QWidget *> current = findMainWindow();
        auto *currentWidget = dynamic_cast<ZoMainWidgetInterface *>(current.first);
        auto *currentWindow = dynamic_cast<ZoTitlebarWindowInterface *>(current.second);
        if (!currentWidget || !currentWindow)
            break;
        currentWindow->bringToFront();
        currentWidget->openFilesFromParser(parser, true);
    }
    openingHandOvers = false;
}

void ZoApplication::createFolders()
{
    dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString lastElement = QFileInfo(dataFolder).fileName();
    const int dot = lastElement.lastIndexOf(QLatin1Char('.'));
    docsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QDir::separator()
                 + (dot < 0 ? lastElement : lastElement.left(dot));

    // The data folder with all its parents: on a fresh account ~/.local/share itself may
    // be missing, and without the folder the settings could never be saved.
    if (!QFileInfo(dataFolder).isDir())
        QDir().mkpath(dataFolder);
    const QFileInfo docs(docsFolder);
    if (!docs.isDir())
        QDir(docs.absolutePath()).mkdir(docs.fileName());
}

void ZoApplication::loadCursors()
{
    const QDir folder(QStringLiteral(":img/cursors/"));
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.svg"), QStringLiteral("*.SVG")},
                             QDir::Files | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        QString folderPart, baseName, extension;
        splitFilePath(file.filePath(), folderPart, baseName, extension);
        if (extension.compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0)
            continue;
        QString name;
        int hotX = -1, hotY = -1;
        parseCursorFileName(baseName, name, hotX, hotY);
        // Drawn when first asked for: most runs never use most of them, and the first page
        // needs none.
        cursorFiles.insert(name, qMakePair(file.filePath(), QPoint(hotX, hotY)));
    }
}

void ZoApplication::parseCursorFileName(const QString &p_baseName, QString &p_name, int &p_hotX, int &p_hotY)
{
    p_name = p_baseName;
    p_hotX = -1;
    p_hotY = -1;
    const int first = p_baseName.indexOf(QLatin1Char('_'));
    if (first < 0)
        return;
    const QString rest = p_baseName.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char('_'));
    if (second < 0)
        return;
    p_name = p_baseName.left(first);
    bool okX = false, okY = false;
    const int x = rest.left(second).toInt(&okX, 10);
    const int y = rest.mid(second + 1).toInt(&okY, 10);
    if (okX && okY) {
        p_hotX = x;
        p_hotY = y;
    }
}

void ZoApplication::readScreenFactors()
{
    double dpi = 72.0;
    if (const QScreen *screen = primaryScreen())
        dpi = screen->physicalDotsPerInch();
    // A screen that reports nonsense (no size, NaN) is treated as the lowest bound.
    if (!(dpi >= 72.0))
        dpi = 72.0;
    dpi = std::min(dpi, 500.0);
    dpiFactor = dpi / 72.0;
    inverseDpiFactor = 72.0 / dpi;
}

QCursor ZoApplication::cursor(const QString &p_name) const
{
    const auto drawn = cursors.constFind(p_name);
    if (drawn != cursors.constEnd())
        return drawn.value();
    const auto file = cursorFiles.constFind(p_name);
    if (file == cursorFiles.constEnd())
        return QCursor();
    const QPixmap pixmap = QIcon(file.value().first).pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off);
    const QCursor made(pixmap, file.value().second.x(), file.value().second.y());
    cursors.insert(p_name, made);
    return made;
}

QString ZoApplication::soundPath(int p_index) const
{
    return (p_index >= 0 && p_index < SoundCount) ? sounds[p_index] : QString();
}

void ZoApplication::playSound(int p_index)
{
    if (soundPlayer) {
        soundPlayer(p_index);
        return;
    }
    const QString path = soundPath(p_index);
    if (path.isEmpty())
        return;
    // Without an audio device the effect stays silent, and without the sound module there is
    // no sound; that is all.
    QObject *&effect = soundEffects[p_index];
    if (!effect)
        effect = newSoundEffect(this, QUrl(QStringLiteral("qrc:/") + path.mid(1)));
    if (effect)
        QMetaObject::invokeMethod(effect, "play");
}

QString ZoApplication::userName() const
{
    if (!settingsStore)
        return tr("unknown");
    QString name;
    if (settingsStore->value(QStringLiteral("user/username_type")).toInt() != 0) {
        name = settingsStore->value(QStringLiteral("user/custom_username")).toString();
    } else {
        name = systemAccountName();
    }
    return name.isEmpty() ? tr("unknown") : name;
}

QString ZoApplication::systemAccountName()
{
    const ZoApplication *app = instance();
    const auto variable = [app](const char *p_name) {
        return app && app->environmentOverride ? app->environmentOverride(p_name) : qEnvironmentVariable(p_name);
    };
    QString name = variable("USER");
    if (name.isEmpty())
        name = variable("USERNAME");
    return name;
}

QIcon ZoApplication::applicationFileIcon() const
{
    return QIcon(QStringLiteral(":img/app/paperlynxviewer.svg"));
}

QObject *ZoApplication::advertising()
{
    if (!advertisingObject && advertisingFactory)
        advertisingObject = advertisingFactory();
    return advertisingObject;
}

QPair<QWidget *, QWidget *> ZoApplication::findMainWindow() const
{
    const QWidgetList windows = topLevelWidgets();
    for (QWidget *window : windows) {
        const auto *titled = dynamic_cast<ZoTitlebarWindowInterface *>(window);
        if (!titled)
            continue;
        QWidget *content = titled->contentWidget();
        if (content && dynamic_cast<ZoMainWidgetInterface *>(content))
            return qMakePair(content, window);
    }
    return qMakePair<QWidget *, QWidget *>(nullptr, nullptr);
}

bool ZoApplication::swallowFiredKey(QObject *p_watched, QEvent *p_event)
{
    const QEvent::Type type = p_event->type();
    if (!firedKey.active
        || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    auto *keyEvent = dynamic_cast<QKeyEvent *>(p_event);
    if (!keyEvent)
        return false;
    const bool sameKey = keyEvent->key() == firedKey.key && keyEvent->nativeScanCode() == firedKey.scanCode;
    if (type == QEvent::KeyRelease) {
        if (sameKey && !keyEvent->isAutoRepeat()) {
            // An X server repeats a held key as a release and a press with one time
            // stamp, and Qt takes the pair for a repeat only when it sees both at once:
            // a release may still be the first half of a repeat. Keys without X key
            // codes come from programs and are let go for good.
            firedKey.released = keyEvent->nativeScanCode() != 0;
            firedKey.releaseTime = keyEvent->timestamp();
            firedKey.active = firedKey.released;
        }
        // Releases themselves go on normally.
        return false;
    }
    if (!sameKey) {
        // Another key: the fired one's press is no longer on its way.
        if (type == QEvent::KeyPress)
            firedKey.active = false;
        return false;
    }
    bool repeat = keyEvent->isAutoRepeat();
    if (firedKey.released) {
        if (keyEvent->timestamp() != firedKey.releaseTime) {
            // Pressed anew: the key is the user's again.
            firedKey.active = false;
            return false;
        }
        repeat = true;
    }
    // Only what is on its way to the main window belongs to the command; a dialog the
    // command opened gets its keys.
    const QPair<QWidget *, QWidget *> main = findMainWindow();
    if (!main.second)
        return false;
    auto *widget = qobject_cast<QWidget *>(p_watched);
    const bool toMainWindow =
        p_watched == main.second->windowHandle() || (widget && widget->window() == main.second);
    if (!toMainWindow)
        return false;
    if (type == QEvent::ShortcutOverride) {
        if (!repeat)
            return false;
        // A repeat of the held key: accepted, so that Qt's own shortcuts do not run it
        // either; its key press is swallowed next.
        keyEvent->accept();
        return true;
    }
    firedKey.released = false;
    return true;
}

bool ZoApplication::eventFilter(QObject *p_watched, QEvent *p_event)
{
    if (swallowFiredKey(p_watched, p_event))
        return true;
    if (p_event->type() != QEvent::ShortcutOverride)
        return false;
    auto *keyEvent = dynamic_cast<QKeyEvent *>(p_event);
    // A held key repeats; only the first press may run a command.
    if (!keyEvent || keyEvent->isAutoRepeat())
        return false;
    const QPair<QWidget *, QWidget *> main = findMainWindow();
    if (!main.second || p_watched != main.second->windowHandle())
        return false;
    auto *mainWidget = dynamic_cast<ZoMainWidgetInterface *>(main.first);
    const QList<QKeySequence> sequences = keyEventToShortcuts(keyEvent, platform.unshiftedKeyMapper());
    for (const QKeySequence &sequence : sequences) {
        if (sequence.isEmpty() || sequence.toString(QKeySequence::PortableText).isEmpty())
            continue;
        // Marked before the command runs: it may open a modal loop in which the key's
        // own press arrives.
        firedKey = {true, keyEvent->key(), keyEvent->nativeScanCode(), false, 0};
        if (mainWidget->triggerShortcut(sequence)) {
            // Accepting the override keeps Qt's own shortcuts from running the command a
            // second time, but then Qt delivers the key press to the focused widget:
            // swallowFiredKey stops it there.
            keyEvent->accept();
            return true;
        }
        firedKey.active = false;
    }
    return false;
}

QString ZoApplication::currentLanguageCode() const
{
    if (currentLanguage < 0 || currentLanguage >= languageEntries.size())
        return QString();
    return languageEntries.at(currentLanguage)->code;
}

QString ZoApplication::programDataFolder(const QString &p_name, const QString &p_lastResort)
{
    QStringList candidates;
    candidates << QCoreApplication::applicationDirPath() + QDir::separator() + p_name;
    const QString installed = QStringLiteral(ZO_INSTALL_DATA_DIR);
    if (!installed.isEmpty())
        candidates << installed + QDir::separator() + p_name;
    if (!p_lastResort.isEmpty())
        candidates << p_lastResort;
    for (const QString &candidate : qAsConst(candidates)) {
        const QString cleaned = QDir::cleanPath(candidate);
        if (QFileInfo(cleaned).isDir())
            return cleaned;
    }
    return QString();
}

void ZoApplication::loadTranslations()
{
    loadLanguages(programDataFolder(QStringLiteral("language")),
                  programDataFolder(QStringLiteral("translations"),
                                    QLibraryInfo::location(QLibraryInfo::TranslationsPath)),
                  QLocale::system().name());
}

void ZoApplication::loadLanguages(const QString &p_languageFolder, const QString &p_translationsFolder,
                                  const QString &p_systemLocaleName)
{
    // Deleting an entry's translators also uninstalls them.
    qDeleteAll(languageEntries);
    languageEntries.clear();
    currentLanguage = -1;
    if (p_languageFolder.isEmpty())
        return;

    const QDir languageDir(p_languageFolder);
    const QString languagePath = languageDir.canonicalPath();
    const QString translationsPath =
        p_translationsFolder.isEmpty() ? QString() : QDir(p_translationsFolder).canonicalPath();
    const QStringList files =
        languageDir.entryList({QStringLiteral("texts_*.qm")}, QDir::Files, QDir::Unsorted);
    QStringList codes;
    for (const QString &fileName : files) {
        auto *entry = new ZoLanguageEntry;
        entry->code = ZoLanguageEntry::codeFromFileName(fileName);
        const QLocale locale(entry->code);
        entry->languageName = QLocale::languageToString(locale.language());
        entry->nativeLanguageName = locale.nativeLanguageName();
        entry->textsLoaded = !languagePath.isEmpty() && entry->textsTranslator.load(fileName, languagePath);
        entry->qtLoaded = !translationsPath.isEmpty()
                          && entry->qtTranslator.load(QStringLiteral("qt_%1.qm").arg(entry->code), translationsPath);
        languageEntries.append(entry);
        codes.append(entry->code);
    }

    const QString stored =
        settingsStore ? settingsStore->value(QStringLiteral("language/code")).toString() : QString();
    currentLanguage = ZoLanguageEntry::choose(codes, stored, p_systemLocaleName);
    if (currentLanguage < 0)
        return;
    ZoLanguageEntry *chosen = languageEntries.at(currentLanguage);
    if (chosen->textsLoaded)
        installTranslator(&chosen->textsTranslator);
    if (chosen->qtLoaded)
        installTranslator(&chosen->qtTranslator);
    QLocale::setDefault(QLocale(chosen->code));
    textsObject.setLanguageCode(chosen->code);
    if (settingsStore)
        settingsStore->setValue(QStringLiteral("language/code"), chosen->code);
}

QStringList ZoApplication::recentFiles() const
{
    if (!settingsStore)
        return QStringList();
    return splitRecentFiles(settingsStore->value(QStringLiteral("doc_history/list")).toString());
}

void ZoApplication::addRecentFile(const QString &p_path)
{
    if (!settingsStore)
        return;
    QStringList list = recentFiles();
    list.removeAll(p_path);
    list.prepend(p_path);
    list.removeDuplicates();
    // One entry only: a hand-edited longer list keeps its length.
    if (list.size() > maxRecentFiles)
        list.removeLast();
    settingsStore->setValue(QStringLiteral("doc_history/list"), joinRecentFiles(list));
}

void ZoApplication::removeRecentFile(const QString &p_path)
{
    if (!settingsStore)
        return;
    QStringList list = recentFiles();
    list.removeDuplicates();
    list.removeAll(p_path);
    settingsStore->setValue(QStringLiteral("doc_history/list"), joinRecentFiles(list));
}

void ZoApplication::clearRecentFiles()
{
    if (settingsStore)
        settingsStore->setValue(QStringLiteral("doc_history/list"), QString());
}

qint64 ZoApplication::storedRunTime() const
{
    return readUsageCounter(settingsStore.get(), QLatin1String(runTimeCounterKey));
}

int ZoApplication::startCount() const
{
    const qint64 count = readUsageCounter(settingsStore.get(), QLatin1String(startCountCounterKey));
    if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max())
        return 0;
    return int(count);
}

void ZoApplication::setRunClockForTesting(qint64 p_runTimeAtStart, std::function<qint64()> p_elapsedSeconds)
{
    runTimeAtStart = p_runTimeAtStart;
    elapsedSecondsOverride = std::move(p_elapsedSeconds);
}

qint64 ZoApplication::elapsedSeconds() const
{
    if (elapsedSecondsOverride)
        return elapsedSecondsOverride();
    return runClock.elapsed() / 1000;
}

void ZoApplication::onAppRuntimeUpdateTimerTimeout()
{
    if (!settingsStore)
        return;
    const qint64 previous = storedRunTime();
    const qint64 total = runTimeAtStart + elapsedSeconds();
    writeUsageCounter(settingsStore.get(), QLatin1String(runTimeCounterKey), total);
    if (runTimeCrossesAdvertBoundary(previous, total) && findMainWindow().first && advertWindowOpener)
        advertWindowOpener();
}
