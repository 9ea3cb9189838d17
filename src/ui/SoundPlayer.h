#pragma once

#include <QString>

// Plays a short WAV file. The reading window owns one; tests put in a player that counts.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // path: an absolute file name; a missing file plays nothing.
    virtual void play(const QString& path) = 0;
};
