#pragma once
// "Save changes before closing?" answered the four ways a user can: on the scripted desktop, and on the
// real desktop for editors whose Save opens a file dialog. A table test takes the rows, then queues the
// answer of its row.
#include "desktop.h"
#include "modalanswerer.h"

#include <QtTest>

#include <string>

namespace wright::testing {

// Columns "answer" (a MessageAnswer), "saveWorks" (whether the Save that follows goes through) and
// "closes" (whether the window goes), for the scripted desktop.
inline void AddScriptedCloseQuestionRows() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveWorks");
    QTest::addColumn<bool>("closes");
    QTest::newRow("save") << int(MessageAnswer::Save) << true << true;
    QTest::newRow("save cancelled") << int(MessageAnswer::Save) << false << false;
    QTest::newRow("discard") << int(MessageAnswer::Discard) << true << true;
    QTest::newRow("cancel") << int(MessageAnswer::Cancel) << true << false;
}

// Columns "answer" (save, save refused, discard, cancel) and "closes" (whether the window goes).
inline void AddCloseQuestionRows() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("save") << "save" << true;
    QTest::newRow("save refused") << "save refused" << false;
    QTest::newRow("discard") << "discard" << true;
    QTest::newRow("cancel") << "cancel" << false;
}

// Save saves under kept; a refused save chooses taken, which a folder occupies, and closes the message
// that follows; Discard is clicked; Escape cancels.
inline void AnswerCloseQuestion(ModalAnswerer& answerer, const QString& answer, const std::string& kept,
                                const std::string& taken) {
    if (answer == "save")
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return))
            .Then(ModalAnswerer::Type(QString::fromStdString(kept)));
    else if (answer == "save refused")
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return))
            .Then(ModalAnswerer::Type(QString::fromStdString(taken)))
            .Then(ModalAnswerer::Key(Qt::Key_Return));
    else if (answer == "discard")
        answerer.Then(ModalAnswerer::Click("Discard"));
    else
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape));
}

} // namespace wright::testing
