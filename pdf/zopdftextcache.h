// What the searches read of each page's text, kept compact (two bytes per UTF-16 unit and one
// per character type, no geometry) so that searching a book again runs at memory speed.
// Bounded in bytes; the least recently used pages go first. Holds only the text of a
// document unchanged since it was opened: the searches empty it once that no longer holds.
// Used only on the document's thread.
#pragma once

#include "engine/fpdf_text.h"

#include <QByteArray>
#include <QCache>

class ZoPDFTextCache
{
public:
    static constexpr qint64 DefaultBudget = 64ll << 20;

    explicit ZoPDFTextCache(qint64 p_budgetBytes = DefaultBudget);

    // The page's compact text (see fromTextPage), marked as used now; null when absent.
    const QByteArray *find(int p_page);
    // Keeps p_text for p_page, dropping the least recently used pages over the budget.
    void insert(int p_page, const QByteArray &p_text);
    void clear();
    bool contains(int p_page) const { return pages.contains(p_page); }
    int pageCount() const { return pages.count(); }
    qint64 bytes() const { return pages.totalCost(); }

    // The compact form: the units of every character, then their types.
    static QByteArray compact(const unsigned short *p_units, const unsigned char *p_types, int p_count);
    static int charCount(const QByteArray &p_text) { return p_text.size() / 3; }
    // Under the engine lock: the compact text of a text page; empty for none.
    static QByteArray fromTextPage(FPDF_TEXTPAGE p_textPage);
    // Under the engine lock: a text page of the compact text for the engine's search; close
    // it with FPDFText_ClosePage.
    static FPDF_TEXTPAGE toTextPage(const QByteArray &p_text);

private:
    QCache<int, QByteArray> pages;
};
