// The AI path test in the window: steps paced by a timer, the trail drawn once a frame, the window's
// commands disabled while it runs, "Done" and a redraw at the end.
#include "desktop.h"
#include "frmeditormain.h"

#include <QCloseEvent>

#include <algorithm>

namespace course {

namespace {
constexpr int FrameMs = 16;
// A frame that comes late does not make up more than this many steps at once.
constexpr long long MaxStepsPerFrame = 400;
} // namespace

void FrmEditorMain::Command11_Click() {
    if (testing_)
        return;
    testing_ = true;
    escapePressed_ = false;
    stepsRun_ = 0;
    pathTest_.Start(*doc_);
    // Nothing may change the track under the ship; the event loop keeps running, so the trail shows,
    // Escape is seen and the window can be closed.
    disabledForTest_.clear();
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isEnabled() && !w->isWindow()) {
            w->setEnabled(false);
            disabledForTest_.push_back(w);
        }
    }
    testClock_.start();
    testTimer_.start(FrameMs);
}

void FrmEditorMain::TestStep() {
    if (!testing_)
        return;
    const long long due = testClock_.elapsed() * StepsPerSecond / 1000;
    const long long steps =
        std::clamp(due - stepsRun_, 1LL, std::max(MaxStepsPerFrame, StepsPerSecond / 60LL));
    wright::DrawList trail;
    bool done = false;
    for (long long i = 0; i < steps && !done; ++i) {
        const bool escape = escapePressed_ || desktop_.IsEscapeDown(this);
        escapePressed_ = false;
        done = pathTest_.Step(*doc_, escape, &trail);
        ++stepsRun_;
    }
    Paint(trail);
    if (done)
        EndTest(true);
}

void FrmEditorMain::EndTest(bool showDone) {
    testTimer_.stop();
    testing_ = false;
    if (showDone)
        desktop_.ShowMessage(this, "Done", wright::MessageIcon::None);
    for (QWidget* w : disabledForTest_)
        w->setEnabled(true);
    disabledForTest_.clear();
    if (showDone)
        RedrawAll();
}

void FrmEditorMain::closeEvent(QCloseEvent* event) {
    // A run under way ends first, without its message: its steps would go on under the question, and a
    // "Done" would come up on top of it. The track is shown again, as after any run.
    if (testing_) {
        EndTest(false);
        RedrawAll();
    }
    // Saved or discarded, the session lets the kept entry go: nothing is left to recover.
    if (!session_.MayClose([this] { return SaveTrack(); })) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace course
