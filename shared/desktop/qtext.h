#pragma once
// Text the documents and cores hold (std::string, UTF-8) as Qt shows it, and a box's text as they hold it.
#include <QLineEdit>
#include <QString>

#include <string>

namespace wright {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

inline std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}

} // namespace wright
