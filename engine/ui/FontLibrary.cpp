// Font faces through SDL2_ttf; measuring needs no video subsystem and no GPU.
#include "engine/ui/FontLibrary.h"

#include "engine/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <array>

namespace engine::ui {

namespace {

// Turns a font name, style and size into an opened SDL2_ttf face, using a fixed table of names and
// files. A request is first brought into range, then looked up among the faces already opened;
// only a miss touches the disk. The one library object starts SDL_ttf on first use, and if that
// fails each request gives nullptr.
struct Family {
    std::string_view name;
    std::array<const char*, 4> files; // normal, bold, italic, bold italic
};

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

const Family kSans { "Arial",
    { "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
        "LiberationSans-BoldItalic.ttf" } };
const Family kFallback { "DejaVu Sans",
    { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf" } };

struct KnownName {
    std::string_view name;
    const Family* family;
};
const std::array<KnownName, 5> kKnownNames { { { "Arial", &kSans }, { "Liberation Sans", &kSans },
    { "LiberationSans", &kSans }, { "DejaVu Sans", &kFallback }, { "DejaVuSans", &kFallback } } };

const Family* familyFor(std::string_view name)
{
    for (const KnownName& known : kKnownNames)
        if (known.name == name)
            return known.family;
    return nullptr;
}

} // namespace

FontLibrary& FontLibrary::instance()
{
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary()
{
    // A count above 0 means SDL_ttf is already running, so it is not started a second time.
    ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready)
        logError(std::string("Font library cannot start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary()
{
    // Entries can be null, because failed opens are stored too.
    for (auto& [key, face] : faces)
        if (face)
            TTF_CloseFont(face);
    // TTF_Quit is left to process end: the renderer may still hold the library.
}

bool FontLibrary::knowsName(std::string_view name)
{
    return familyFor(name) != nullptr;
}

std::vector<std::string> FontLibrary::names()
{
    std::vector<std::string> out;
    for (const KnownName& known : kKnownNames)
        out.emplace_back(known.name);
    return out;
}

_TTF_Font* FontLibrary::font(std::string_view name, FontStyle style, int32_t size)
{
    if (!ready)
        return nullptr;
    size = std::clamp(size, kMinSize, kMaxSize);
    int32_t styleIndex = static_cast<int32_t>(style);
    // A style outside 0..3 would index past the four file names, so it is drawn as normal.
    if (styleIndex < 0 || styleIndex > 3)
        styleIndex = 0;
    const Family* family = familyFor(name);
    if (!family)
        family = &kSans;
    // The key uses the family's name, not the requested one: "Arial", "LiberationSans" and an
    // unknown name at the same style and size share one face. Size 500 is stored as 300.
    auto key = std::make_tuple(std::string(family->name), styleIndex, size);
    if (auto it = faces.find(key); it != faces.end())
        return it->second;

    auto open = [&](const Family& f, const char* folder) {
        std::string path = std::string(folder) + f.files[static_cast<std::size_t>(styleIndex)];
        return TTF_OpenFont(path.c_str(), size);
    };
    TTF_Font* face = open(*family, family == &kSans ? kLiberation : kDejaVu);
    // The fallback keeps the style index, so bold text stays bold.
    if (!face && family != &kFallback)
        face = open(kFallback, kDejaVu);
    if (!face)
        logError(std::string("No font file can be opened: ") + TTF_GetError());
    // A null face is stored as well, so a missing file is tried and logged once per key, not at
    // each measurement.
    faces.emplace(std::move(key), face);
    return face;
}

} // namespace engine::ui
