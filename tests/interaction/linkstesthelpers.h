// Fixtures of the interaction manager and link suites: a generated page of links and square
// comments, a multi-selectable stand-in for the comment interactables, a recorder of the change
// reports a document view hands out, and mouse events placed by page-space points.
#pragma once

#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfchangereport.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcommentpopupmanagerinterface.h"

#include "tests/support/zotestsupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>

#include <cmath>
#include <QStringList>

namespace ZoLinksTest {

using Graph = ZoPDFDocSingleViewTransformGraph;

// Page space of page 0, whose top part is what the view shows.
const QRectF DestLinkRect(QPointF(20.0, 700.0), QPointF(120.0, 740.0));
const QRectF ActionLinkRect(QPointF(20.0, 640.0), QPointF(120.0, 680.0));
const QRectF SquareRect(QPointF(20.0, 580.0), QPointF(120.0, 620.0));
const QRectF OtherSquareRect(QPointF(150.0, 580.0), QPointF(250.0, 620.0));
// Annotation indexes on page 0.
enum FixtureAnnotation
{
    DestLink = 0,
    ActionLink = 1,
    Square = 2,
    OtherSquare = 3
};

inline QByteArray rectEntry(const QRectF &p_rect)
{
    return QStringLiteral("/Rect [%1 %2 %3 %4]")
        .arg(p_rect.left())
        .arg(p_rect.top())
        .arg(p_rect.right())
        .arg(p_rect.bottom())
        .toLatin1();
}

// Two pages; page 0 has a link with a destination on page 1, a link with a GoTo action to
// page 1 and two filled square comments (hit anywhere inside), in that order.
inline QByteArray linksPdf()
{
    ZoTestPdfBuilder builder;
    const int destLink = builder.addObject("null");
    const int actionLink = builder.addObject("null");
    const int square = builder.addObject("null");
    const int otherSquare = builder.addObject("null");
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(destLink) + ' '
                    + ZoTestPdfBuilder::ref(actionLink) + ' ' + ZoTestPdfBuilder::ref(square) + ' '
                    + ZoTestPdfBuilder::ref(otherSquare) + ']');
    const int second = builder.addPage("/MediaBox [0 0 612 792]");
    const QByteArray target = '[' + ZoTestPdfBuilder::ref(second) + " /Fit]";
    builder.setObject(destLink, "<< /Type /Annot /Subtype /Link " + rectEntry(DestLinkRect) + " /Border [0 0 0] /Dest "
                                    + target + " >>");
    builder.setObject(actionLink, "<< /Type /Annot /Subtype /Link " + rectEntry(ActionLinkRect)
                                      + " /Border [0 0 0] /A << /S /GoTo /D " + target + " >> >>");
    builder.setObject(square, "<< /Type /Annot /Subtype /Square " + rectEntry(SquareRect) + " /C [1 0 0] /IC [1 1 0] >>");
    builder.setObject(otherSquare,
                      "<< /Type /Annot /Subtype /Square " + rectEntry(OtherSquareRect) + " /C [0 1 0] /IC [1 1 0] >>");
    return builder.build();
}

// Stands in for a comment's interactable: selectable with others, never followed, moved
// freely (it does not bound the move), and logs what it is told.
class StandInComment : public ZoPDFAnnotationInteractable
{
public:
    using ZoPDFAnnotationInteractable::ZoPDFAnnotationInteractable;

    bool isSelectable() const override { return true; }
    bool isMultiSelectable() const override { return true; }
    bool isActivatable(bool) const override { return false; }
    bool isMovable() const override { return true; }
    bool constrainsMove() const override { return false; }
    bool isSelectableInMode(bool) const override { return true; }
    void changeReported(const ZoReportExtraInfos *p_extraInfos) override
    {
        ++changeReports;
        lastExtraInfos = p_extraInfos;
    }

    int changeReports = 0;
    const ZoReportExtraInfos *lastExtraInfos = nullptr;
};

inline void installStandInComments()
{
    ZoPDFInteractableFactory::setMaker(FPDF_ANNOT_SQUARE,
                                       [](ZoPDFDocumentView *p_view, FPDF_ZOANNOTATION p_annotation, int p_page) {
                                           return QSharedPointer<ZoPDFInteractable>(
                                               new StandInComment(p_view, p_annotation, p_page));
                                       });
}

// One change report as a receiver saw it: source, kind, and its annotation entities as
// (annotation, page) pairs.
struct SeenReport
{
    int sourceKind = -1;
    int kind = 0;
    int flags = 0;
    QList<QPair<FPDF_ZOANNOTATION, int>> annotations;
    // Whether each annotation could still be read when the report arrived.
    QList<bool> readable;
    // The changed aspects the report names; -1 without annotation extra infos.
    int aspects = -1;
};

