// Legacy map type checks: whether a map fits the older file formats.

#include "model/Map.h"

int Map::IsCompatibleSize(int maptype) const {
    if (!IsLegacyMapType(maptype)) return 1;
    if (m_width < 30 || m_height < 20) return 0;
    if (m_width == 30 && m_height == 20) return 1;
    return 2;
}

int Map::IsCompatibleElements(int maptype) const {
    if (!IsLegacyMapType(maptype)) return 1;
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            if (!m_background.Get(x, y).IsCompatible(maptype)) return 2;
            if (!m_foreground.Get(x, y).IsCompatible(maptype)) return 2;
        }
    }
    return 1;
}
