#pragma once

#include <QString>

class QLabel;
class QWidget;

// A short note at a field ("at most 30 characters", "not a number"), drawn inside the field's
// window and transparent to the mouse: the click that follows reaches the field under it, so
// nothing the user does next is lost, as it was with a tooltip (a tooltip is a window of its
// own and takes the first click to close itself). The note sits beside the field where the
// window has room, else above it, and goes away after a few seconds or at the field's next
// edit. One note per window; a new one replaces it.
class FieldNotice {
public:
    static constexpr int kShownMs = 4000;
    static void show(QWidget* field, const QString& text);
    static void hide(QWidget* field);
    // The note of the field's window, visible or not; nullptr when none was ever shown.
    static QLabel* label(QWidget* field);
};
