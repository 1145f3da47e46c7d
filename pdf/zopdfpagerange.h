// One parsed range of a page-range expression ("1-e", "2-6:2*3", "r1"), and the parsers of a
// whole expression and of one of its comma-separated tokens. Turning ranges into page
// numbers is the caller's business; the parser does not know the document.
#pragma once

#include <QString>
#include <QVector>

struct ZoPDFPageRange
{
    // First page, counted from 1; -1 for "e" (the last page).
    int start = 1;
    // start counts back from the end: 1 is the last page, 2 the one before it.
    bool startFromEnd = false;
    // Last page of the range, same conventions; equals start when the token has no '-'.
    // A start after the end means descending order.
    int end = 1;
    bool endFromEnd = false;
    // Every step-th page of the range, beginning with start.
    int step = 1;
    // How many times the whole range is taken.
    int count = 1;
    // The token was parsed completely.
    bool valid = false;
};

// Grammar of a token: start ["-" end] [":" step] ["*" count], start and end each "e" or an
// optional "r" and a positive whole number ("r" may precede "e" too), step and count
// positive whole numbers; white space anywhere is ignored. '*' is split off first, then
// ':', then '-', so "2-6:2*3" is valid and "2-6*3:2" is not.
ZoPDFPageRange parsePageRange(const QString &p_token);

// Empties p_ranges, then appends one range per comma-separated token (empty tokens
// skipped). True when there is at least one token and all are valid; the first invalid
// token ends the parse, the ranges before it stay in p_ranges.
bool parsePageRanges(const QString &p_text, QVector<ZoPDFPageRange> &p_ranges);
