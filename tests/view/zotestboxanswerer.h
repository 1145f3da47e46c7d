// Presses OK on every message box that shows while it lives and keeps the boxes' texts, for
// tests of commands and actions that end in a message.
#pragma once

#include "widgets/messagebox/zomessagebox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class ZoTestBoxAnswerer : public QObject
{
public:
    QStringList texts;

    ZoTestBoxAnswerer()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                if (box && box->isVisible() && box->button(ZoMessageBoxOk)) {
                    texts << box->textLabel()->text();
                    box->button(ZoMessageBoxOk)->click();
                }
            }
        });
        timer.start();
    }

private:
    QTimer timer;
};