// Takes the place of the comment pop-up manager, which hears every report that is not its own.
class ReportRecorder : public ZoPDFCommentPopupManagerInterface
{
public:
    using ZoPDFCommentPopupManagerInterface::ZoPDFCommentPopupManagerInterface;

    void onChangeReport(const ZoPDFChangeReport &p_report) override
    {
        SeenReport seen;
        seen.sourceKind = p_report.source().kind();
        seen.kind = p_report.changeKind();
        seen.flags = p_report.flags();
        if (const auto *extra = dynamic_cast<const ZoAnnotationReportExtraInfos *>(p_report.extraInfos()))
            seen.aspects = extra->changedAspects();
        for (ZoReportEntity *entity : p_report.entities()) {
            if (auto *annotation = dynamic_cast<ZoFPDFZoAnnotationReportEntity *>(entity)) {
                seen.annotations << qMakePair(annotation->annotation(), annotation->pageIndex());
                QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
                seen.readable << (FPDFZoAnnot_GetSubtype(annotation->annotation()) != FPDF_ANNOT_UNKNOWN);
            }
        }
        reports << seen;
    }

    QList<SeenReport> reports;
};

inline QPointF toView(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint, int p_page = 0)
{
    return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &p_page, false);
}

inline QMouseEvent mouse(ZoPDFDocumentSingleView *p_view, QEvent::Type p_type, const QPointF &p_at,
                         Qt::MouseButton p_button, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier,
                         Qt::MouseButtons p_held = Qt::NoButton)
{
    const Qt::MouseButtons held = p_type == QEvent::MouseButtonPress ? Qt::MouseButtons(p_button) : p_held;
    QMouseEvent event(p_type, p_at, p_view->mapToGlobal(p_at.toPoint()), p_button, held, p_modifiers);
    event.setAccepted(false);
    return event;
}

// Sends the event through the single view and its hand tool, as the window system would.
inline void send(ZoPDFDocumentSingleView *p_view, QEvent::Type p_type, const QPointF &p_at, Qt::MouseButton p_button,
                 Qt::KeyboardModifiers p_modifiers = Qt::NoModifier, Qt::MouseButtons p_held = Qt::NoButton)
{
    QMouseEvent event = mouse(p_view, p_type, p_at, p_button, p_modifiers, p_held);
    QApplication::sendEvent(p_view, &event);
}

inline ZoPDFInteractionManager *managerOf(const ZoViewTest::ViewFixture &p_fixture)
{
    return dynamic_cast<ZoPDFInteractionManager *>(p_fixture.documentView->interactionManager());
}

inline FPDF_ZOANNOTATION annotationAt(const ZoViewTest::ViewFixture &p_fixture, int p_index, int p_page = 0)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return FPDFZoAnnot_Get(p_fixture.view->pdfDocument()->engineDocument(), p_page, p_index);
}

inline QSharedPointer<ZoPDFInteractable> objectOf(const ZoViewTest::ViewFixture &p_fixture, int p_index,
                                                  int p_page = 0)
{
    return managerOf(p_fixture)->factory().create(p_fixture.documentView.get(), annotationAt(p_fixture, p_index, p_page),
                                                  p_page);
}

// One saved annotation as mutool shows it.
struct SavedAnnotation
{
    QByteArray text;
    QVector<double> rect;
    QVector<double> quadPoints;
};

inline QVector<double> numbersAfter(const QByteArray &p_text, const QByteArray &p_key)
{
    QVector<double> numbers;
    const int at = p_text.indexOf('/' + p_key + '[');
    if (at < 0)
        return numbers;
    // The end of the whole array, nested arrays included.
    int end = at + p_key.size() + 2;
    for (int depth = 1; end < p_text.size() && depth > 0; ++end)
        depth += p_text.at(end) == '[' ? 1 : p_text.at(end) == ']' ? -1 : 0;
    --end;
    // Nested arrays (InkList) give their numbers in order.
    QByteArray inside = p_text.mid(at + p_key.size() + 2, end - at - p_key.size() - 2);
    inside.replace('[', ' ').replace(']', ' ');
    for (const QByteArray &number : inside.simplified().split(' ')) {
        if (!number.isEmpty())
            numbers << number.toDouble();
    }
    return numbers;
}

