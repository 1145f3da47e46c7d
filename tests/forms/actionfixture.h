// A document of links for the action and field-list suites: it is opened from a file, each
// link's action replaced the way the properties panels do it (old action aside, a new empty
// one written, the old one removed), saved, and read back with mutool.
#pragma once

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "forms/actions/zopdfaction.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ZoActionTest {

class LinkDocument
{
public:
    // p_actions: the `A` entry of one link each (PDF text), in annotation order; the link of
    // entry i is object linkObject(i). p_objects are added after the links. The first page
    // (object 3) lists the links, then p_moreAnnots; p_morePages are listed after it.
    LinkDocument(const QList<QByteArray> &p_actions, const QList<QByteArray> &p_objects = {},
                 const QByteArray &p_catalogEntries = QByteArray(), const QByteArray &p_moreAnnots = QByteArray(),
                 const QList<int> &p_morePages = {})
    {
        ZoTestPdfBuilder builder;
        const int page = builder.reserveObject();
        QByteArray annots;
        for (const QByteArray &action : p_actions) {
            const int link = builder.addObject("<< /Type /Annot /Subtype /Link /Rect [10 10 60 60] /A " + action + " >>");
            links.append(link);
            annots += ZoTestPdfBuilder::ref(link) + " ";
        }
        for (const QByteArray &object : p_objects)
            builder.addObject(object);
        builder.setObject(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots +
                                    p_moreAnnots + "] >>");
        builder.addKidReference(page);
        for (int more : p_morePages)
            builder.addKidReference(more);
        builder.setCatalogEntries(p_catalogEntries);
        path = dir.filePath(QStringLiteral("links.pdf"));
        builder.writeTo(path);
        document.reset(new ZoPDFDocument(path, QString(), nullptr));
    }

    bool isLoaded() const { return document->loadStatus() == 0; }
    FPDF_DOCUMENT engine() const { return document->engineDocument(); }
    int linkObject(int p_index) const { return links.at(p_index); }

    FPDF_LINK link(int p_index) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_GetLink(FPDFZoAnnot_Get(engine(), 0, p_index));
    }
    FPDF_ACTION action(int p_index) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFLink_GetAction(link(p_index));
    }

    // A wrapper of link p_index's action, read with p_form.
    std::unique_ptr<ZoPDFAction> read(int p_index, FPDF_FORMHANDLE p_form = nullptr) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return std::unique_ptr<ZoPDFAction>(ZoPDFAction::create(engine(), p_form, action(p_index)));
    }

    // Writes the wrapper as link p_index's new action, as the properties panels apply an edit.
    void apply(int p_index, const ZoPDFAction &p_action) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        auto *item = reinterpret_cast<FPDF_BOOKMARK>(link(p_index));
        QVERIFY(FPDFBookmark_BackUpAction(item));
        QVERIFY(FPDFBookmark_CreateAction(item));
        p_action.writeTo(engine(), action(p_index));
        QVERIFY(FPDFBookmark_RemoveActionBackup(item));
    }

    // Saves a copy and returns what `mutool show -g` prints for the path (an object number,
    // then keys); empty when saving or mutool fails.
    QByteArray savedObject(const QByteArray &p_path)
    {
        const QString saved = dir.filePath(QStringLiteral("saved%1.pdf").arg(++saves));
        if (document->saveAs(saved, 0, nullptr, true) != ZoPDFDocument::SaveOk)
            return QByteArray();
        lastSaved = saved;
        QByteArray output;
        if (ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), QStringLiteral("-g"), saved,
                                                          QString::fromLatin1(p_path)},
                               &output) != 0)
            return QByteArray();
        return output.trimmed();
    }
    QByteArray linkAction(int p_index) { return savedObject(QByteArray::number(linkObject(p_index)) + "/A"); }
    // What `mutool show -g` prints for the path in the file as it was built.
    QByteArray originalObject(const QByteArray &p_path) const
    {
        QByteArray output;
        ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), QStringLiteral("-g"), path,
                                                      QString::fromLatin1(p_path)},
                           &output);
        return output.trimmed();
    }
    // Whether qpdf finds the last saved file sound.
    bool lastSavedPassesQpdf() const
    {
        QByteArray output;
        return ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), lastSaved}, &output) == 0;
    }

    QTemporaryDir dir;
    QString path;
    QString lastSaved;
    std::unique_ptr<ZoPDFDocument> document;

private:
    QList<int> links;
    int saves = 0;
};

// The compact dictionary text without its `Next` entry (fixtures hold no brackets in strings).
inline QByteArray withoutNext(const QByteArray &p_dict)
{
    const int key = p_dict.indexOf("/Next");
    if (key < 0)
        return p_dict;
    int at = key + 5;
    int depth = 0;
    do {
        if (p_dict.mid(at, 2) == "<<") {
            ++depth;
            at += 2;
        } else if (p_dict.mid(at, 2) == ">>") {
            --depth;
            at += 2;
        } else {
            if (p_dict.at(at) == '[')
                ++depth;
            else if (p_dict.at(at) == ']')
                --depth;
            ++at;
        }
    } while (depth > 0 && at < p_dict.size());
    // A reference "n 0 R" as value.
    if (at == key + 6 && p_dict.at(key + 5) != '[' ) {
        const int end = p_dict.indexOf('R', key);
        at = end + 1;
    }
    return p_dict.left(key) + p_dict.mid(at);
}

// Actions n..n+p_count-1 as indirect objects, each the follower of the one before; the last
// follows p_loopTo when it is not 0.
inline QList<QByteArray> chainObjects(int p_first, int p_count, int p_loopTo = 0)
{
    QList<QByteArray> objects;
    for (int i = 0; i < p_count; ++i) {
        const int next = i + 1 < p_count ? p_first + i + 1 : p_loopTo;
        objects << "<< /S /URI /URI (http://chain/" + QByteArray::number(i) + ")" +
                       (next ? " /Next " + ZoTestPdfBuilder::ref(next) : QByteArray()) + " >>";
    }
    return objects;
}

} // namespace ZoActionTest
