// WebP header check through WebPGetInfo.
#include "documents/resources/WebPClip.h"

#include <webp/decode.h>

// A clip keeps its shared bytes and takes its canvas size from the WebP header, without decoding a
// frame; anything unusable ends in this one exception.
WebPClip::InvalidHeader::InvalidHeader()
    : std::runtime_error("Invalid WebP header detected")
{ }

WebPClip::WebPClip(std::string _Name, Bytes _data)
    : name(std::move(_Name))
    , data(std::move(_data))
{
    // Reads the member, since _data has been moved from.
    GetWebPDimensions(data.get(), Width, Height);
}

void WebPClip::GetWebPDimensions(const std::vector<std::uint8_t>* lData, int& lWidth, int& lHeight)
{
    lWidth = 0;
    lHeight = 0;
    if (!lData)
        throw InvalidHeader();
    int width = 0, height = 0;
    if (!WebPGetInfo(lData->data(), lData->size(), &width, &height))
        throw InvalidHeader();
    // Widened to 64 bits before multiplying.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide
        || static_cast<std::int64_t>(width) * height > maxPixels)
        throw InvalidHeader();
    lWidth = width;
    lHeight = height;
}
