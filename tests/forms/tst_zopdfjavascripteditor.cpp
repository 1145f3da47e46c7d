// The JavaScript editor under a real X server: the script comes back only through OK after an
// edit, the gutter grows with the line count, keywords are coloured apart from names, and
// long lines scroll instead of wrapping.
#include "forms/editors/qcodeeditor.h"
#include "forms/editors/qlinenumberarea.h"
#include "forms/editors/zopdfjavascriptcodeeditwidget.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestmain.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using EditorAction = std::function<void(ZoCustomTitlebarWindow *, ZoPDFJavaScriptCodeEditWidget *)>;

// Runs the editor on p_text; once its window shows, p_act does what a user would.
bool runEditor(QString &p_text, const EditorAction &p_act)
{
    bool acted = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<ZoCustomTitlebarWindow *>(widget);
            auto *content = window ? qobject_cast<ZoPDFJavaScriptCodeEditWidget *>(window->contentWidget()) : nullptr;
            if (!acted && content && window->isVisible()) {
                acted = true;
                p_act(window, content);
            }
        }
    });
    timer.start();
    bool cancelled = false;
    execJavaScriptEditor(nullptr, p_text, cancelled);
    return cancelled;
}

QPushButton *button(QWidget *p_parent, const char *p_name)
{
    return p_parent->findChild<QPushButton *>(QLatin1String(p_name));
}

// The pixel of the rectangle that differs most from the background: the colour its text is
// drawn in.
QRgb inkOf(const QImage &p_image, const QRect &p_rect, QRgb p_background)
{
    QRgb ink = p_background;
    int most = -1;
    for (int y = p_rect.top(); y <= p_rect.bottom(); ++y) {
        for (int x = p_rect.left(); x <= p_rect.right(); ++x) {
            const QRgb pixel = p_image.pixel(x, y);
            const int difference = qAbs(qRed(pixel) - qRed(p_background)) + qAbs(qGreen(pixel) - qGreen(p_background)) +
                                   qAbs(qBlue(pixel) - qBlue(p_background));
            if (difference > most) {
                most = difference;
                ink = pixel;
            }
        }
    }
    return ink;
}

// The rectangle the characters p_first to p_last (exclusive) take in the viewport.
QRect charactersRect(QCodeEditor *p_editor, int p_first, int p_last)
{
    QTextCursor cursor(p_editor->document());
    cursor.setPosition(p_first);
    const QRect start = p_editor->cursorRect(cursor);
    cursor.setPosition(p_last);
    const QRect end = p_editor->cursorRect(cursor);
    return QRect(QPoint(start.left() + 1, start.top()), QPoint(end.left() - 1, end.bottom()));
}

} // namespace

