// The settings dialog through the main window on a real X server: the settings command
// opens it on the Language page, the three categories without a page here show greyed and
// cannot be chosen with the pointer, and every other page shows whole at the screen's
// density, its controls drawn (screenshots kept).
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "dialogs/zosettingswidget.h"
#include "mainwindow/zomainwidget.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestscreen.h"
#include "widgets/misc/zouiscale.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using ZoTest::clippedWidgets;
using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

// The settings dialog of the shown window that holds one; null when none is shown.
ZoSettingsWidget *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ZoCustomTitlebarWindow *>(widget);
        if (window && window->isVisible())
            if (auto *dialog = qobject_cast<ZoSettingsWidget *>(window->contentWidget()))
                return dialog;
    }
    return nullptr;
}

// The darkest grey level inside p_area of p_shot.
int darkest(const QImage &p_shot, const QRect &p_area)
{
    int level = 255;
    const QRect area = p_area & p_shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            level = qMin(level, qGray(p_shot.pixel(x, y)));
    return level;
}

bool isText(QRgb p_pixel)
{
    return qGray(p_pixel) < 110;
}

} // namespace

class TstZoSettingsShots : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;
    QTemporaryDir languages;

private slots:
    void initTestCase()
    {
        // Two languages and an account name, as a user's system has them.
        QVERIFY(languages.isValid());
        for (const char *file : {"texts_de.qm", "texts_en.qm"})
            QVERIFY(QFile::copy(QStringLiteral(ZO_APP_TEST_BINARY_DIR "/language/") + QLatin1String(file),
                                languages.filePath(QLatin1String(file))));
        ZoApplication::instance()->loadLanguages(languages.path(), QString(), QStringLiteral("en_GB"));
        ZoApplication::instance()->setEnvironmentForTesting(
            [](const char *p_name) { return QByteArray(p_name) == "USER" ? QStringLiteral("alice") : QString(); });
    }

    void init()
    {
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
    }

    void cleanup() { ZoMainWidgetTest::closeMainWidget(window, mainWidget); }

    void everyPageShowsWhole()
    {
        const QString scale = QString::number(uiScale(mainWidget));
        bool looked = false;
        // No other window (the advert) over the dialog.
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other != window.get() && other->isVisible())
                other->close();
        QTimer::singleShot(0, this, [&]() {
            QTRY_VERIFY(openDialog());
            ZoSettingsWidget *dialog = openDialog();
            QWidget *dialogWindow = dialog->window();
            QVERIFY(QTest::qWaitForWindowExposed(dialogWindow));
            QCOMPARE(dialogWindow->windowTitle(), QStringLiteral("Settings"));
            QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(globalRect(dialogWindow)));
            auto *categories = dialog->findChild<QListWidget *>(QStringLiteral("categoryListWidget"));
            auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
            QCOMPARE(categories->currentRow(), 1);
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("languagePage"));
            QCOMPARE(pages->currentWidget()->findChildren<QRadioButton *>().size(), 2);
            QTest::qWait(300);

            // The three rows without a page are drawn paler than the others, and a click on
            // one changes nothing.
            QImage shot = grabScreen();
            const auto rowArea = [&](int p_row) {
                const QRect rect = categories->visualItemRect(categories->item(p_row));
                return QRect(categories->viewport()->mapToGlobal(rect.topLeft()), rect.size());
            };
            for (int row : {0, 4, 6}) {
                QVERIFY2(darkest(shot, rowArea(row)) > darkest(shot, rowArea(row + 1)) + 40,
                         qPrintable(QString::number(row)));
                QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  categories->visualItemRect(categories->item(row)).center());
                QCOMPARE(categories->currentRow(), 1);
            }

            for (int row : {1, 2, 3, 5, 7, 8, 9, 10}) {
                QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  categories->visualItemRect(categories->item(row)).center());
                QCOMPARE(categories->currentRow(), row);
                QWidget *page = pages->currentWidget();
                QCOMPARE(pages->currentIndex(), row);
                QTest::qWait(200);
                shot = grabScreen();
                saveShot(shot, QStringLiteral("settings_%1_%2x.png").arg(page->objectName(), scale));
                QCOMPARE(clippedWidgets(page), QStringList());
                QVERIFY(globalRect(dialog).contains(globalRect(page)));
                // Every group box of the page shows its title in dark text.
                for (const QGroupBox *group : page->findChildren<QGroupBox *>()) {
                    const QRect top =
                        globalRect(group).adjusted(0, 0, 0, -(group->height() - group->fontMetrics().height() - 4));
                    QVERIFY2(ZoTest::pixelBounds(shot, isText, top).isValid(), qPrintable(group->objectName()));
                }
            }
            for (const char *name : {"restoreDefaultsButton", "applyButton", "closeButton"})
                QVERIFY(globalRect(dialog).contains(globalRect(dialog->findChild<QPushButton *>(QLatin1String(name)))));
            looked = true;
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        });
        QCOMPARE(mainWidget->commandManager()->executeCommand(ZoCommandIds::EditSettings), 0);
        QVERIFY(looked);
        QVERIFY(!openDialog());
    }
};

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    if (!app.initialize(nullptr))
        return 1;
    TstZoSettingsShots test;
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zosettingsshots.moc"
