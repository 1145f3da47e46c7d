// Documents with an outline for the bookmark suites: items given as a flat list with their
// parents, linked into First/Last/Prev/Next/Parent with a Count per item, on pages that carry
// the view suites' red and blue marks.
#pragma once

#include "tests/support/zotestpdfbuilder.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ZoOutlineTest {

struct Item
{
    QString title;
    // Index of the parent in the list; -1 for a top-level item. Parents come first.
    int parent = -1;
    // Further entries as PDF text; "%P<n>" stands for page n (0-based).
    QByteArray entries;
    // With children: a positive Count when open, a negative one when closed.
    bool open = true;
    // Without: the item names no Parent, as damaged files have it.
    bool parentLink = true;
};

inline QByteArray outlinePdf(const QList<Item> &p_items, int p_pages = 3)
{
    ZoTestPdfBuilder builder;
    const QByteArray content = "1 0 0 rg 20 340 40 40 re f 0 0 1 rg 240 20 40 40 re f";
    QList<int> pages;
    for (int i = 0; i < p_pages; ++i)
        pages << builder.addPage("/MediaBox [0 0 300 400]", content);
    const int root = builder.reserveObject();
    QList<int> numbers;
    for (int i = 0; i < p_items.size(); ++i)
        numbers << builder.reserveObject();
    const auto childrenOf = [&](int p_parent) {
        QList<int> children;
        for (int i = 0; i < p_items.size(); ++i) {
            if (p_items[i].parent == p_parent)
                children << i;
        }
        return children;
    };
    for (int i = 0; i < p_items.size(); ++i) {
        const Item &item = p_items[i];
        const QList<int> siblings = childrenOf(item.parent);
        const int at = siblings.indexOf(i);
        QByteArray body = "<< /Title " + ZoTestPdfBuilder::textString(item.title);
        if (item.parentLink)
            body += " /Parent " + ZoTestPdfBuilder::ref(item.parent < 0 ? root : numbers[item.parent]);
        if (at > 0)
            body += " /Prev " + ZoTestPdfBuilder::ref(numbers[siblings[at - 1]]);
        if (at + 1 < siblings.size())
            body += " /Next " + ZoTestPdfBuilder::ref(numbers[siblings[at + 1]]);
        const QList<int> children = childrenOf(i);
        if (!children.isEmpty()) {
            body += " /First " + ZoTestPdfBuilder::ref(numbers[children.first()]) + " /Last " +
                    ZoTestPdfBuilder::ref(numbers[children.last()]) + " /Count " +
                    QByteArray::number(item.open ? children.size() : -children.size());
        }
        QByteArray entries = item.entries;
        for (int p = 0; p < pages.size(); ++p)
            entries.replace("%P" + QByteArray::number(p), ZoTestPdfBuilder::ref(pages[p]));
        builder.setObject(numbers[i], body + ' ' + entries + " >>");
    }
    const QList<int> top = childrenOf(-1);
    if (top.isEmpty()) {
        builder.setObject(root, "<< /Type /Outlines /Count 0 >>");
    } else {
        builder.setObject(root, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(numbers[top.first()]) +
                                    " /Last " + ZoTestPdfBuilder::ref(numbers[top.last()]) + " /Count " +
                                    QByteArray::number(p_items.size()) + " >>");
    }
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(root) + " /PageMode /UseOutlines");
    return builder.build();
}

} // namespace ZoOutlineTest
