// Legacy map type checks: whether a map fits the older file formats.

#include "model/Map.h"

int Map::IsCompatibleSize(int maptype) const {
    if (!IsLegacyMapType(maptype)) return kCompatible;
    if (m_width < kLegacyMapWidth || m_height < kLegacyMapHeight) return kTooSmall;
    if (m_width == kLegacyMapWidth && m_height == kLegacyMapHeight) return kCompatible;
    return kTooLarge;
}

int Map::IsCompatibleElements(int maptype) const {
    if (!IsLegacyMapType(maptype)) return kCompatible;
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            if (!m_background.Get(x, y).IsCompatible(maptype)) return kIncompatible;
            if (!m_foreground.Get(x, y).IsCompatible(maptype)) return kIncompatible;
        }
    }
    return kCompatible;
}
