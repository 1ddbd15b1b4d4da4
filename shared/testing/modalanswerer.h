#pragma once
// Answers the real modal boxes of a window that runs on QtDesktop, with real key and mouse events, the
// way a user would. A command that shows a box runs its own event loop; a timer started here finds the
// box there through QApplication::activeModalWidget() and answers it. A box that does not close after
// its answer (say, because something eats the keys) is reported and closed by force, so a test fails
// instead of hanging. While several answerers live, only the newest answers boxes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace wright::testing {

class ModalAnswerer : public QObject {
public:
    // One answer: acts on the box with real events.
    using Step = std::function<void(QWidget* modal)>;

    // Presses a key in the box (on its focused control).
    static Step Key(int key);
    // Puts a text into the box's focused line edit (an input box, the name field of a file dialog) as a
    // paste would, replacing what is there, then presses Return.
    static Step Type(const QString& text);
    // Clicks the box's button that shows this caption (mnemonics ignored).
    static Step Click(const QString& caption);

    explicit ModalAnswerer(int giveUpMs = 4000);
    ~ModalAnswerer() override;

    // Queues the answer to the next box that comes up.
    ModalAnswerer& Then(Step step);

    // What each box showed, in order: a message box's text, an input box's prompt, or else the title.
    QStringList seen;
    // Empty when every answer met a box and every box closed after its answer.
    QString Problems() const;
    // Answers not yet used.
    size_t Pending() const { return steps_.size(); }

protected:
    // A box hidden after its answer and shown again later (a window kept between showings) is a new box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Poll();

    std::deque<Step> steps_;
    QPointer<QWidget> answered_;
    QPointer<QWidget> settling_; // a file dialog shown but not answered yet
    int settledFor_ = 0;
    int answeredFor_ = 0;
    int giveUpTicks_;
    QTimer timer_;
    QStringList problems_;
};

} // namespace wright::testing
