#pragma once
// The busy map the drawing and screenshot benchmarks share: land and sea in
// bands (so most sea cells get shore overlays), roads, rivers, woods,
// mountains, buildings and a unit in every third cell.

#include "model/Map.h"

inline Map BusyMap(int n = 255) {
    Map map(n, n);
    Grid back = map.GetBackground();
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            int code = ((x / 3 + y / 5) % 4 == 0) ? 60 : 0;
            if (code == 0 && x % 7 == 0) code = 1;
            if (code == 0 && y % 11 == 0) code = 3;
            if (code == 0 && (x * 31 + y * 17) % 13 == 0) code = 90;
            if (code == 0 && (x * 7 + y * 3) % 29 == 0) code = 150;
            if (code == 0 && (x + y) % 37 == 0) code = 301 + 10 * (x % 6);
            back.At(x, y) = Element(code);
        }
    map.SetBackground(back);  // stored as given, drawn shapes derived once
    Grid units = map.GetForeground();
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if ((x + 2 * y) % 3 == 0) units.At(x, y) = Element(500 + 40 * (x % 5) + (y % 13));
    map.SetForeground(units);
    return map;
}
