// Fixtures of the comment pop-up suites: a generated page of comments with pop-ups (a note
// with three lines of plain text and two replies, a square with rich text), a view of it with
// the program's pop-up manager, a log of the change reports that reach the interaction
// manager, and mouse input sent through the single view.
#pragma once

#include "comments/zopdfcommentpopup.h"
#include "comments/zopdfcommentpopupmanager.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfchangereport.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfinteractionmanagerinterface.h"

#include <QApplication>
#include <QMouseEvent>

namespace ZoCommentTest {

using Graph = ZoPDFDocSingleViewTransformGraph;

// Object numbers of the fixture's annotations.
struct Objects
{
    int note = 0;
    int notePopup = 0;
    int square = 0;
    int squarePopup = 0;
    int firstReply = 0;
    int firstReplyPopup = 0;
    int secondReply = 0;
    int secondReplyPopup = 0;
};

// The pop-up rectangles in page space: 150 x 120 each, apart from each other.
const QRectF NotePopupRect(QPointF(100.0, 560.0), QPointF(250.0, 680.0));
const QRectF SquarePopupRect(QPointF(380.0, 400.0), QPointF(530.0, 520.0));
const QString NoteText = QStringLiteral("line one\nline two\nline three");

inline QByteArray rectEntry(const QRectF &p_rect)
{
    return QStringLiteral("/Rect [%1 %2 %3 %4]")
        .arg(p_rect.left())
        .arg(p_rect.top())
        .arg(p_rect.right())
        .arg(p_rect.bottom())
        .toLatin1();
}

// One letter page. p_squareRichText is the square comment's RC.
inline QByteArray commentsPdf(Objects *p_objects,
                              const QString &p_squareRichText = QStringLiteral("<body><p>rich <b>bold</b></p></body>"))
{
    ZoTestPdfBuilder builder;
    Objects o;
    o.note = builder.reserveObject();
    o.notePopup = builder.reserveObject();
    o.square = builder.reserveObject();
    o.squarePopup = builder.reserveObject();
    o.firstReply = builder.reserveObject();
    o.firstReplyPopup = builder.reserveObject();
    o.secondReply = builder.reserveObject();
    o.secondReplyPopup = builder.reserveObject();
    const auto ref = &ZoTestPdfBuilder::ref;
    builder.setObject(o.note, "<< /Type /Annot /Subtype /Text /Rect [50 700 70 720] /Name /Key /T (Ann) /Subj (Sticky)"
                              " /M (D:20240102030405+01'00') /C [1 0.8 0] /Contents " +
                                  ZoTestPdfBuilder::textString(NoteText) + " /Popup " + ref(o.notePopup) + " >>");
    builder.setObject(o.notePopup, "<< /Type /Annot /Subtype /Popup " + rectEntry(NotePopupRect) +
                                       " /Open true /Parent " + ref(o.note) + " >>");
    builder.setObject(o.square, "<< /Type /Annot /Subtype /Square /Rect [300 600 360 660] /C [0 0 1] /T (Bob) /RC " +
                                    ZoTestPdfBuilder::textString(p_squareRichText) + " /Popup " + ref(o.squarePopup) +
                                    " >>");
    builder.setObject(o.squarePopup, "<< /Type /Annot /Subtype /Popup " + rectEntry(SquarePopupRect) +
                                         " /Open true /Parent " + ref(o.square) + " >>");
    builder.setObject(o.firstReply, "<< /Type /Annot /Subtype /Text /Rect [50 650 70 670] /RT /R /IRT " + ref(o.note) +
                                        " /T (Cy) /Contents (first reply) /M (D:20240101000000Z) /Popup " +
                                        ref(o.firstReplyPopup) + " >>");
    builder.setObject(o.firstReplyPopup, "<< /Type /Annot /Subtype /Popup /Rect [100 300 250 420] /Open true /Parent " +
                                             ref(o.firstReply) + " >>");
    builder.setObject(o.secondReply, "<< /Type /Annot /Subtype /Text /Rect [50 600 70 620] /RT /R /IRT " + ref(o.note) +
                                         " /T (Di) /Contents (second reply) /Popup " + ref(o.secondReplyPopup) + " >>");
    builder.setObject(o.secondReplyPopup, "<< /Type /Annot /Subtype /Popup /Rect [300 150 450 270] /Open true "
                                          "/Parent " +
                                              ref(o.secondReply) + " >>");
    QByteArray annots;
    for (int number : {o.note, o.notePopup, o.square, o.squarePopup, o.firstReply, o.firstReplyPopup, o.secondReply,
                       o.secondReplyPopup})
        annots += ref(number) + ' ';
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + annots + ']');
    if (p_objects)
        *p_objects = o;
    return builder.build();
}

