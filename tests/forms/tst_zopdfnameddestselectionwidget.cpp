// The named-destination chooser: names arrive in batches while the list stays usable, a
// close stops the reading at once, and only Select or a double click hands a name over.
#include "forms/actions/zopdfnameddestselectionwidget.h"
#include "forms/editors/zopdfdestinationeditwidget.h"
#include "pdf/zopdflibrary.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestnameddests.h"
#include "tests/support/zotestpdfbuilder.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

constexpr int ManyNames = 200'000;

// A document loaded from memory, closed under the engine lock with its bytes kept until then.
class LoadedDocument
{
public:
    explicit LoadedDocument(const QByteArray &p_bytes) : bytes(p_bytes)
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        handle = FPDF_LoadMemDocument(bytes.constData(), bytes.size(), nullptr);
    }
    ~LoadedDocument()
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDF_CloseDocument(handle);
    }
    FPDF_DOCUMENT get() const { return handle; }

private:
    QByteArray bytes;
    FPDF_DOCUMENT handle = nullptr;
};

// Records when a widget is shown and hidden.
class VisibilityRecorder : public QObject
{
public:
    QList<QEvent::Type> events;

protected:
    bool eventFilter(QObject *, QEvent *p_event) override
    {
        if (p_event->type() == QEvent::Show || p_event->type() == QEvent::Hide)
            events << p_event->type();
        return false;
    }
};

// A document with many names, made once for the suites that close the chooser early.
const QByteArray &manyNamesPdf()
{
    static const QByteArray pdf = ZoTestNamedDests::namedDestinationsPdf(ManyNames, 1000);
    return pdf;
}

// The chooser as the destination editor shows it: the content of a title-bar window whose
// closing signal stops it.
struct ShownChooser
{
    explicit ShownChooser(FPDF_DOCUMENT p_document)
    {
        window = new ZoCustomTitlebarWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        chooser = new ZoPDFNamedDestSelectionWidget(window, p_document);
        list = chooser->findChild<QListWidget *>(QStringLiteral("namedDestsListWidget"));
        // Every batch is one insertion into the list's model.
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                         [this](const QModelIndex &, int p_first, int p_last) { batches << p_last - p_first + 1; });
        // Showing and hiding the bar may both fall into one turn of the event loop.
        bar = chooser->findChild<QProgressBar *>();
        barWatcher = std::make_unique<VisibilityRecorder>();
        bar->installEventFilter(barWatcher.get());
        window->setContentWidget(chooser);
        QObject::connect(window.data(), &ZoResizeableTitlebarlessWindow::sClosing, chooser.data(),
                         &ZoPDFNamedDestSelectionWidget::onCustomTitlebarWindowWindowClosing);
        window->show();
    }
    ~ShownChooser() { delete window.data(); }

    // The progress bar was shown and then hidden again: the whole list has arrived.
    bool filled() const { return barWatcher->events == QList<QEvent::Type>{QEvent::Show, QEvent::Hide}; }
    QPushButton *button(const char *p_name) const { return chooser->findChild<QPushButton *>(QLatin1String(p_name)); }

    QPointer<ZoCustomTitlebarWindow> window;
    QPointer<ZoPDFNamedDestSelectionWidget> chooser;
    QListWidget *list = nullptr;
    QProgressBar *bar = nullptr;
    QList<int> batches;
    std::unique_ptr<VisibilityRecorder> barWatcher;
};

} // namespace

