// Stand-ins for the parties the hand tool hands input to (the interaction manager and the
// form layer): each writes what reached it into one shared log and takes what it is told to.
#pragma once

#include "view/zopdfdocumentviewformfieldinterface.h"
#include "view/zopdfinteractionmanagerinterface.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QStringList>
#include <QWheelEvent>

namespace ZoInteractionTest {

// Logs "<prefix>:<name>" for every call and accepts the events whose name is in takes.
struct InputLog
{
    // Both recorders append here, so the order of entries shows which party was reached first.
    QStringList entries;

    // The entry is added whether or not the event is taken. An event that is not taken keeps the
    // accepted flag it came with, and Qt creates events accepted, so a test that checks the flag
    // must clear it before sending. The name is looked up without its prefix.
    void record(const QString &p_prefix, const QString &p_name, QEvent *p_event, const QSet<QString> &p_takes)
    {
        entries << p_prefix + QLatin1Char(':') + p_name;
        if (p_event && p_takes.contains(p_name))
            p_event->accept();
    }
};

// Its entries carry the prefix im, which tells them from those of the form layer with the same
// names.
class RecordingInteractionManager : public ZoPDFInteractionManagerInterface
{
public:
    // The log is borrowed, so it must outlive the recorder.
    explicit RecordingInteractionManager(InputLog *p_log) : log(p_log) {}

    // There is no event to accept, so this is logged directly and takes has no effect on it.
    void clearSelection() override { log->entries << QStringLiteral("im:clearSelection"); }
    void enterEvent(ZoPDFDocumentSingleView *, QEvent *p_event) override { take("enter", p_event); }
    void mousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("press", p_event); }
    void mouseMoveEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("move", p_event); }
    void mouseReleaseEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("release", p_event); }
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("double", p_event); }
    void tabKeyEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override { take("tab", p_event); }
    void keyPressEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override { take("keyPress", p_event); }
    void keyReleaseEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override { take("keyRelease", p_event); }

    // Empty at first, so nothing is accepted. With "press" in it, a press is logged as im:press
    // and accepted, while a move is still only logged.
    QSet<QString> takes;

private:
    void take(const char *p_name, QEvent *p_event)
    {
        log->record(QStringLiteral("im"), QLatin1String(p_name), p_event, takes);
    }

    InputLog *log;
};

// Logs input under the prefix form. The calls that set up or close the layer leave no entry, and
// the queries give fixed answers: an AcroForm, not XFA, with no highlighting.
class RecordingFormLayer : public ZoPDFDocumentViewFormFieldInterface
{
public:
    explicit RecordingFormLayer(InputLog *p_log) : log(p_log) {}

    void setDocument(ZoPDFDocument *) override {}
    void setDocumentView(ZoPDFDocumentView *, bool) override {}
    void prepareClose(bool) override {}
    bool fieldsHighlighted() const override { return false; }
    void setFieldsHighlighted(bool) override {}
    bool isAcroForm() const override { return true; }
    bool isXFA() const override { return false; }

    void keyPressEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override { take("keyPress", p_event); }
    void keyReleaseEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override { take("keyRelease", p_event); }
    // Logged as key, apart from keyPress and keyRelease, so a test can tell which of the three key
    // handlers was called.
    void keyEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override { take("key", p_event); }
    void mousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("press", p_event); }
    void mouseReleaseEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("release", p_event); }
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("double", p_event); }
    void mouseMoveEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override { take("move", p_event); }
    void wheelEvent(ZoPDFDocumentSingleView *, QWheelEvent *p_event) override { take("wheel", p_event); }
    // The argument is not logged, so the entry looks the same for either value.
    void killFocus(bool) override { log->entries << QStringLiteral("form:killFocus"); }

    // Separate from the manager's set: the same event name can be taken by one party and passed
    // over by the other.
    QSet<QString> takes;

private:
    void take(const char *p_name, QEvent *p_event)
    {
        log->record(QStringLiteral("form"), QLatin1String(p_name), p_event, takes);
    }

    InputLog *log;
};

} // namespace ZoInteractionTest
