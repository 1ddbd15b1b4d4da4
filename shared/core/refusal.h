#pragma once
// The one way a document refuses an edit: the answer of the edit carries the message that says why,
// written beside the rule it enforces, and the window shows it as it stands. The type is [[nodiscard]],
// so a caller that drops an answer (and with it a refusal the user never hears of) gets a warning,
// which the warnings-as-errors build turns into a failure.
#include <optional>
#include <string>
#include <utility>

namespace wright {

class [[nodiscard]] Refusal {
public:
    // The edit was made.
    static Refusal None() { return Refusal(); }
    // The edit was not made, and nothing changed; message is for the user, whole sentences.
    static Refusal Because(std::string message) { return Refusal(std::move(message)); }
    // The edit was not made, and there is nothing to tell: the user cancelled the box that asked.
    static Refusal Quietly() { return Refusal(std::string()); }

    // No conversion to bool: edits used to answer "true" for done, and a refusal that read as true
    // would turn each of those callers around without a word from the compiler.
    bool Refused() const { return message_.has_value(); }
    // Empty when the edit was made, or refused quietly.
    const std::string& Message() const {
        static const std::string none;
        return message_ ? *message_ : none;
    }

private:
    Refusal() = default;
    explicit Refusal(std::string message) : message_(std::move(message)) {}
    std::optional<std::string> message_;
};

} // namespace wright
