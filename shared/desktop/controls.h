#pragma once
// The windows' controls, made the one way every editor lays them out: a named widget at its given
// pixel place and size, with its caption and starting state.
#include "style.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wright::controls {

template <typename W> W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    Place(widget, x, y, w, h);
    return widget;
}

// A clicked button takes the focus, as buttons do on the desktop these windows come from: the box typed
// in before ends its edit, and the keys are the window's again.
template <typename B = QPushButton>
B* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h,
          const char* tip = nullptr) {
    auto* b = Make<B>(parent, name, x, y, w, h);
    b->setText(caption);
    b->setFocusPolicy(Qt::StrongFocus);
    if (tip)
        b->setToolTip(tip);
    return b;
}

inline QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
    auto* f = Make<QGroupBox>(parent, name, x, y, w, h);
    f->setTitle(caption);
    return f;
}

inline QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h,
                           bool checked) {
    auto* c = Make<QCheckBox>(parent, name, x, y, w, h);
    c->setText(caption);
    c->setChecked(checked);
    return c;
}

inline QLineEdit* TextBox(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
    auto* e = Make<QLineEdit>(parent, name, x, y, w, h);
    e->setText(text);
    return e;
}

inline QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = Make<QLabel>(parent, name, x, y, w, h);
    l->setText(text);
    l->setAlignment(align);
    return l;
}

} // namespace wright::controls
