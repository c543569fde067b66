/*
 * Passes the three texts to the map's setters, then measures the description as the map holds it
 * and shortens that.
 */
#include "edit/MapInformation.h"

void ApplyMapInformation(Map& map, const std::string& name, const std::string& author, const std::string& description) {
    map.SetName(name);
    map.SetAuthor(author);
    map.SetDescription(description);
    if (map.GetDescription().size() > kMaxDescriptionLength)
        map.SetDescription(map.GetDescription().substr(0, kMaxDescriptionLength));
}
