// A document of form fields beside a link, for the suites of field lists, the field chooser
// and the action editor.
#pragma once

#include "engine/testing/form_testing.h"
#include "tests/forms/actionfixture.h"

namespace ZoActionTest {

// Link 4 holds the action under test. Page 1 (object 3): a widget (5) of the text field
// "person.name" (15 under 6), a check box "agree" (7), a radio group "choice" (8) whose three
// widgets (9, 10, 11) are kids with export values in the group's `Opt`, and an overlapping
// text field "notes" (12). Page 2 (object 13): the second widget of "person.name" (14) and a
// combo box "size" (16).
struct FormDocument
{
    explicit FormDocument(const QByteArray &p_action = "<< /S /ResetForm >>")
        : document({p_action},
                   {"<< /Type /Annot /Subtype /Widget /Parent 15 0 R /P 3 0 R /Rect [10 700 110 720] >>",
                    "<< /T (person) /Kids [15 0 R] >>",
                    "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /P 3 0 R /Rect [10 600 30 620] "
                    "/AP << /N << /Off 17 0 R /Yes 17 0 R >> >> >>",
                    "<< /FT /Btn /Ff 49152 /T (choice) /Opt [(one) (two) (three)] /Kids [9 0 R 10 0 R 11 0 R] >>",
                    "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /P 3 0 R /Rect [10 500 30 520] "
                    "/AP << /N << /A 17 0 R /Off 17 0 R >> >> >>",
                    "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /P 3 0 R /Rect [40 500 60 520] "
                    "/AP << /N << /Off 17 0 R /B 17 0 R >> >> >>",
                    "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /P 3 0 R /Rect [70 500 90 520] "
                    "/AP << /N << /C 17 0 R /Off 17 0 R >> >> >>",
                    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (notes) /P 3 0 R /Rect [100 720 200 600] >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [14 0 R 16 0 R] >>",
                    "<< /Type /Annot /Subtype /Widget /Parent 15 0 R /P 13 0 R /Rect [10 700 110 720] >>",
                    "<< /FT /Tx /T (name) /Parent 6 0 R /Kids [5 0 R 14 0 R] >>",
                    "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 393216 /T (size) /P 13 0 R /Rect [10 600 110 620] >>",
                    "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>stream\nendstream"},
                   "/AcroForm << /Fields [6 0 R 7 0 R 8 0 R 12 0 R 16 0 R] >>",
                   "5 0 R 7 0 R 9 0 R 10 0 R 11 0 R 12 0 R", {13})
    {
    }
    FPDF_ZOACROFORMFIELD widget(int p_number) const
    {
        return static_cast<FPDF_ZOACROFORMFIELD>(ZoEngineTesting_LookupObject(document.engine(), p_number));
    }
    LinkDocument document;
};

} // namespace ZoActionTest
