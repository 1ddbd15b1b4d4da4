#pragma once
// "Save changes before closing?" answered on the real desktop the four ways a user can, for editors whose
// Save opens a file dialog: a table test takes the rows, then queues the answer of its row.
#include "modalanswerer.h"

#include <QtTest>

#include <string>

namespace wright::testing {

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
