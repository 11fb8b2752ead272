// The fonts that texts are measured and drawn with, opened once per face and size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace engine::ui {

// Font styles as documents number them.
enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Maps font names to the system's font files by exact name (never by joining the name into
// a path): "Arial" is Liberation Sans; unknown names and missing files fall back to DejaVu
// Sans. Sizes are clamped to [kMinSize, kMaxSize] so a bad size cannot ask FreeType for a
// giant face. The library keeps every opened face until it is destroyed; measuring and
// drawing share the faces. Main thread only.
class FontLibrary {
public:
    static constexpr int32_t kMinSize = 1;
    static constexpr int32_t kMaxSize = 300;

    static FontLibrary& instance();

    // The face for this name, style and size, or nullptr when no font file can be opened.
    _TTF_Font* font(std::string_view name, FontStyle style, int32_t size);

    // Whether `name` is one of the names the library knows (the others use the fallback).
    static bool knowsName(std::string_view name);
    // Every name the library knows, "Arial" first.
    static std::vector<std::string> names();

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();

    std::map<std::tuple<std::string, int32_t, int32_t>, _TTF_Font*> faces;
    bool ready = false;
};

} // namespace engine::ui