// Every report that reaches the interaction manager: "source kind/change kind".
class ReportLog : public ZoPDFInteractionManagerInterface
{
public:
    void onChangeReport(const ZoPDFChangeReport &p_report) override
    {
        entries << QStringLiteral("%1/%2").arg(p_report.source().kind()).arg(p_report.changeKind());
        QList<FPDF_ZOANNOTATION> named;
        for (const ZoReportEntity *entity : p_report.entities()) {
            if (const auto *annotation = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity))
                named << annotation->annotation();
        }
        annotations << named;
    }
    // The reports the pop-up manager sent, by change kind.
    int fromPopups(int p_changeKind) const
    {
        return entries.count(
            QStringLiteral("%1/%2").arg(ZoPDFChangeReportSource::CommentPopupManager).arg(p_changeKind));
    }

    QStringList entries;
    QList<QList<FPDF_ZOANNOTATION>> annotations;
};

inline QPointF toView(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint)
{
    int page = 0;
    return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page, false);
}

// Sends a mouse event through the single view, as the window system would; whether it was
// taken.
inline bool send(ZoPDFDocumentSingleView *p_view, QEvent::Type p_type, const QPointF &p_at,
                 Qt::MouseButton p_button = Qt::LeftButton, Qt::MouseButtons p_held = Qt::NoButton)
{
    if (p_type == QEvent::MouseButtonPress)
        p_held |= p_button;
    const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : p_button;
    QMouseEvent event(p_type, p_at, p_view->mapToGlobal(p_at.toPoint()), button, p_held, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(p_view, &event);
    return event.isAccepted();
}

// A left-button drag from p_from by p_delta.
inline void drag(ZoPDFDocumentSingleView *p_view, const QPointF &p_from, const QPointF &p_delta)
{
    send(p_view, QEvent::MouseButtonPress, p_from);
    send(p_view, QEvent::MouseMove, p_from + p_delta / 2, Qt::NoButton, Qt::LeftButton);
    send(p_view, QEvent::MouseMove, p_from + p_delta, Qt::NoButton, Qt::LeftButton);
    send(p_view, QEvent::MouseButtonRelease, p_from + p_delta);
}

inline QRectF normalisedRect(FPDF_ZOANNOTATION p_annotation)
{
    FS_RECTF rect{};
    FPDFZoAnnot_GetRect(p_annotation, &rect);
    return QRectF(QPointF(rect.left, rect.bottom), QPointF(rect.right, rect.top)).normalized();
}

// The fixture with the pop-up manager and the report log installed.
struct PopupFixture
{
    explicit PopupFixture(const QByteArray &p_pdf, const QSize &p_size = QSize(900, 1100)) : view(p_pdf, p_size)
    {
        log = new ReportLog();
        if (view.documentView)
            view.documentView->setInteractionManager(log);
        manager = view.documentView ? dynamic_cast<ZoPDFCommentPopupManager *>(view.documentView->commentPopupManager())
                                    : nullptr;
    }

    bool isReady() const { return view.isLoaded() && manager; }
    FPDF_DOCUMENT engineDocument() const { return view.view->pdfDocument()->engineDocument(); }
    // The annotation handle of object p_number on page 0.
    FPDF_ZOANNOTATION annotation(int p_number) const
    {
        FPDF_DOCUMENT document = engineDocument();
        const int count = FPDFZoAnnot_Count(document, 0);
        QList<FPDF_ZOANNOTATION> all;
        for (int i = 0; i < count; ++i)
            all << FPDFZoAnnot_Get(document, 0, i);
        // The fixture lists its annotations in object order.
        return p_number - 3 >= 0 && p_number - 3 < all.size() ? all.at(p_number - 3) : nullptr;
    }
    ZoPDFCommentPopup *popup(int p_popupNumber) const { return manager->findPopup(annotation(p_popupNumber), 0); }
    // Paints the view, as a paint event would: the pop-ups take their geometry.
    void paint() const { view.view->grab(); }
    QRectF body(int p_popupNumber) const { return popup(p_popupNumber)->rectangles(view.view).body(); }

    ZoViewTest::ViewFixture view;
    ReportLog *log = nullptr;
    ZoPDFCommentPopupManager *manager = nullptr;
};

} // namespace ZoCommentTest
