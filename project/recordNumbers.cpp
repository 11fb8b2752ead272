// The finite check of record numbers, with its log line.
#include "project/recordNumbers.h"

#include "engine/Log.h"

#include <cmath>
#include <string>

namespace project {

bool finiteSetting(float value, const networkLayer::templateCtrl& c, const char* field)
{
    if (std::isfinite(value))
        return true;
    engine::logError("Control " + std::to_string(c.ID) + ": " + field
        + " is not a finite number; the template's value stays");
    return false;
}

bool finiteSetting(float x, float y, const networkLayer::templateCtrl& c, const char* field)
{
    return finiteSetting(std::isfinite(x) ? y : x, c, field);
}

void setIfFinite(float& target, float value, const networkLayer::templateCtrl& c, const char* field)
{
    if (finiteSetting(value, c, field))
        target = value;
}

} // namespace project
