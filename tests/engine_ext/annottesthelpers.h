// Helpers of the annotation suites: one-page fixtures holding given annotation
// dictionaries, reading engine text the way callers do, raw values of dictionaries, and
// what an independent reader finds in a written file.
#pragma once

#include "engine/testing/annot_testing.h"
#include "engine/testing/outline_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ZoAnnotTest {

using TextGetter = unsigned long (*)(FPDF_ZOANNOTATION, void *, unsigned long);
using TextSetter = FPDF_BOOL (*)(FPDF_ZOANNOTATION, FPDF_WIDESTRING, unsigned long);

// A document whose first page lists one annotation object per body in its `Annots` (object
// numbers from 3 on, in order); further pages without annotations when p_extraPages > 0.
inline ZoEngineTest::MemoryDocument pageWithAnnotations(const QList<QByteArray> &p_bodies, int p_extraPages = 0)
{
    ZoTestPdfBuilder builder;
    QByteArray refs;
    for (const QByteArray &body : p_bodies)
        refs += ZoTestPdfBuilder::ref(builder.addObject(body)) + " ";
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + "]");
    for (int page = 0; page < p_extraPages; ++page)
        builder.addPage();
    return ZoEngineTest::loadMemory(builder.build());
}

// Engine text read as callers read it: ask for the size, read, drop the terminator. A null
// string when the getter returns 0; "<length changed>" when the two calls disagree.
inline QString readText(TextGetter p_getter, FPDF_ZOANNOTATION p_annot)
{
    const unsigned long needed = p_getter(p_annot, nullptr, 0);
    if (needed == 0)
        return QString();
    QByteArray buffer(static_cast<int>(needed), '\x7f');
    if (p_getter(p_annot, buffer.data(), needed) != needed)
        return QStringLiteral("<length changed>");
    return ZoEngineTest::fromUtf16Le(buffer.left(buffer.size() - 2));
}

inline FPDF_BOOL writeText(TextSetter p_setter, FPDF_ZOANNOTATION p_annot, const QString &p_text)
{
    const QByteArray bytes = ZoEngineTest::toUtf16Le(p_text);
    return p_setter(p_annot, reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size()));
}

// The value under the path as compact PDF text; empty when missing.
inline QByteArray value(const void *p_dict, const char *p_path)
{
    const unsigned long length = ZoEngineTesting_PrintValue(p_dict, p_path, nullptr, 0);
    if (length == 0)
        return QByteArray();
    QByteArray text(static_cast<int>(length) + 1, '\0');
    ZoEngineTesting_PrintValue(p_dict, p_path, text.data(), length + 1);
    text.chop(1);
    return text;
}

// `mutool show` of an object or path in a file, whitespace collapsed; empty on failure.
inline QByteArray mutoolShow(const QString &p_path, const QString &p_what)
{
    QByteArray output;
    if (ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), p_path, p_what}, &output) != 0)
        return QByteArray();
    return output.simplified();
}

} // namespace ZoAnnotTest
