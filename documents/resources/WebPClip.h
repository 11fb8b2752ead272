// An animated WebP file held in memory with its canvas size; players decode straight from it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The clip is shared: the resource that made it and every player showing it hold it, and
// the bytes stay alive and unchanged as long as any of them does. WebpManager names this
// type as WebpManager::WebPClip.
class WebPClip {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Raised for bytes whose header libwebp rejects or whose canvas is beyond maxSide or
    // maxPixels; the message is "Invalid WebP header detected".
    class InvalidHeader : public std::runtime_error {
    public:
        InvalidHeader();
    };

    // Generous caps on the canvas: a player keeps about two canvases of RGBA.
    static constexpr int maxSide = 8192;
    static constexpr std::int64_t maxPixels = 32ll * 1024 * 1024;

    WebPClip() = default;
    // Keeps both and reads the canvas size from the header; throws InvalidHeader.
    WebPClip(std::string _Name, Bytes _data);

    // Sets both to 0, then reads the canvas size; throws InvalidHeader for a null or
    // rejected file.
    static void GetWebPDimensions(const std::vector<std::uint8_t>* lData, int& lWidth, int& lHeight);

    std::string name;
    Bytes data;
    int Height { 0 };
    int Width { 0 };
};