// The annotations of the first page in Annots order, read by mutool from the file.
inline QList<SavedAnnotation> savedAnnotations(const QString &p_path)
{
    QByteArray pages;
    QByteArray objects;
    if (ZoTest::runProgram(QStringLiteral("mutool"), {"show", "-g", p_path, "pages"}, &pages) != 0
        || ZoTest::runProgram(QStringLiteral("mutool"), {"show", "-g", p_path, "grep"}, &objects) != 0)
        return {};
    QHash<int, QByteArray> byNumber;
    for (const QByteArray &line : objects.split('\n')) {
        const QRegularExpressionMatch match = QRegularExpression("^(\\d+) 0 obj ").match(QString::fromLatin1(line));
        if (match.hasMatch())
            byNumber.insert(match.captured(1).toInt(), line);
    }
    const QRegularExpressionMatch page = QRegularExpression("page 1 = (\\d+) 0 R").match(QString::fromLatin1(pages));
    if (!page.hasMatch())
        return {};
    const QByteArray pageText = byNumber.value(page.captured(1).toInt());
    const int annots = pageText.indexOf("/Annots[");
    QList<SavedAnnotation> found;
    if (annots < 0)
        return found;
    const QString refs = QString::fromLatin1(pageText.mid(annots, pageText.indexOf(']', annots) - annots));
    QRegularExpressionMatchIterator it = QRegularExpression("(\\d+) 0 R").globalMatch(refs);
    while (it.hasNext()) {
        SavedAnnotation annotation;
        annotation.text = byNumber.value(it.next().captured(1).toInt());
        annotation.rect = numbersAfter(annotation.text, "Rect");
        annotation.quadPoints = numbersAfter(annotation.text, "QuadPoints");
        found << annotation;
    }
    return found;
}

// Saves a copy and answers whether qpdf finds it sound.
inline bool saveChecked(const ZoViewTest::ViewFixture &p_fixture, const QString &p_path)
{
    if (p_fixture.view->pdfDocument()->saveAs(p_path, 0, nullptr, true) != 0)
        return false;
    QByteArray output;
    return ZoTest::runProgram(QStringLiteral("qpdf"), {"--check", p_path}, &output) == 0;
}

inline double distance(const QPointF &p_a, const QPointF &p_b)
{
    return std::hypot(p_a.x() - p_b.x(), p_a.y() - p_b.y());
}

// Presses on a page point, drags to another with the left button and releases, through the
// view and its hand tool.
inline void drag(ZoPDFDocumentSingleView *p_view, const QPointF &p_from, const QPointF &p_to,
          Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
{
    const QPointF from = toView(p_view, p_from).toPoint();
    const QPointF to = toView(p_view, p_to).toPoint();
    send(p_view, QEvent::MouseButtonPress, from, Qt::LeftButton, p_modifiers);
    send(p_view, QEvent::MouseMove, (from + to) / 2.0, Qt::NoButton, p_modifiers, Qt::LeftButton);
    send(p_view, QEvent::MouseMove, to, Qt::NoButton, p_modifiers, Qt::LeftButton);
    send(p_view, QEvent::MouseButtonRelease, to, Qt::LeftButton, p_modifiers);
}


// Zooms the view so that one page unit is one view pixel: moves by whole pixels are then
// moves by exact page units.
inline bool pixelPerPoint(const ZoViewTest::ViewFixture &p_fixture)
{
    const double scale = toView(p_fixture.view, QPointF(100, 0)).x() - toView(p_fixture.view, QPointF(0, 0)).x();
    p_fixture.view->setZoom(p_fixture.view->zoom() * 100.0 / scale);
    const QPointF unit = toView(p_fixture.view, QPointF(100, 100)) - toView(p_fixture.view, QPointF(0, 0));
    return std::abs(unit.x() - 100.0) < 1e-6 && std::abs(unit.y() + 100.0) < 1e-6;
}

// Drags from a page point by a page-space offset through the view and its hand tool, the
// press on the nearest whole pixel: after pixelPerPoint the offset is kept exactly.
inline void dragBy(ZoPDFDocumentSingleView *p_view, const QPointF &p_from, const QPointF &p_by,
                   Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
{
    const QPointF from = toView(p_view, p_from).toPoint();
    const QPointF to = from + QPointF(p_by.x(), -p_by.y());
    send(p_view, QEvent::MouseButtonPress, from, Qt::LeftButton, p_modifiers);
    send(p_view, QEvent::MouseMove, (from + to) / 2.0, Qt::NoButton, p_modifiers, Qt::LeftButton);
    send(p_view, QEvent::MouseMove, to, Qt::NoButton, p_modifiers, Qt::LeftButton);
    send(p_view, QEvent::MouseButtonRelease, to, Qt::LeftButton, p_modifiers);
}

} // namespace ZoLinksTest
