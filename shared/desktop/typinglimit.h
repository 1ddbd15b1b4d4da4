#pragma once
class QLineEdit;

namespace wright {

// Limits what a user can type into a box to maxChars characters, and nothing else: text the program
// puts into the box (a loaded name, a description) stands whole, however long. The user may still
// shorten such a text, but never lengthen a text past the limit. Qt's own maxLength would cut
// program-set text, which renames things behind the user's back.
void LimitTyping(QLineEdit* box, int maxChars);

} // namespace wright
