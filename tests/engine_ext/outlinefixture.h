// Outline fixtures written as text, and the outline read back in the same text through the
// engine's readers, so that a table row states a whole tree with every `Count`.
//
// Form: "*:3{A:1{B},C}" is the outline root with `Count` 3 holding A (`Count` 1, child B)
// and C (no `Count`). Titles are single words; ":n" gives `Count`; "{...}" the children.
#pragma once

#include "engine/fpdf_doc.h"
#include "engine/testing/outline_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ZoOutlineFixture {

struct Node
{
    QString title;
    bool hasCount = false;
    int count = 0;
    QVector<Node> kids;
};

inline bool parseList(const QString &p_text, int *p_at, QVector<Node> *p_nodes);

inline bool parseNode(const QString &p_text, int *p_at, Node *p_node)
{
    int &at = *p_at;
    while (at < p_text.size() && (p_text[at].isLetterOrNumber() || p_text[at] == '*'))
        p_node->title.append(p_text[at++]);
    if (p_node->title.isEmpty())
        return false;
    if (at < p_text.size() && p_text[at] == ':') {
        const int start = ++at;
        if (at < p_text.size() && p_text[at] == '-')
            ++at;
        while (at < p_text.size() && p_text[at].isDigit())
            ++at;
        p_node->hasCount = true;
        p_node->count = p_text.mid(start, at - start).toInt();
    }
    if (at < p_text.size() && p_text[at] == '{') {
        ++at;
        if (!parseList(p_text, p_at, &p_node->kids) || at >= p_text.size() || p_text[at] != '}')
            return false;
        ++at;
    }
    return true;
}

inline bool parseList(const QString &p_text, int *p_at, QVector<Node> *p_nodes)
{
    do {
        if (*p_at < p_text.size() && p_text[*p_at] == ',')
            ++*p_at;
        Node node;
        if (!parseNode(p_text, p_at, &node))
            return false;
        p_nodes->append(node);
    } while (*p_at < p_text.size() && p_text[*p_at] == ',');
    return true;
}

inline Node parse(const QString &p_text)
{
    Node root;
    int at = 0;
    if (!parseNode(p_text, &at, &root) || at != p_text.size())
        qFatal("bad outline fixture: %s", qPrintable(p_text));
    return root;
}

// Writes p_node as object p_number with p_entries, then its children below it.
inline void writeKids(ZoTestPdfBuilder &p_builder, const Node &p_node, int p_number, const QByteArray &p_entries,
                      const QByteArray &p_destination)
{
    QVector<int> numbers;
    for (int i = 0; i < p_node.kids.size(); ++i)
        numbers.append(p_builder.reserveObject());
    QByteArray body = "<< " + p_entries;
    if (p_node.hasCount)
        body += " /Count " + QByteArray::number(p_node.count);
    if (!numbers.isEmpty())
        body += " /First " + ZoTestPdfBuilder::ref(numbers.first()) + " /Last " + ZoTestPdfBuilder::ref(numbers.last());
    p_builder.setObject(p_number, body + " >>");
    for (int i = 0; i < p_node.kids.size(); ++i) {
        QByteArray entries = "/Title (" + p_node.kids[i].title.toLatin1() + ") /Parent " + ZoTestPdfBuilder::ref(p_number);
        if (i > 0)
            entries += " /Prev " + ZoTestPdfBuilder::ref(numbers[i - 1]);
        if (i + 1 < numbers.size())
            entries += " /Next " + ZoTestPdfBuilder::ref(numbers[i + 1]);
        if (!p_destination.isEmpty())
            entries += " /Dest " + p_destination;
        writeKids(p_builder, p_node.kids[i], numbers[i], entries, p_destination);
    }
}

// A one-page document with the outline p_outline (no outline for an empty text) and the
// extra catalog entries; every item leads to the page.
inline QByteArray document(const QString &p_outline, const QByteArray &p_catalogEntries = QByteArray())
{
    ZoTestPdfBuilder builder;
    const int page = builder.addPage();
    QByteArray catalog = p_catalogEntries;
    if (!p_outline.isEmpty()) {
        const int root = builder.reserveObject();
        writeKids(builder, parse(p_outline), root, "/Type /Outlines", "[" + ZoTestPdfBuilder::ref(page) + " /Fit]");
        catalog += " /Outlines " + ZoTestPdfBuilder::ref(root);
    }
    builder.setCatalogEntries(catalog);
    return builder.build();
}

