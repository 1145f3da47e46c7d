// Answers the program's message boxes by title while it lives and keeps what each showed:
// a button flag presses that button, ReturnKey presses Return on the box, and a title
// without an answer is left open (a waiting box the test means to watch).
#pragma once

#include "widgets/messagebox/zomessagebox.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class ZoTestBoxRecorder : public QObject
{
public:
    static constexpr int ReturnKey = -1;

    struct Shown
    {
        QString title;
        QString text;
        bool applicationModal;
    };

    explicit ZoTestBoxRecorder(const QHash<QString, int> &p_answers) : answers(p_answers)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                if (!box || !box->isVisible() || box->property("zoTestSeen").toBool())
                    continue;
                box->setProperty("zoTestSeen", true);
                shown.push_back({box->windowTitle(), box->textLabel()->text(),
                                 box->windowModality() == Qt::ApplicationModal});
                const int answer = answers.value(box->windowTitle(), 0);
                if (answer == ReturnKey) {
                    QApplication::setActiveWindow(box);
                    QTest::keyClick(box, Qt::Key_Return);
                } else if (answer && box->button(answer)) {
                    box->button(answer)->click();
                }
            }
        });
        timer.start();
    }

    QStringList titles() const
    {
        QStringList result;
        for (const Shown &box : shown)
            result << box.title;
        return result;
    }

    QVector<Shown> shown;

private:
    QHash<QString, int> answers;
    QTimer timer;
};
