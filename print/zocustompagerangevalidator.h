// The validator of the line edit in which the pages to print are typed, such as
// '1,3-5,7'. It refuses a keystroke that cannot belong to a range text and, when editing
// ends, rewrites the text as the ranges it stands for.
#pragma once

#include <QValidator>

class ZoCustomPageRangeValidator : public QValidator
{
    Q_OBJECT

public:
    // A negative page count: ranges are not clamped.
    ZoCustomPageRangeValidator(QObject *p_parent, int p_pageCount);

    int pageCount() const { return pages; }

    // Acceptable or Invalid, never Intermediate: the order of the characters is left to
    // fixup, so that half-typed text such as '3-' never blocks the next keystroke.
    State validate(QString &p_text, int &p_position) const override;
    void fixup(QString &p_text) const override;

private:
    int pages;
};