class TstZoPDFNamedDestSelectionWidget : public QObject
{
    Q_OBJECT

private slots:
    void batches_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("batches");
        QTest::newRow("no names") << 0 << QList<int>();
        QTest::newRow("exactly one batch") << 2000 << QList<int>{2000};
        QTest::newRow("two full batches and the rest") << 4500 << QList<int>{2000, 2000, 500};
    }
    void batches()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, batches);
        LoadedDocument document(ZoTestNamedDests::namedDestinationsPdf(count));
        QVERIFY(document.get());
        ShownChooser shown(document.get());
        // The hint and the bar show while the list fills and go once it is complete.
        QTRY_VERIFY_WITH_TIMEOUT(shown.filled(), 60000);
        QVERIFY(!shown.chooser->findChild<QLabel *>(QStringLiteral("progressHintLabel"))->isVisibleTo(shown.chooser));
        QCOMPARE(shown.batches, batches);
        QCOMPARE(shown.list->count(), count);
        for (int index : {0, count / 2, count - 1}) {
            if (index >= 0 && index < count)
                QCOMPARE(shown.list->item(index)->text(), ZoTestNamedDests::nameOf(index));
        }
        // A list that takes the focus after its names arrived makes its first name current
        // (Qt does so for keyboard users); whether that came first depends on when the
        // window was activated. Either way the button follows the current name.
        QCOMPARE(shown.button("selectButton")->isEnabled(), shown.list->currentItem() != nullptr);
    }

    // A close while the list fills stops it: nothing is added afterwards, and the close does
    // not wait for the rest of the list to be added.
    void closingWhileFilling()
    {
        const int count = ManyNames;
        LoadedDocument document(manyNamesPdf());
        QVERIFY(document.get());
        ShownChooser shown(document.get());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.batches.isEmpty(), 60000);
        QVERIFY(shown.window->close());
        QVERIFY(!shown.window || !shown.window->isVisible());
        const int shownAtClose = shown.list ? shown.list->count() : 0;
        QTRY_VERIFY(!shown.window);
        // Deliveries still queued at the close were dropped with the chooser.
        QCoreApplication::processEvents();
        QVERIFY(!shown.chooser);
        QVERIFY(shownAtClose < count);
        int sum = 0;
        for (int batch : shown.batches)
            sum += batch;
        QCOMPARE(sum, shownAtClose);
    }

    void pickingAName_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("picked");
        QTest::newRow("select") << "select" << true;
        QTest::newRow("double click") << "double click" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("title bar close") << "close" << false;
        QTest::newRow("double click, nothing current") << "double click without current" << false;
    }
    void pickingAName()
    {
        QFETCH(QString, how);
        QFETCH(bool, picked);
        LoadedDocument document(ZoTestNamedDests::namedDestinationsPdf(10));
        ShownChooser shown(document.get());
        QSignalSpy requests(shown.chooser.data(), &ZoPDFNamedDestSelectionWidget::sSelectRequest);
        QTRY_COMPARE(shown.list->count(), 10);
        if (how != QLatin1String("double click without current")) {
            shown.list->setCurrentRow(7);
            QVERIFY(shown.button("selectButton")->isEnabled());
        }
        if (how == QLatin1String("select")) {
            shown.button("selectButton")->click();
        } else if (how.startsWith(QLatin1String("double click"))) {
            QListWidgetItem *item = shown.list->item(3);
            const QPoint at = shown.list->visualItemRect(item).center();
            QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            if (how == QLatin1String("double click without current")) {
                shown.list->setCurrentItem(nullptr);
                QVERIFY(!shown.button("selectButton")->isEnabled());
                emit shown.list->itemDoubleClicked(item);
            } else {
                QTest::mouseDClick(shown.list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
        } else if (how == QLatin1String("cancel")) {
            shown.button("cancelButton")->click();
        } else {
            shown.window->close();
        }
        if (!picked) {
            QCOMPARE(requests.count(), 0);
            if (how == QLatin1String("double click without current"))
                QVERIFY(shown.window->isVisible());
            else
                QTRY_VERIFY(!shown.window);
            return;
        }
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), ZoTestNamedDests::nameOf(how == QLatin1String("select") ? 7 : 3));
        QTRY_VERIFY(!shown.window);
    }

    // A name whose value is no destination reads as empty; it is listed and can be chosen.
    void emptyNameIsListedAndChosen()
    {
        ZoTestPdfBuilder builder;
        const QByteArray page = ZoTestPdfBuilder::ref(builder.addPage());
        builder.setCatalogEntries("/Names << /Dests << /Names [(a) [" + page + " /Fit] (bad) 42 (c) [" + page +
                                  " /Fit]] >> >>");
        LoadedDocument document(builder.build());
        ShownChooser shown(document.get());
        QSignalSpy requests(shown.chooser.data(), &ZoPDFNamedDestSelectionWidget::sSelectRequest);
        QTRY_COMPARE(shown.list->count(), 3);
        QCOMPARE(shown.list->item(1)->text(), QString());
        shown.list->setCurrentRow(1);
        shown.button("selectButton")->click();
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), QString());
    }

    // The destination editor opens the chooser from its browse button, modal over its window,
    // and takes the chosen name, whose destination the page fields then show.
    void editorBrowsesAndTakesTheName()
    {
        LoadedDocument document(ZoTestNamedDests::namedDestinationsPdf(10));
        QWidget top;
        auto *editor = new ZoPDFDestinationEditWidget(&top);
        top.show();
        auto *browse = editor->findChild<QPushButton *>(QStringLiteral("destNameBrowseButton"));
        editor->setDestinationKind(ZoPDFDestinationEditWidget::KindNamed);
        QVERIFY(!browse->isEnabled());
        editor->setDocument(document.get());
        QVERIFY(browse->isEnabled());
        browse->click();
        ZoPDFNamedDestSelectionWidget *chooser = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(widget)) {
                if (window->isVisible())
                    chooser = window->findChild<ZoPDFNamedDestSelectionWidget *>();
            }
        }
        QVERIFY(chooser);
        QCOMPARE(chooser->window()->windowTitle(), QStringLiteral("Select named destination"));
        QCOMPARE(chooser->window()->windowModality(), Qt::ApplicationModal);
        auto *list = chooser->findChild<QListWidget *>();
        QTRY_COMPARE(list->count(), 10);
        list->setCurrentRow(5);
        QPointer<ZoPDFNamedDestSelectionWidget> guard(chooser);
        chooser->findChild<QPushButton *>(QStringLiteral("selectButton"))->click();
        QCOMPARE(editor->namedDestination(), ZoTestNamedDests::nameOf(5));
        // Destination 5 leads to the second page, fitting its width at 5.
        QCOMPARE(editor->findChild<QSpinBox *>(QStringLiteral("pageSpinBox"))->value(), 2);
        QTRY_VERIFY(!guard);
        editor->setDocument(nullptr);
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFNamedDestSelectionWidget, ZoPdfTest::EngineScope)
#include "tst_zopdfnameddestselectionwidget.moc"
