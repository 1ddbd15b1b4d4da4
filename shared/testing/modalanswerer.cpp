#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace wright::testing {

namespace {

constexpr int kTickMs = 10;

// The answerers alive, oldest first. Only the newest answers: a test that makes a second answerer for
// its next command while the first is still in scope means the next boxes for the second, and the first,
// with its answers used, must not take one of them as unexpected.
std::vector<ModalAnswerer*>& LiveAnswerers() {
    static std::vector<ModalAnswerer*> live;
    return live;
}
constexpr int kFileDialogSettleTicks = 15;

QWidget* FocusIn(QWidget* modal) {
    QWidget* focus = modal->focusWidget();
    return focus && modal->isAncestorOf(focus) ? focus : modal;
}

QString WhatItShows(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box->text();
    if (auto* input = qobject_cast<QInputDialog*>(modal))
        return input->labelText();
    return modal->windowTitle();
}

} // namespace

ModalAnswerer::Step ModalAnswerer::Key(int key) {
    return [key](QWidget* modal) { QTest::keyClick(FocusIn(modal), Qt::Key(key)); };
}

ModalAnswerer::Step ModalAnswerer::Type(const QString& text) {
    return [text](QWidget* modal) {
        auto* edit = qobject_cast<QLineEdit*>(FocusIn(modal));
        if (!edit)
            edit = modal->findChild<QLineEdit*>();
        if (!edit) {
            QTest::keyClick(FocusIn(modal), Qt::Key_Return);
            return;
        }
        // Put in whole, the way a paste would: typed key by key, a file dialog's completer races the
        // keys and may turn a full path into another.
        edit->selectAll();
        edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

ModalAnswerer::Step ModalAnswerer::Click(const QString& caption) {
    return [caption](QWidget* modal) {
        for (auto* button : modal->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text().remove(QLatin1Char('&')) == caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QTest::keyClick(FocusIn(modal), Qt::Key_Escape);
    };
}

ModalAnswerer::ModalAnswerer(int giveUpMs) : giveUpTicks_(giveUpMs / kTickMs) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start();
    LiveAnswerers().push_back(this);
}

ModalAnswerer::~ModalAnswerer() {
    auto& live = LiveAnswerers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

ModalAnswerer& ModalAnswerer::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

QString ModalAnswerer::Problems() const {
    QStringList all = problems_;
    if (!steps_.empty())
        all << QString("%1 answer(s) met no box").arg(steps_.size());
    return all.join("; ");
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == answered_) {
        answered_->removeEventFilter(this);
        answered_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void ModalAnswerer::Poll() {
    if (LiveAnswerers().back() != this)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (modal == answered_) {
        // Answered already and still up: give it time, then report it and close it by force.
        if (++answeredFor_ < giveUpTicks_)
            return;
        problems_ << "a box nobody could close: \"" + WhatItShows(modal) + "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        answered_ = nullptr;
        return;
    }
    // A file dialog answered in its first moments may still be filling its folder view and take Return
    // as "go to that folder" rather than "choose": give it the moment a user's eyes would.
    if (qobject_cast<QFileDialog*>(modal)) {
        if (modal != settling_) {
            settling_ = modal;
            settledFor_ = 0;
        }
        if (++settledFor_ < kFileDialogSettleTicks)
            return;
    }
    seen << WhatItShows(modal);
    answered_ = modal;
    modal->installEventFilter(this);
    answeredFor_ = 0;
    if (steps_.empty()) {
        problems_ << "an unexpected box: \"" + WhatItShows(modal) + "\"";
        answeredFor_ = giveUpTicks_; // closed by force on the next tick
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(modal);
}

} // namespace wright::testing
