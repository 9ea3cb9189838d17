#pragma once

#include <vector>

// One sheet's own tones of empty and filled bubbles, learnt from the darkness of all its
// bubbles: the values split into the two groups that lie furthest apart (the split of
// largest between-group variance), each group represented by its median. A sheet without a
// clear filled group (a blank sheet) takes a filled level a fixed step above its empty one.
//
// A bubble's fill is its darkness on that scale: 0 at the empty level, 1 at the filled level.
// The calibrated count puts the fill on the 0..81 scale of the 9 x 9 count, so that the
// operator's thresholds apply to it: 0 up to `countFrom`, 81 from `countTo` (a bubble as dark
// as the sheet's marks fills its square), linear in between.
class MarkLevels {
public:
    struct Options {
        double countFrom = 0.486;
        double countTo = 0.6;
        // Below this gap between the groups (darkness levels) the sheet has no filled group.
        double minGap = 60;
        // The filled level of a sheet without a filled group, above its empty level.
        double defaultStep = 170;
    };

    MarkLevels() = default;
    static MarkLevels learn(std::vector<double> darkness, const Options& options);
    static MarkLevels learn(std::vector<double> darkness) {
        return learn(std::move(darkness), Options{});
    }

    double empty() const { return m_empty; }
    double filled() const { return m_filled; }
    bool hasFilledGroup() const { return m_hasFilled; }

    double fill(double darkness) const;
    int count(double darkness) const { return countAt(fill(darkness)); }
    // The calibrated count of a fill.
    int countAt(double fill) const;

private:
    Options m_options;
    double m_empty = 0;
    double m_filled = 170;
    bool m_hasFilled = false;
};
