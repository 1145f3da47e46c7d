// Loads every page of a document behind a "Loading pages" progress bar that shows only
// when the loading takes longer than half a second.
#pragma once

#include <QObject>

class QWidget;
class ZoPDFDocument;

class ZoPDFPageLoaderProgress : public QObject
{
    Q_OBJECT

public:
    ZoPDFPageLoaderProgress();
    ~ZoPDFPageLoaderProgress() override;

    // Nothing without a document or when all its pages are loaded.
    void loadPages(ZoPDFDocument *p_document, QWidget *p_parent);
};