class TstZoPDFJavaScriptEditor : public QObject
{
    Q_OBJECT

private slots:
    // How the window closes, and whether the caller gets the text back.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("result");
        const QString script = QStringLiteral("app.alert('hi');");
        QTest::newRow("OK after an edit") << "edit, ok" << false << script + QStringLiteral("\n// done");
        QTest::newRow("OK with everything deleted") << "delete, ok" << false << QString();
        QTest::newRow("Cancel after an edit") << "edit, cancel" << true << script;
        QTest::newRow("title bar's close after an edit") << "edit, close" << true << script;
        QTest::newRow("OK without an edit does nothing") << "ok, cancel" << true << script;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, cancelled);
        QFETCH(QString, result);
        QString text = QStringLiteral("app.alert('hi');");
        bool okEnabledAtFirst = true;
        bool suspended = false;
        QSize openedSize;
        bool stayedOpen = true;
        const bool wasCancelled =
            runEditor(text, [&](ZoCustomTitlebarWindow *p_window, ZoPDFJavaScriptCodeEditWidget *p_content) {
                okEnabledAtFirst = button(p_content, "okButton")->isEnabled();
                suspended = ZoPDFLibrary::instance()->isScriptPumpSuspended() &&
                            ZoPDFLibrary::instance()->isRenderingSuspended();
                openedSize = p_content->size();
                QCodeEditor *editor = p_content->codeEditor();
                if (how.startsWith(QLatin1String("edit"))) {
                    editor->moveCursor(QTextCursor::End);
                    QTest::keyClick(editor, Qt::Key_Return);
                    QTest::keyClicks(editor, QStringLiteral("// done"));
                } else if (how.startsWith(QLatin1String("delete"))) {
                    editor->selectAll();
                    QTest::keyClick(editor, Qt::Key_Delete);
                }
                if (how.endsWith(QLatin1String("ok")))
                    button(p_content, "okButton")->click();
                if (how == QLatin1String("ok, cancel")) {
                    button(p_content, "okButton")->click();
                    stayedOpen = p_window->isVisible();
                }
                if (how.endsWith(QLatin1String("cancel")))
                    button(p_content, "cancelButton")->click();
                if (how.endsWith(QLatin1String("close")))
                    button(p_window->titleBar(), "closeButton")->click();
            });
        QVERIFY(!okEnabledAtFirst);
        QVERIFY(stayedOpen);
        QVERIFY(suspended);
        QVERIFY(!ZoPDFLibrary::instance()->isScriptPumpSuspended());
        QVERIFY(openedSize.width() >= 800 && openedSize.height() >= 600);
        QCOMPARE(wasCancelled, cancelled);
        QCOMPARE(text, result);
    }

    void windowLooks()
    {
        QString text = QStringLiteral("var x;");
        QString title;
        bool maximizable = false;
        Qt::WindowModality modality = Qt::NonModal;
        QSize minimumLater;
        runEditor(text, [&](ZoCustomTitlebarWindow *p_window, ZoPDFJavaScriptCodeEditWidget *p_content) {
            title = p_window->windowTitle();
            maximizable = p_window->canMaximize();
            modality = p_window->windowModality();
            // The larger minimum holds only until the first show has been handled.
            QTimer::singleShot(100, p_window, [&minimumLater, p_content, p_window] {
                minimumLater = p_content->minimumSize();
                p_window->close();
            });
        });
        QCOMPARE(title, QStringLiteral("JavaScript Editor"));
        QVERIFY(maximizable);
        QCOMPARE(modality, Qt::ApplicationModal);
        QCOMPARE(minimumLater, QSize(0, 0));
        QCOMPARE(text, QStringLiteral("var x;"));
    }

    // One digit's width more at the tenth line; an empty script still has room for one.
    void gutterGrowsAtTheTenthLine()
    {
        QCodeEditor editor;
        const int digit = editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
        const int empty = editor.lineNumberAreaWidth();
        editor.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
        QCOMPARE(editor.blockCount(), 9);
        QCOMPARE(editor.lineNumberAreaWidth(), empty);
        editor.appendPlainText(QStringLiteral("10"));
        QCOMPARE(editor.lineNumberAreaWidth(), empty + digit);
        QCOMPARE(editor.lineNumberArea()->sizeHint().width(), empty + digit);
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_COMPARE(editor.lineNumberArea()->width(), empty + digit);
        QCOMPARE(editor.viewport()->x() - editor.contentsRect().x(), empty + digit);
    }

    // Drawn on screen: the keyword in another colour than the name after it, the current line
    // underlaid, and a long line on one line with a scroll bar.
    void drawnText()
    {
        const QString longLine = QStringLiteral("var s = '") + QString(400, QLatin1Char('x')) + QStringLiteral("';");
        ZoPDFJavaScriptCodeEditWidget content(nullptr, QStringLiteral("return identifier;\n") + longLine);
        content.resize(800, 600);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        QCodeEditor *editor = content.codeEditor();
        // The colouring comes a turn of the event loop after the text.
        QTRY_VERIFY(!editor->document()->firstBlock().layout()->formats().isEmpty());
        const QImage shot = editor->viewport()->grab().toImage();
        const QRgb background = editor->palette().color(QPalette::Base).rgb();
        const QRgb keyword = inkOf(shot, charactersRect(editor, 0, 6), background);
        const QRgb name = inkOf(shot, charactersRect(editor, 7, 17), background);
        QVERIFY2(keyword != background && name != background, "the text is drawn");
        const int difference = qAbs(qRed(keyword) - qRed(name)) + qAbs(qGreen(keyword) - qGreen(name)) +
                               qAbs(qBlue(keyword) - qBlue(name));
        QVERIFY2(difference > 60,
                 qPrintable(QStringLiteral("keyword %1, name %2").arg(QColor(keyword).name(), QColor(name).name())));
        // The current line (the first, where the cursor is) is underlaid over the whole width.
        QCOMPARE(QColor(shot.pixel(shot.width() - 5, editor->cursorRect().center().y())), QColor(255, 238, 201));

        QCOMPARE(editor->document()->lastBlock().layout()->lineCount(), 1);
        QVERIFY(editor->horizontalScrollBar()->maximum() > 0);
        QVERIFY(editor->horizontalScrollBar()->isVisible());
    }
};

ZO_TEST_MAIN(TstZoPDFJavaScriptEditor)
#include "tst_zopdfjavascripteditor.moc"