inline QString objectText(void *p_object, const char *p_key)
{
    const unsigned long needed = ZoEngineTesting_ObjectText(p_object, p_key, nullptr, 0);
    if (needed == 0)
        return QString();
    QByteArray text(static_cast<int>(needed), '\0');
    ZoEngineTesting_ObjectText(p_object, p_key, text.data(), needed);
    return QString::fromLatin1(text.constData());
}

inline QString reference(void *p_object)
{
    const int number = ZoEngineTesting_ObjectNumber(p_object);
    return number ? QStringLiteral("%1 0 R").arg(number) : QStringLiteral("<direct>");
}

inline QString title(FPDF_BOOKMARK p_bookmark)
{
    const unsigned long needed = FPDFBookmark_GetTitle(p_bookmark, nullptr, 0);
    if (needed < 2)
        return QString();
    QByteArray buffer(static_cast<int>(needed), '\0');
    FPDFBookmark_GetTitle(p_bookmark, buffer.data(), needed);
    return ZoEngineTest::fromUtf16Le(buffer.left(buffer.size() - 2));
}

// The children of p_bookmark (the top level for null), stopping at the first repeat.
inline QVector<FPDF_BOOKMARK> children(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    QVector<FPDF_BOOKMARK> kids;
    QSet<FPDF_BOOKMARK> seen;
    for (FPDF_BOOKMARK child = FPDFBookmark_GetFirstChild(p_document, p_bookmark); child && !seen.contains(child);
         child = FPDFBookmark_GetNextSibling(p_document, child)) {
        seen.insert(child);
        kids.append(child);
    }
    return kids;
}

inline QString dumpItem(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, void *p_object, QSet<void *> *p_seen)
{
    QString text = p_bookmark ? title(p_bookmark) : QStringLiteral("*");
    const QString count = objectText(p_object, "Count");
    if (!count.isEmpty())
        text += ":" + count;
    if (p_seen->contains(p_object))
        return text + "!";
    p_seen->insert(p_object);
    QStringList kids;
    for (FPDF_BOOKMARK child : children(p_document, p_bookmark))
        kids.append(dumpItem(p_document, child, child, p_seen));
    if (!kids.isEmpty())
        text += "{" + kids.join(',') + "}";
    return text;
}

// The outline in fixture form, read through the engine's readers; empty without outline.
inline QString dump(FPDF_DOCUMENT p_document)
{
    void *root = ZoEngineTesting_Lookup(p_document, "Root/Outlines");
    if (!root)
        return QString();
    QSet<void *> seen;
    return dumpItem(p_document, nullptr, root, &seen);
}

// The first item titled p_title, depth first; null when there is none.
inline FPDF_BOOKMARK find(FPDF_DOCUMENT p_document, const QString &p_title, FPDF_BOOKMARK p_under = nullptr)
{
    for (FPDF_BOOKMARK child : children(p_document, p_under)) {
        if (title(child) == p_title)
            return child;
        if (FPDF_BOOKMARK found = find(p_document, p_title, child))
            return found;
    }
    return nullptr;
}

// Every link of the tree below p_object agrees with the order the readers give: the
// parent's `First` and `Last`, and each item's `Parent`, `Prev` and `Next`. Empty when all
// agree, else the first disagreement.
inline QString checkLinks(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, void *p_object)
{
    const QVector<FPDF_BOOKMARK> kids = children(p_document, p_bookmark);
    const QString parentRef = reference(p_object);
    const QString first = objectText(p_object, "First");
    const QString last = objectText(p_object, "Last");
    if (kids.isEmpty())
        return (first.isEmpty() && last.isEmpty()) ? QString() : parentRef + ": First/Last without children";
    if (first != reference(kids.first()) || last != reference(kids.last()))
        return parentRef + ": First/Last " + first + "/" + last;
    for (int i = 0; i < kids.size(); ++i) {
        const QString at = title(kids[i]);
        if (objectText(kids[i], "Parent") != parentRef)
            return at + ": Parent " + objectText(kids[i], "Parent");
        const QString previous = i > 0 ? reference(kids[i - 1]) : QString();
        const QString next = i + 1 < kids.size() ? reference(kids[i + 1]) : QString();
        if (objectText(kids[i], "Prev") != previous || objectText(kids[i], "Next") != next)
            return at + ": Prev/Next " + objectText(kids[i], "Prev") + "/" + objectText(kids[i], "Next");
        const QString below = checkLinks(p_document, kids[i], kids[i]);
        if (!below.isEmpty())
            return below;
    }
    return QString();
}

inline QString checkLinks(FPDF_DOCUMENT p_document)
{
    void *root = ZoEngineTesting_Lookup(p_document, "Root/Outlines");
    return root ? checkLinks(p_document, nullptr, root) : QString();
}

} // namespace ZoOutlineFixture
