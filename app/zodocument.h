// The base of every document the program opens: the modified flag and its announcement.
#pragma once

#include <QObject>

class ZoDocument : public QObject
{
    Q_OBJECT

public:
    ZoDocument();
    ~ZoDocument() override;

    bool isModified() const { return modified; }
    void setModified(bool p_modified);

signals:
    void sModifiedChanged(const ZoDocument &p_document, bool p_modified);

private:
    bool modified = false;
};
