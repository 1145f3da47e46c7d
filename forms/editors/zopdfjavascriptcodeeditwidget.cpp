// The JavaScript editor and its modal window.
#include "forms/editors/zopdfjavascriptcodeeditwidget.h"

#include "app/zoiconloader.h"
#include "forms/editors/qcodeeditor.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/Repository>
#include <KSyntaxHighlighting/SyntaxHighlighter>
#include <KSyntaxHighlighting/Theme>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One fixed theme on a light background whose keywords are coloured, not only bold.
const QString themeName = QStringLiteral("GitHub Light");

// The library's syntax definitions and themes, read once; highlighters refer to it for as
// long as they live, so it is never freed.
KSyntaxHighlighting::Repository &syntaxRepository()
{
    static auto *repository = new KSyntaxHighlighting::Repository;
    return *repository;
}

void attachJavaScriptHighlighter(QTextDocument *p_document)
{
    KSyntaxHighlighting::Repository &repository = syntaxRepository();
    // Owned by the document.
    auto *highlighter = new KSyntaxHighlighting::SyntaxHighlighter(p_document);
    KSyntaxHighlighting::Theme theme = repository.theme(themeName);
    if (!theme.isValid())
        theme = repository.defaultTheme(KSyntaxHighlighting::Repository::LightTheme);
    highlighter->setTheme(theme);
    highlighter->setDefinition(repository.definitionForName(QStringLiteral("JavaScript")));
}

} // namespace

ZoPDFJavaScriptCodeEditWidget::ZoPDFJavaScriptCodeEditWidget(QWidget *p_parent, const QString &p_text)
    : QWidget(p_parent)
{
    setMinimumSize(800, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    editor = new QCodeEditor(this);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    attachJavaScriptHighlighter(editor->document());
    editor->document()->setPlainText(p_text);
    // The script opens at its start, not scrolled to its end.
    editor->moveCursor(QTextCursor::Start);
    layout->addWidget(editor);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setEnabled(false);
    okButton->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
    okButton->setIconSize(QSize(24, 24));
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    cancelButton->setIconSize(QSize(24, 24));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // Connected after the text is in, so that only the user's first change enables OK. The
    // highlighter's colouring, which comes later, announces a change of the document too; it
    // changes no character, and so enables nothing.
    const QString loaded = editor->toPlainText();
    connect(editor, &QPlainTextEdit::textChanged, okButton, [this, loaded] {
        if (!okButton->isEnabled() && editor->toPlainText() != loaded)
            okButton->setEnabled(true);
    });
    connect(okButton, &QPushButton::clicked, this, [this] {
        cancelled = false;
        closeEditor();
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        cancelled = true;
        closeEditor();
    });
}

void ZoPDFJavaScriptCodeEditWidget::closeEditor()
{
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
    else
        close();
}

void ZoPDFJavaScriptCodeEditWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    if (p_event->spontaneous() || firstShown)
        return;
    firstShown = true;
    QTimer::singleShot(0, this, &ZoPDFJavaScriptCodeEditWidget::onFirstShown);
}

void ZoPDFJavaScriptCodeEditWidget::onFirstShown()
{
    // The window opened at least 800 x 600; from now on the user may make it smaller.
    setMinimumSize(0, 0);
}

void execJavaScriptEditor(QWidget *p_parent, QString &p_text, bool &p_cancelled)
{
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;

    QPointer<ZoCustomTitlebarWindow> window(new ZoCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr));
    QPointer<ZoPDFJavaScriptCodeEditWidget> content(new ZoPDFJavaScriptCodeEditWidget(window, p_text));
    window->setContentWidget(content);
    window->setWindowTitle(QCoreApplication::translate("ZoPDFJavaScriptCodeEditWidget", "JavaScript Editor"));
    window->setMaximizeButtonVisible(true);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(true);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    centerOnScreen(window);
    p_cancelled = true;

    QEventLoop loop;
    QObject::connect(window, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&loop](bool &p_preventClose) {
        p_preventClose = false;
        loop.quit();
    });
    // A window deleted from elsewhere (its parent closed) ends the wait as well.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();

    if (content && !content->isCancelled()) {
        p_cancelled = false;
        p_text = content->codeEditor()->toPlainText();
    }
    delete window.data();
}
