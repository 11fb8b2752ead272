// Float text in the device culture, through the invariant parser and writer.
#include "editmode/CultureFloat.h"

#include "documents/base/ValueForms.h"
#include "shell/DeviceCulture.h"
#include "shell/InputParsing.h"

namespace editmode {

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty() || from == to)
        return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::optional<float> readCultureFloat(std::string_view text)
{
    const std::string& separator = shell::deviceDecimalSeparator();
    // A '.' typed on a device that writes ',' is no decimal point there.
    if (separator != "." && text.find('.') != std::string_view::npos)
        return std::nullopt;
    return shell::parseFloat(replaceAll(std::string(text), separator, "."));
}

std::string writeCultureFloat(float value)
{
    return replaceAll(documents::formatFloat(value), ".", shell::deviceDecimalSeparator());
}

} // namespace editmode
