#include "typinglimit.h"

#include <QLineEdit>
#include <QValidator>

namespace wright {

namespace {

class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int maxChars)
        : QValidator(box), box_(box), maxChars_(maxChars), lastLength_(box->text().size()) {
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { lastLength_ = text.size(); });
    }

    State validate(QString& input, int&) const override {
        // The box resets its modified flag when the program sets its text: that text is taken as it is.
        if (!box_->isModified())
            return Acceptable;
        if (input.size() <= maxChars_ || input.size() < lastLength_)
            return Acceptable;
        return Invalid;
    }

private:
    QLineEdit* box_;
    int maxChars_;
    qsizetype lastLength_;
};

} // namespace

void LimitTyping(QLineEdit* box, int maxChars) {
    box->setMaxLength(32767); // Qt's default; never the limit itself
    box->setValidator(new TypingLimit(box, maxChars));
}

} // namespace wright
