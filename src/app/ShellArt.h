#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the main window, drawn in code so that they stay sharp at any size and
// need no image files: the background, the picture above the main buttons and the icons.
class ShellArt {
public:
    enum class Icon {
        Definitions,
        Reading,
        Students,
        Reports,
        Settings,
        AnswerForms,
        Sms,
        Backup,
        Help,
        Logo
    };

    static QPixmap background(const QSize& size);
    static QPixmap sidePicture(const QSize& size);
    static QIcon icon(Icon which);
    static QPixmap iconPixmap(Icon which, int size);
};
