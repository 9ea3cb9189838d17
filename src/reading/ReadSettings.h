#pragma once

// The operator's reading settings for one tick.
struct ReadSettings {
    int minimum = 10;   // MinOkuma: a bubble is filled when its count is above it
    int difference = 3; // Ciftark: filled bubbles closer than this are a double mark
    int dx = 0;         // "Dikey Okuma Alanı", added to every sampling x
    int dy = 0;         // "Yatay Okuma Alanı", added to every sampling y
};
