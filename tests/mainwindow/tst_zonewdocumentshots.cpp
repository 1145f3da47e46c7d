// A new document through the main window on a real X server: its "New" opens the dialog,
// which shows whole at the screen's density (screenshot kept); three Letter pages in
// landscape add a tab whose first page shows landscape on screen; saved, the file holds
// three pages of 792 x 612 pt for independent readers.
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "dialogs/zopdfnewdocumentpagesdialog.h"
#include "mainwindow/commands/zosavepdfdocumentcommand.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/dialogs/newdocumentdialoghelpers.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zouiscale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using ZoTest::clippedWidgets;
using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

using ZoNewDocumentTest::openDialog;

// The main menu's entry of a command.
QAction *menuEntry(ZoMainWidget *p_mainWidget, const QString &p_text, ZoCommandId p_id)
{
    for (auto *action : p_mainWidget->findChildren<ZoCommandAction *>())
        if (action->text() == p_text && action->commandId() == p_id)
            return action;
    return nullptr;
}

bool isDark(QRgb p_pixel)
{
    return qGray(p_pixel) < 128;
}

} // namespace

class TstZoNewDocumentShots : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;

private slots:
    void init()
    {
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
        // Room for a whole page beside the side menus, also where text is twice as large.
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 10, -10, -10));
    }

    void cleanup()
    {
        ZoMainWidgetTest::closeMainWidget(window, mainWidget);
    }

    void newOpensTheDialogAndMakesLandscapeLetterPages()
    {
        QAction *entry = menuEntry(mainWidget, QStringLiteral("New"), ZoCommandIds::NewDocumentWithDialog);
        QVERIFY(entry);
        const QString scale = QString::number(uiScale(mainWidget));
        bool looked = false;
        QTimer::singleShot(0, this, [&]() {
            QTRY_VERIFY(openDialog());
            ZoPDFNewDocumentPagesDialog *dialog = openDialog();
            QWidget *dialogWindow = dialog->window();
            QVERIFY(QTest::qWaitForWindowExposed(dialogWindow));
            QTest::qWait(300);
            const QImage shot = grabScreen();
            saveShot(shot, QStringLiteral("newdocument_dialog_%1x.png").arg(scale));
            // Above the main window, whole on the screen and with nothing cut off.
            QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(globalRect(dialogWindow)));
            QCOMPARE(clippedWidgets(dialog), QStringList());
            // The form's page colour, and the labels' text drawn in it.
            const QRect content = globalRect(dialog);
            QCOMPARE(QColor(shot.pixel(content.left() + 2, content.bottom() - 2)), QColor(0xfd, 0xfd, 0xfd));
            for (const char *name : {"titleLabel", "widthLabel", "countPagesLabel"}) {
                const QRect label = globalRect(dialog->findChild<QLabel *>(QLatin1String(name)));
                QVERIFY2(ZoTest::pixelBounds(shot, isDark, label).isValid(), name);
            }
            const QRect create = globalRect(dialog->findChild<QPushButton *>(QStringLiteral("createButton")));
            QVERIFY(content.contains(create));

            auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("stdDINFormatsComboBox"));
            formats->setCurrentIndex(formats->findData(int(QPageSize::Letter)));
            auto *landscape = dialog->findChild<QRadioButton *>(QStringLiteral("landscapeRadioButton"));
            QTest::mouseClick(landscape, Qt::LeftButton, Qt::NoModifier, QPoint(6, landscape->height() / 2));
            QVERIFY(landscape->isChecked());
            dialog->findChild<QSpinBox *>(QStringLiteral("countPagesSpinBox"))->setValue(3);
            looked = true;
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("createButton")), Qt::LeftButton);
        });
        entry->trigger();
        QVERIFY(looked);
        QTRY_VERIFY(!openDialog());
        QCOMPARE(mainWidget->tabCount(), 1);
        ZoPDFDocumentView *view = mainWidget->activePDFDocumentView();
        QVERIFY(view);
        QCOMPARE(view->pdfDocument()->pageCount(), 3);

        // The whole first page in sight, with no other window (the advert) over it, then its
        // paper's shape on the screen.
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other != window.get() && other->isVisible())
                other->close();
        QCOMPARE(mainWidget->commandManager()->executeCommand(ZoCommandIds::FitPage), 0);
        ZoPDFDocumentSingleView *single = view->activeSingleView();
        QVERIFY(single);
        const auto isPaper = [](QRgb p_pixel) { return (p_pixel & 0xffffff) == 0xffffff; };
        QRect paper;
        QTRY_VERIFY_WITH_TIMEOUT((paper = ZoTest::pixelBounds(grabScreen(), isPaper, globalRect(single))).width() >
                                     globalRect(single).width() / 3,
                                 20000);
        QTest::qWait(300);
        const QImage shot = grabScreen();
        saveShot(shot, QStringLiteral("newdocument_landscape_%1x.png").arg(scale));
        paper = ZoTest::pixelBounds(shot, isPaper, globalRect(single));
        // 792 x 612 give or take a pixel of rounding at each edge, however small the page shows.
        const double expectedWidth = paper.height() * 792.0 / 612.0;
        QVERIFY2(qAbs(paper.width() - expectedWidth) <= qMax(3.0, 0.02 * expectedWidth),
                 qPrintable(QStringLiteral("%1 x %2").arg(paper.width()).arg(paper.height())));

        const QString path = dir.filePath(QStringLiteral("letters.pdf"));
        ZoSavePDFDocumentCommand::Arguments save;
        save.filePath = path;
        QCOMPARE(mainWidget->commandManager()->executeCommand(ZoCommandIds::SaveActiveToPath, &save), 0);
        QByteArray info;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdfinfo"),
                                    {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("3"), path},
                                    &info),
                 0);
        QVERIFY2(QRegularExpression(QStringLiteral("(^|\\n)Pages: +3\\n")).match(QString::fromUtf8(info)).hasMatch(),
                 info.constData());
        for (int page = 1; page <= 3; ++page) {
            const QRegularExpression size(QStringLiteral("\\nPage +%1 size: +792 x 612 pts").arg(page));
            QVERIFY2(size.match(QString::fromUtf8(info)).hasMatch(), info.constData());
        }
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
    }
};

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoNewDocumentShots test;
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zonewdocumentshots.moc"
